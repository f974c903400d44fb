// A win that completes trophies: the trophy popups come before the level's
// finish screen, and the trophy screen shows the trophies achieved.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/gameplay/gcElement.h"
#include "game/progress/G_TROPHY.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcPagesItem_Trophy.h"
#include "tests/screens_shop/ShopWalk.h"

namespace {

using KELTest::ShopWalk;

class TrophyWin : public ShopWalk {};

TEST_F(TrophyWin, TheTrophyPopupComesBeforeTheFinishScreenAndTheTrophyScreenShowsItWon) {
    StartWithPlayer(0);
    // The shipped data set has the finish screen and the trophy popup: a data
    // set without them fails.
    ASSERT_NE(Windows().FindWindow("GP_Finish"), nullptr);
    ASSERT_NE(Windows().FindWindow("Trophy_Get"), nullptr);
    // Four levels in a row already solved without mistakes: this win is the fifth.
    Player()->AddStatistic("without_error_in_row", 4);
    ASSERT_TRUE(StartLevel("pack01.level01"));
    gcGameplay& level = Game()->gameplay;
    ASSERT_TRUE(RunUntil([&] { return level.TakesInput(); }, 10.0f));
    std::vector<std::pair<int, int>> filled;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 30; ++column) {
            const gcElement* cell = level.process.GetCell(column, row);
            if (cell != nullptr && cell->IsFilled()) filled.emplace_back(column, row);
        }
    }
    TakeEvents();
    for (const auto& [column, row] : filled) {
        ASSERT_TRUE(RunUntil([&] { return level.TakesInput() || level.finished; }, 5.0f));
        if (level.finished) break;
        ASSERT_TRUE(Drag(column, row, column, row, 1));
    }
    std::vector<std::string> seen;
    auto opened = [&](const std::string& name) { return std::find(seen.begin(), seen.end(), "open." + name) != seen.end(); };
    ASSERT_TRUE(RunUntil(
        [&] {
            for (std::string& text : TakeEvents()) seen.push_back(std::move(text));
            KCWindow* popup = OpenWindow("Trophy_Get");
            if (popup != nullptr && !popup->inTransition) Click("Trophy_Get", 1);
            return opened("GP_Finish");
        },
        30.0f));
    const auto popup = std::find(seen.begin(), seen.end(), "open.Trophy_Get");
    const auto finish = std::find(seen.begin(), seen.end(), "open.GP_Finish");
    ASSERT_NE(popup, seen.end());
    EXPECT_LT(popup - seen.begin(), finish - seen.begin());
    EXPECT_TRUE(Context()->trophies.FindTrophy("achievements_txt_noerrors01_name")->achieved);
    // The trophy screen shows it won.
    ASSERT_TRUE(OpenAndWait("Trophy"));
    KEL::KCPagesItem* cell = TrophyCell("achievements_txt_noerrors01_name");
    EXPECT_TRUE(Visible(cell, gcPagesItem_Trophy::kAchievedImage));
    EXPECT_FALSE(Visible(cell, gcPagesItem_Trophy::kClosedImage));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
