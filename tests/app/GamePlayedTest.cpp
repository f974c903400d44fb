// A whole game on the headless layer and the built data set: a player is
// made, the first level of the first pack starts, scripted drags of both
// buttons (one wrong cell on the way) win it, and what the win records is
// checked, down to the saved "players.xml"; then the next level is lost and
// a heart goes, its refill scheduled, and the restart question opens.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "tests/app/AppFixture.h"

namespace fs = std::filesystem;

namespace {

using KELTest::AppFixture;

KEL::KCHeadlessWindow* Window() { return KEL::KCHeadlessWindow::Current(); }

class GamePlayed : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        previous_ = fs::current_path();
        KCPaths::Instance();
        fs::current_path(KEL_GAME_FOLDER);
        KCPaths::Instance().Init();
        userFolder = userHome.Text() + "Kelvane/Picture Logic/";
    }
    void TearDown() override {
        AppFixture::TearDown();
        fs::current_path(previous_);
    }
    fs::path previous_;
};

// One drag as the pump delivers it: to the first cell, the button down, to
// the last cell, the button up.
void Drag(const gcGameplay& level, gcCellPoint from, gcCellPoint to, unsigned button) {
    const gcElement* a = level.process.GetCell(from);
    const gcElement* b = level.process.GetCell(to);
    Window()->PushMouseMove(static_cast<int>(a->transform.position.x), static_cast<int>(a->transform.position.y));
    Window()->PushButton(button, true);
    Window()->PushMouseMove(static_cast<int>(b->transform.position.x), static_cast<int>(b->transform.position.y));
    Window()->PushButton(button, false);
}

// The drags that solve the level: one filled cell crossed on purpose (the
// right button crosses in check mode), every run of filled cells of a row
// with the left button, and the empty runs of the first row crossed.
std::vector<std::pair<std::pair<gcCellPoint, gcCellPoint>, unsigned>> Script(const gcGameplay& level,
                                                                             gcCellPoint* wrong) {
    std::vector<std::pair<std::pair<gcCellPoint, gcCellPoint>, unsigned>> drags;
    const gcBoardSettings& board = level.board;
    bool wrongDone = false;
    for (int row = 0; row < board.rows; ++row) {
        int column = 0;
        while (column < board.columns) {
            const bool filled = level.process.GetCell(column, row)->type == GEElement::FILLED;
            int end = column;
            while (end + 1 < board.columns &&
                   (level.process.GetCell(end + 1, row)->type == GEElement::FILLED) == filled) {
                ++end;
            }
            if (filled && !wrongDone) {
                *wrong = {column, row};
                drags.push_back({{{column, row}, {column, row}}, 2u});
                wrongDone = true;
                if (end > column) drags.push_back({{{column + 1, row}, {end, row}}, 1u});
            } else if (filled) {
                drags.push_back({{{column, row}, {end, row}}, 1u});
            } else if (row == 0) {
                drags.push_back({{{column, row}, {end, row}}, 2u});
            }
            column = end + 1;
        }
    }
    return drags;
}

