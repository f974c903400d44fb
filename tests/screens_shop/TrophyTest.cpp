// The trophy screen and the trophy-won popup in the whole game.
#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/G_TROPHY.h"
#include "game/screens/gcPagesItem_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "tests/screens_shop/ShopWalk.h"

namespace {

using KELTest::ShopWalk;

class Trophies : public ShopWalk {
protected:
    G_TROPHY* Trophy(const std::string& name) { return Context()->trophies.FindTrophy(name); }
    // Looked up anew on each call and not tied to the popup being open; null when the window has
    // another type.
    gcWindow_TrophyGet* Popup() { return dynamic_cast<gcWindow_TrophyGet*>(Windows().FindWindow("Trophy_Get")); }
    // The game grants a trophy: its bonus, the popup queued.
    void Grant(G_TROPHY* trophy) { Game()->GrantTrophy(trophy->name); }
    // The two images must agree: achieved shown and closed hidden. A cell that is not found gives
    // false too, so a test expecting false has to check first that the cell exists.
    bool ShowsAchieved(const std::string& name) {
        KEL::KCPagesItem* cell = TrophyCell(name);
        return Visible(cell, gcPagesItem_Trophy::kAchievedImage) && !Visible(cell, gcPagesItem_Trophy::kClosedImage);
    }
};

TEST_F(Trophies, EveryTrophyHasACellAndACellFlipsOnlyForItsOwnTrophy) {
    StartWithPlayer(0);
    ASSERT_TRUE(OpenAndWait("Trophy"));
    EXPECT_TRUE(IsOpen("Trophy_Title"));
    for (const auto& trophy : Context()->trophies.trophies) {
        ASSERT_NE(TrophyCell(trophy->name), nullptr) << trophy->name;
        EXPECT_FALSE(ShowsAchieved(trophy->name)) << trophy->name;
    }
    // The cell shows its trophy's texts and bonus.
    KEL::KCPagesItem* stars = TrophyCell("achievements_txt_stars01_name");
    auto* name = dynamic_cast<KEL::KC_GUI_WLABEL*>(stars->gui->root->FindById(gcPagesItem_Trophy::kName));
    auto* bonus = dynamic_cast<KEL::KC_GUI_WLABEL*>(stars->gui->root->FindById(gcPagesItem_Trophy::kBonus));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, Context()->strings.GetTextW("achievements_txt_stars01_name"));
    // The cell shows the bare number, while the popup puts a "+" before it.
    EXPECT_EQ(bonus->text, std::to_wstring(Trophy("achievements_txt_stars01_name")->bonus));

    // Completing one trophy while the screen is open flips its cell alone,
    // without a refresh; a cell whose name only begins the same stays.
    KS_TROPHY_VALUE value;
    // A reported 3 completes stars01 and leaves stars02 and stars03 open, though the three names
    // differ in one digit only.
    value.valueUint = 3;
    ASSERT_TRUE(Context()->trophies.Report("achievements_txt_stars01_name", value));
    EXPECT_TRUE(ShowsAchieved("achievements_txt_stars01_name"));
    EXPECT_FALSE(ShowsAchieved("achievements_txt_stars02_name"));
    EXPECT_FALSE(ShowsAchieved("achievements_txt_stars03_name"));
    // A refresh re-reads the flags.
    Trophy("achievements_txt_stars01_name")->achieved = false;
    Trophy("achievements_txt_pack01_name")->achieved = true;
    // The flags above were written directly, past Report, so the cells learn of them only here.
    // One flag is cleared and one set, which checks that a refresh flips a cell both ways.
    Windows().FindWindow("Trophy")->OnRefresh();
    EXPECT_FALSE(ShowsAchieved("achievements_txt_stars01_name"));
    EXPECT_TRUE(ShowsAchieved("achievements_txt_pack01_name"));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// Both grants come before any step runs, so two trophies are waiting when the popup first opens.
// It shows the second grant, and closing it brings the first.
TEST_F(Trophies, TwoTrophiesWonTogetherShowTwoPopupsNewestFirst) {
    StartWithPlayer(0);
    G_TROPHY* first = Trophy("achievements_txt_noerrors01_name");
    G_TROPHY* second = Trophy("achievements_txt_currency01_name");
    Grant(first);
    Grant(second);
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Trophy_Get") && !OpenWindow("Trophy_Get")->inTransition; }, 2.0f));
    EXPECT_EQ(Popup()->title, Context()->strings.GetTextW(second->name));
    EXPECT_EQ(Popup()->description, Context()->strings.GetTextW(second->desc));
    EXPECT_EQ(Popup()->bonusLabel->text, L"+" + std::to_wstring(second->bonus));  // "+%d" formatted
    ASSERT_TRUE(Click("Trophy_Get", gcWindow_TrophyGet::kClose));
    // The queue opens the popup again for the other trophy.
    ASSERT_TRUE(RunUntil([this] { return Popup()->pending.empty() && IsOpen("Trophy_Get"); }, 3.0f));
    // An empty pending list together with an open popup means the last waiting trophy is the one
    // on show, so the title must now be the first grant's.
    EXPECT_EQ(Popup()->title, Context()->strings.GetTextW(first->name));
    EXPECT_EQ(Popup()->bonusLabel->text, L"+" + std::to_wstring(first->bonus));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// The first half opens the popup over a running level, which it pauses and resumes itself; the
// second opens it over a level that was paused before it came, where closing must leave the pause
// alone.
TEST_F(Trophies, ThePopupResumesOnlyALevelItsOwnOpeningPaused) {
    StartWithPlayer(0);
    ASSERT_TRUE(StartFirstLevel());
    Grant(Trophy("achievements_txt_hints01_name"));
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Trophy_Get") && !OpenWindow("Trophy_Get")->inTransition; }, 2.0f));
    EXPECT_TRUE(Game()->gameplay.paused);
    ASSERT_TRUE(Click("Trophy_Get", gcWindow_TrophyGet::kClose));
    // The pause is read only after the popup has left the open windows, not right after the click.
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Trophy_Get") == nullptr; }, 2.0f));
    EXPECT_FALSE(Game()->gameplay.paused);

    // A level the shop holds paused stays paused when the popup closes.
    ASSERT_TRUE(OpenAndWait("Shop"));
    // An ASSERT, because the second half proves nothing unless the shop already holds the level
    // paused before the popup comes.
    ASSERT_TRUE(Game()->gameplay.paused);
    Grant(Trophy("achievements_txt_intime01_name"));
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Trophy_Get") && !OpenWindow("Trophy_Get")->inTransition; }, 2.0f));
    ASSERT_TRUE(Click("Trophy_Get", gcWindow_TrophyGet::kClose));
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Trophy_Get") == nullptr; }, 2.0f));
    EXPECT_TRUE(Game()->gameplay.paused);
    // Closing the popup must not take the shop with it.
    EXPECT_TRUE(IsOpen("Shop"));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
