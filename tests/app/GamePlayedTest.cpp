// A whole game on the headless layer and the built data set: a player is
// made, the first level of the first pack starts, drags of both buttons
// through the window's event queue (one filled cell crossed on the way) win
// it, and what the win records is checked, down to the saved "players.xml";
// then the next level is lost: a heart goes, its refill is scheduled, and
// the restart question opens two seconds later and pauses the level.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "tests/support/GameWalk.h"
#include "tests/support/SavedPlayers.h"

namespace {

class GamePlayed : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }

    // Drags one run when the level takes input again.
    void DragWhenReady(gcGame* game, int fromColumn, int row, int toColumn, int button) {
        ASSERT_TRUE(RunUntil([&] { return game->gameplay.TakesInput(); }, 5.0f));
        ASSERT_TRUE(Drag(fromColumn, row, toColumn, row, button));
    }
};

TEST_F(GamePlayed, FirstLevelWonWithBothButtonsThenTheNextLost) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    gcGame* game = Game();
    gcContext* context = gcConfig::Instance()->context;
    gcPlayer* player = game->CreatePlayer(L"Tester");
    ASSERT_NE(player, nullptr);
    context->players.SelectPlayer(player);
    const int hearts = player->health.count;
    ASSERT_GT(hearts, 0);

    ASSERT_TRUE(StartLevel("pack01.level01"));
    gcGameplay& level = game->gameplay;
    ASSERT_TRUE(RunUntil([&] { return level.TakesInput(); }, 10.0f));
    // Row by row: the first filled cell crossed with the right button (check
    // mode is on: the right button crosses) - the one mistake; every run of
    // filled cells with the left button; the empty runs of the first row
    // crossed with the right one.
    bool wrongDone = false;
    gcCellPoint wrong;
    for (int row = 0; row < level.board.rows; ++row) {
        int column = 0;
        while (column < level.board.columns) {
            const bool filled = level.process.GetCell(column, row)->IsFilled();
            int end = column;
            while (end + 1 < level.board.columns && level.process.GetCell(end + 1, row)->IsFilled() == filled) ++end;
            if (filled && !wrongDone) {
                wrong = {column, row};
                wrongDone = true;
                DragWhenReady(game, column, row, column, 2);
                if (end > column) DragWhenReady(game, column + 1, row, end, 1);
            } else if (filled) {
                DragWhenReady(game, column, row, end, 1);
            } else if (row == 0) {
                DragWhenReady(game, column, row, end, 2);
            }
            column = end + 1;
        }
    }
    ASSERT_TRUE(RunUntil([&] { return level.finished; }, 10.0f));
    EXPECT_TRUE(level.process.GetCell(wrong)->opened);
    EXPECT_FALSE(level.process.GetCell(wrong)->correct);
    KCPack* pack = context->packs.current;
    KCLevel* first = pack->currentLevel;
    EXPECT_EQ(first->Stars(), 2u) << "one mistake: two stars";
    EXPECT_GT(level.results.time, 0.0f);
    EXPECT_FLOAT_EQ(first->GetProperty("time")->asFloat, level.results.time);
    EXPECT_GT(level.results.money, 0);
    EXPECT_GE(player->GetStatistic("money"), level.results.money);
    EXPECT_EQ(player->GetStatistic("without_error_in_row"), 0);
    EXPECT_TRUE(pack->LevelAt(1)->IsOpen());
    {
        // The win is saved: the level's stars and time, and the next level
        // open (every save writes every level, so the values are checked).
        std::ifstream file(userFolder + "players.xml");
        std::stringstream text;
        text << file.rdbuf();
        const std::string saved = text.str();
        EXPECT_EQ(KELTest::SavedProgress(saved, "Tester", "levels", "pack01.level01", "stars"), "2") << saved;
        EXPECT_EQ(KELTest::SavedProgress(saved, "Tester", "levels", "pack01.level01", "time"),
                  first->GetProperty("time")->text)
            << saved;
        EXPECT_NE(KELTest::SavedProgress(saved, "Tester", "levels", "pack01.level01", "time"), "0");
        EXPECT_EQ(KELTest::SavedProgress(saved, "Tester", "levels", "pack01.level02", "is_open"), "1") << saved;
    }

    // The next level: three filled cells crossed, the allowance of three.
    level.Unload();
    level.Hide();
    ASSERT_TRUE(StartLevel("pack01.level02"));
    ASSERT_TRUE(RunUntil([&] { return level.TakesInput(); }, 10.0f));
    ASSERT_EQ(level.allowance, 3);
    std::vector<gcCellPoint> crossed;
    for (const gcElement* cell : level.process.List(gcProcess::kFilledCells)) {
        if (crossed.size() == 3) break;
        crossed.push_back({cell->column, cell->row});
    }
    for (const gcCellPoint& at : crossed) DragWhenReady(game, at.column, at.row, at.column, 2);
    ASSERT_TRUE(RunUntil([&] { return level.finished; }, 5.0f));
    const float lostAt = seconds;
    EXPECT_EQ(player->health.count, hearts - 1);
    EXPECT_TRUE(player->health.increment);
    EXPECT_GT(player->health.countdown, 0.0);
    EXPECT_EQ(player->health.refills.size(), 1u);
    EXPECT_EQ(player->GetStatistic("fail_level_in_row"), 1);
    EXPECT_FALSE(level.TakesInput());
    // The restart question pauses the level once it has shown.
    ASSERT_TRUE(RunUntil([&] { return level.paused; }, 5.0f));
    EXPECT_GE(seconds - lostAt, 2.0f);
    EXPECT_LT(seconds - lostAt, 2.6f);
    EXPECT_NE(context->windows.FindOpenWindow("Confirm_Restart_Finish"), nullptr);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