TEST_F(GamePlayed, FirstLevelWonWithBothButtonsThenTheNextLost) {
    struct Seen {
        int step = 0;
        int wait = 0;
        std::size_t drag = 0;
        std::vector<std::pair<std::pair<gcCellPoint, gcCellPoint>, unsigned>> drags;
        gcCellPoint wrong;
        bool started = false;
        unsigned stars = 0;
        float time = 0.0f;
        float storedTime = 0.0f;
        int levelMoney = 0;
        int money = 0;
        bool nextOpen = false;
        std::string saved;
        bool crossedWrong = false;
        int heartsBefore = 0;
        int heartsAfter = 0;
        bool refillScheduled = false;
        std::size_t refills = 0;
        bool lost = false;
        float questionAfter = 0.0f;
        bool questionOpen = false;
        int failInRow = 0;
    } seen;
    int result = RunGame([&](int) {
        if (KEL::g_AppPhase != 1) return;
        gcContext* context = gcConfig::Instance()->context;
        gcGame* game = context->game;
        gcGameplay& level = game->gameplay;
        switch (seen.step) {
            case 0: {
                gcPlayer* player = game->CreatePlayer(L"Tester");
                ASSERT_NE(player, nullptr);
                context->players.SelectPlayer(player);
                seen.heartsBefore = player->health.count;
                // The level as the level screen starts it (its start through
                // the game object joins with the navigation).
                ASSERT_TRUE(context->packs.SelectLevel("pack01.level01"));
                KCLevel* first = context->packs.current->currentLevel;
                ASSERT_TRUE(first->IsOpen());
                seen.started = level.LoadLevel(first->GetProperty("path")->text);
                ASSERT_TRUE(seen.started);
                level.Show();
                seen.drags = Script(level, &seen.wrong);
                seen.step = 1;
                break;
            }
            case 1:  // one drag a frame, then wait for the cells to open
                if (seen.drag < seen.drags.size()) {
                    const auto& [cells, button] = seen.drags[seen.drag++];
                    Drag(level, cells.first, cells.second, button);
                } else if (level.finished || ++seen.wait > 600) {
                    seen.crossedWrong = level.process.GetCell(seen.wrong)->opened &&
                                        !level.process.GetCell(seen.wrong)->correct;
                    KCLevel* first = context->packs.current->currentLevel;
                    seen.stars = first->Stars();
                    seen.time = level.results.time;
                    seen.storedTime = first->GetProperty("time")->asFloat;
                    seen.levelMoney = level.results.money;
                    seen.money = game->CurrentPlayer()->GetStatistic("money");
                    seen.nextOpen = context->packs.current->LevelAt(1)->IsOpen();
                    std::ifstream file(userFolder + "players.xml");
                    std::stringstream text;
                    text << file.rdbuf();
                    seen.saved = text.str();
                    seen.step = 2;
                }
                break;
            case 2: {
                level.Unload();
                level.Hide();
                ASSERT_TRUE(context->packs.SelectLevel("pack01.level02"));
                ASSERT_TRUE(level.LoadLevel(context->packs.current->currentLevel->GetProperty("path")->text));
                level.Show();
                // Three filled cells crossed: three mistakes, the allowance.
                int crossed = 0;
                for (gcElement* cell : level.process.List(gcProcess::kFilledCells)) {
                    if (crossed == 3) break;
                    Drag(level, {cell->column, cell->row}, {cell->column, cell->row}, 2u);
                    ++crossed;
                }
                seen.wait = 0;
                seen.step = 3;
                break;
            }
            case 3:
                if (level.finished && !seen.lost) {
                    seen.lost = true;
                    gcPlayer* player = game->CurrentPlayer();
                    seen.heartsAfter = player->health.count;
                    seen.refillScheduled = player->health.increment && player->health.countdown > 0.0;
                    seen.refills = player->health.refills.size();
                    seen.failInRow = player->GetStatistic("fail_level_in_row");
                }
                if (seen.lost) {
                    seen.questionAfter += KEL::g_FrameDelta.load();
                    // The question pauses the level once it has shown.
                    if (level.paused) {
                        seen.questionOpen = context->windows.FindOpenWindow("Confirm_Restart_Finish") != nullptr;
                        seen.step = 4;
                        Close();
                    }
                }
                if (++seen.wait > 900) {
                    seen.step = 4;
                    Close();
                }
                break;
            default: break;
        }
    });
    EXPECT_EQ(result, KEL::kExitNormal);
    ASSERT_TRUE(seen.started);
    EXPECT_TRUE(seen.crossedWrong);
    EXPECT_EQ(seen.stars, 2u) << "one mistake: two stars";
    EXPECT_GT(seen.time, 0.0f);
    EXPECT_FLOAT_EQ(seen.storedTime, seen.time);
    EXPECT_GT(seen.levelMoney, 0);
    EXPECT_EQ(seen.money, seen.levelMoney);
    EXPECT_TRUE(seen.nextOpen);
    EXPECT_NE(seen.saved.find("pack01.level02"), std::string::npos) << seen.saved;
    EXPECT_NE(seen.saved.find("\"stars\" value=\"2\""), std::string::npos) << seen.saved;
    EXPECT_TRUE(seen.lost);
    EXPECT_EQ(seen.heartsAfter, seen.heartsBefore - 1);
    EXPECT_TRUE(seen.refillScheduled);
    EXPECT_EQ(seen.refills, 1u);
    EXPECT_EQ(seen.failInRow, 1);
    EXPECT_TRUE(seen.questionOpen) << "the restart question paused the level";
    EXPECT_GE(seen.questionAfter, 2.0f);
    EXPECT_LT(seen.questionAfter, 2.6f);
}

}  // namespace
