// Trophies in the whole game: a player solves a level of the data set and the
// win completes several trophies at once.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/windows/KCWindow.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "tests/support/GameWalk.h"

namespace {

class TrophyWalk : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
};

TEST_F(TrophyWalk, AWinWithoutHintsOrMistakesCompletesBothRowTrophiesWithTheirBonuses) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    gcGame* game = Game();
    gcContext* context = gcConfig::Instance()->context;
    gcPlayer* ann = game->CreatePlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    // Four levels in a row already solved without hints and without errors.
    ann->AddStatistic("without_hint_in_row", 4);
    ann->AddStatistic("without_error_in_row", 4);
    G_TROPHY* noHints = context->trophies.FindTrophy("achievements_txt_hints01_no_name");
    G_TROPHY* noErrors = context->trophies.FindTrophy("achievements_txt_noerrors01_name");
    ASSERT_NE(noHints, nullptr);
    ASSERT_NE(noErrors, nullptr);
    ASSERT_FALSE(noHints->achieved || noErrors->achieved);

    ASSERT_TRUE(StartLevel("pack01.level01"));
    ASSERT_TRUE(RunUntil([&] { return game->gameplay.TakesInput(); }, 10.0f));
    // Every filled cell, one click each with the left button.
    const gcProcess& process = game->gameplay.process;
    std::vector<std::pair<int, int>> filled;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 30; ++column) {
            const gcElement* cell = process.GetCell(column, row);
            if (cell != nullptr && cell->IsFilled()) filled.emplace_back(column, row);
        }
    }
    ASSERT_FALSE(filled.empty());
    for (const auto& [column, row] : filled) {
        ASSERT_TRUE(RunUntil([&] { return game->gameplay.TakesInput(); }, 5.0f));
        ASSERT_TRUE(Drag(column, row, column, row, 1));
    }
    ASSERT_TRUE(RunUntil([&] { return game->gameplay.finished; }, 5.0f));
    const int levelMoney = ann->GetStatistic("money");
    // The finish window's timer checks the trophies. This quick first win,
    // without hints or mistakes, completes both rows of five and the best
    // time under a minute, 100 coins each (trophies.xml); the level's coins
    // and those 300 pass 200 coins, the first money trophy, 50 more.
    ASSERT_LT(levelMoney, 200);
    const std::set<std::string> expected = {"achievements_txt_hints01_no_name", "achievements_txt_noerrors01_name",
                                            "achievements_txt_intime01_name", "achievements_txt_currency01_name"};
    constexpr int kBonuses = 3 * 100 + 50;
    ASSERT_TRUE(RunUntil([&] { return noHints->achieved; }, 10.0f));
    EXPECT_TRUE(noErrors->achieved);
    EXPECT_EQ(ann->GetStatistic("without_hint_in_row_max"), 5);
    // The popup shows each trophy once; the player closes each one (OK,
    // control 1) and the queue opens the next. The shipped data set has it.
    ASSERT_NE(context->windows.FindWindow("Trophy_Get"), nullptr);
    int opened = 0;
    auto answer = [&] {
        ASSERT_TRUE(Run(0.1f));
        for (const std::string& text : TakeEvents()) opened += text == "open.Trophy_Get" ? 1 : 0;
        KCWindow* popup = OpenWindow("Trophy_Get");
        if (popup != nullptr && !popup->inTransition) {
            ASSERT_TRUE(Click("Trophy_Get", 1));
        }
    };
    for (int i = 0; i < 600 && opened < static_cast<int>(expected.size()); ++i) answer();
    for (int i = 0; i < 30; ++i) answer();  // three seconds more: room for a popup too many
    EXPECT_EQ(opened, static_cast<int>(expected.size()));
    std::set<std::string> won;
    for (const auto& trophy : context->trophies.trophies) {
        if (trophy->achieved) won.insert(trophy->name);
    }
    EXPECT_EQ(won, expected);
    EXPECT_EQ(ann->GetStatistic("money"), levelMoney + kBonuses);
    EXPECT_FALSE(context->trophies.FindTrophy("achievements_txt_alltrophies_name")->achieved);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
