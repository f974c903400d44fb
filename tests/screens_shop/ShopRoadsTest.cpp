// The player's roads into the shop in the whole game: from the menus'
// sidebar (buying a life with the money bar following at once) and from a
// running level's store control (paused while open, resumed on close).
#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/gameplay/gcControls.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcPagesItem_Shop.h"
#include "tests/screens_shop/ShopWalk.h"

namespace {

using KELTest::ShopWalk;

class ShopRoads : public ShopWalk {
protected:
    std::wstring MoneyBar() {
        KCWindow* bar = OpenWindow("Sumie");
        auto* label = bar != nullptr ? dynamic_cast<KEL::KC_GUI_WLABEL*>(bar->gui->root->FindById(2)) : nullptr;
        return label != nullptr ? label->text : L"(no money bar)";
    }
};

constexpr int kSidebarShop = 6;

TEST_F(ShopRoads, FromTheSidebarALifeIsBoughtAndTheMoneyBarFollowsInTheSameFrame) {
    StartWithPlayer(0);
    Game()->ShowPacks();
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Sidebar") && IsOpen("Sumie") && !OpenWindow("Sidebar")->inTransition; }, 3.0f));
    Player()->AddStatistic("money", 300);
    Run(0.1f);
    ASSERT_EQ(MoneyBar(), L"300");
    ASSERT_TRUE(Click("Sidebar", kSidebarShop));
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Shop") && !OpenWindow("Shop")->inTransition; }, 2.0f));
    auto* life = dynamic_cast<gcPagesItem_Shop*>(ShopCell("life"));
    ASSERT_NE(life, nullptr);
    // Hovered, pressed and released: the purchase happens on the release's
    // frame, and the bar shows the new money in that same frame.
    KC_GUI_OBJECT* buy = life->gui->root->FindById(gcPagesItem_Shop::kBuy);
    const KS_TRANSFORM3 at = buy->transform->GetWorld();
    MoveTo(at.position.x, at.position.y);
    Press();
    ASSERT_EQ(Player()->GetStatistic("money"), 300);
    Release();
    // The price off, the fourth heart's trophy bonus (50) on.
    EXPECT_EQ(Player()->GetStatistic("money"), 50);
    EXPECT_EQ(MoneyBar(), L"50");
    EXPECT_EQ(Player()->GetItemCount("life"), 4);
    EXPECT_EQ(life->price, 600);  // the cell moved on to the next tier
    EXPECT_EQ(BuyState("life"), KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(ShopRoads, FromALevelsStoreControlTheLevelPausesAndResumesOnClose) {
    StartWithPlayer(0);
    ASSERT_TRUE(StartFirstLevel());
    gcGameplay& level = Game()->gameplay;
    // The store control shows once the hints are spent.
    level.results.hintsAvailable = 0;
    level.controls.SetHintCount(0);
    gcControl_ButtonStore* store = level.controls.Store();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->button, nullptr);
    const KS_TRANSFORM3 at = store->button->transform->GetWorld();
    Run(0.2f);
    ClickAt(at.position.x, at.position.y);
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Shop") && !OpenWindow("Shop")->inTransition; }, 2.0f));
    EXPECT_TRUE(level.paused);
    EXPECT_EQ(BuyState("refill_hint"), KEL::KC_GUI_BUTTON5::kDisabled);  // no money
    ASSERT_TRUE(Click("Shop", 1));
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Shop") == nullptr; }, 2.0f));
    Run(0.1f);
    EXPECT_FALSE(level.paused);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(ShopRoads, FromThePauseMenuTheLevelStaysPausedWhenTheShopCloses) {
    StartWithPlayer(0);
    // The shipped data set has the pause menu: a data set without it fails.
    ASSERT_NE(Windows().FindWindow("GP_Menu"), nullptr);
    ASSERT_TRUE(StartFirstLevel());
    Game()->SendCommand("gameplay::pause");
    ASSERT_TRUE(OpenAndWait("GP_Menu"));
    ASSERT_TRUE(Click("GP_Menu", 5));  // its shop button
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Shop") && !OpenWindow("Shop")->inTransition; }, 2.0f));
    TakeEvents();
    ASSERT_TRUE(Click("Shop", 1));
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Shop") == nullptr; }, 2.0f));
    Run(0.2f);
    EXPECT_TRUE(Game()->gameplay.paused);
    EXPECT_TRUE(IsOpen("GP_Menu"));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
