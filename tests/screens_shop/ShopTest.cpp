// The shop in the whole game: which buy buttons are enabled, buying with
// game money, and the shop over a running level.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Simple.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcPagesItem_Shop.h"
#include "game/screens/gcScreenTools.h"
#include "tests/screens_shop/ShopWalk.h"

namespace {

using KELTest::ShopWalk;
constexpr int kEnabled = KEL::KC_GUI_BUTTON5::kNormal;
constexpr int kDisabled = KEL::KC_GUI_BUTTON5::kDisabled;

class Shop : public ShopWalk {};

// The shipped store: life 300 (then 600, 1000), error 200, life_refill 100
// (endless), refill_hint 50 (endless, during a level only).
TEST_F(Shop, BuyButtonsFollowTheMoneyTheContextAndEachKindsOwnTest) {
    StartWithPlayer(300);
    ASSERT_TRUE(OpenAndWait("Shop"));
    EXPECT_EQ(BuyState("life"), kEnabled);         // money equal to the price
    EXPECT_EQ(BuyState("error"), kEnabled);
    EXPECT_EQ(BuyState("life_refill"), kDisabled);  // the hearts are full
    EXPECT_EQ(BuyState("refill_hint"), kDisabled);  // no level runs

    Player()->statistic.SetInt("money", 299);  // one below: the refresh follows the change
    Windows().FindWindow("Shop")->OnRefresh();
    EXPECT_EQ(BuyState("life"), kDisabled);
    EXPECT_EQ(BuyState("error"), kEnabled);

    Player()->health.LoseHeart();  // a refill is running now
    Windows().FindWindow("Shop")->OnRefresh();
    EXPECT_EQ(BuyState("life_refill"), kEnabled);

    Player()->items["life"] = 6;  // the last tier is owned: nothing left to offer
    Windows().FindWindow("Shop")->OnRefresh();
    KEL::KCPagesItem* life = ShopCell("life");
    EXPECT_TRUE(Visible(life, gcPagesItem_Shop::kUnavailable));
    EXPECT_FALSE(Visible(life, gcPagesItem_Shop::kBuy));
    EXPECT_TRUE(Visible(life, gcPagesItem_Shop::kImage));
    EXPECT_FALSE(Visible(ShopCell("error"), gcPagesItem_Shop::kUnavailable));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Shop, HintsCanBeBoughtOnlyInALevelWhoseHintsAreSpent) {
    StartWithPlayer(1000);
    ASSERT_TRUE(StartFirstLevel());
    Game()->gameplay.results.hintsAvailable = 2;
    ASSERT_TRUE(OpenAndWait("Shop"));
    EXPECT_EQ(BuyState("refill_hint"), kDisabled);  // hints left
    Game()->gameplay.results.hintsAvailable = 0;
    Windows().FindWindow("Shop")->OnRefresh();
    EXPECT_EQ(BuyState("refill_hint"), kEnabled);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Shop, BuyingALifeTakesTheMoneySavesAndOffersTheNextTier) {
    StartWithPlayer(350);
    ASSERT_TRUE(OpenAndWait("Shop"));
    auto* life = dynamic_cast<gcPagesItem_Shop*>(ShopCell("life"));
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->price, 300);
    ASSERT_TRUE(ClickCell(life, gcPagesItem_Shop::kBuy));
    EXPECT_EQ(Player()->GetItemCount("life"), 4);
    // The price off, the fourth heart's trophy bonus (50) on.
    EXPECT_EQ(Player()->GetStatistic("money"), 100);
    // The cell offers the next tier at once, which the player cannot pay.
    EXPECT_EQ(life->price, 600);
    EXPECT_EQ(BuyState("life"), kDisabled);
    // Saved at once.
    std::ifstream file(userFolder + "players.xml");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("name=\"life\" count=\"4\""), std::string::npos) << text.str();
    // A second click with too little money changes nothing.
    ASSERT_TRUE(ClickCell(life, gcPagesItem_Shop::kBuy));
    EXPECT_EQ(Player()->GetItemCount("life"), 4);
    EXPECT_EQ(Player()->GetStatistic("money"), 100);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Shop, AnEndlessItemWithoutValueLeavesTheCountsAndStillTakesTheMoney) {
    StartWithPlayer(100);
    Player()->health.LoseHeart();
    ASSERT_TRUE(OpenAndWait("Shop"));
    const auto items = Player()->items;
    ASSERT_TRUE(ClickCell(ShopCell("life_refill"), gcPagesItem_Shop::kBuy));
    EXPECT_EQ(Player()->items, items);
    EXPECT_EQ(Player()->GetStatistic("money"), 0);  // money equal to the price leaves 0
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// Records the shop's events.
struct ShopEvents : KEL::gListener {
    std::vector<int> seen;
    void Opening() { seen.push_back(EV_SHOP_OPENING); }
    void Shown() { seen.push_back(EV_SHOP_SHOWN); }
    void Closed() { seen.push_back(EV_SHOP_CLOSED); }
};

TEST_F(Shop, OverALevelItPausesAndResumesUnlessThePauseMenuHoldsTheLevel) {
    StartWithPlayer(0);
    ASSERT_TRUE(StartFirstLevel());
    ShopEvents listener;
    listener.Slot(EV_SHOP_OPENING) = KEL::MakeClosure<&ShopEvents::Opening>(&listener);
    listener.Slot(EV_SHOP_SHOWN) = KEL::MakeClosure<&ShopEvents::Shown>(&listener);
    listener.Slot(EV_SHOP_CLOSED) = KEL::MakeClosure<&ShopEvents::Closed>(&listener);
    Context()->events.AddListener(&listener);

    Player()->items["refill_hint"] = 1;
    ASSERT_TRUE(OpenAndWait("Shop"));
    EXPECT_TRUE(Game()->gameplay.paused);
    ASSERT_TRUE(Click("Shop", 1));
    ASSERT_TRUE(RunUntil([this] { return !IsOpen("Shop") && Windows().FindOpenWindow("Shop") == nullptr; }, 2.0f));
    Run(0.1f);
    EXPECT_FALSE(Game()->gameplay.paused);
    EXPECT_EQ(listener.seen, (std::vector<int>{EV_SHOP_OPENING, EV_SHOP_SHOWN, EV_SHOP_CLOSED}));
    EXPECT_EQ(Player()->GetItemCount("refill_hint"), 0);

    // Opened from the pause menu, the level stays paused.
    auto* menu = new KCWindow_Simple;
    menu->name = "GP_Menu";
    Windows().loaded.push_back(menu);
    Game()->SendCommand("gameplay::pause");
    Windows().Open("GP_Menu", true);
    listener.seen.clear();
    ASSERT_TRUE(OpenAndWait("Shop"));
    ASSERT_TRUE(Click("Shop", 1));
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Shop") == nullptr; }, 2.0f));
    Run(0.1f);
    EXPECT_TRUE(Game()->gameplay.paused);
    EXPECT_EQ(listener.seen, (std::vector<int>{EV_SHOP_OPENING, EV_SHOP_SHOWN}));
    Context()->events.RemoveListener(&listener);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace

// A click on an offer that cannot be bought now says why, by the pointer,
// and takes nothing: too few coins, a refill with every heart there, hints
// outside a level, hints while some are left. The note fades away by itself.
TEST_F(Shop, AClickOnAGreyedOfferSaysWhyItCannotBeBought) {
    StartWithPlayer(120);
    ASSERT_TRUE(OpenAndWait("Shop"));
    auto noteFor = [&](const std::string& type) -> std::wstring {
        TakeEvents();
        if (!ClickCell(ShopCell(type), gcPagesItem_Shop::kBuy)) return L"<no click>";
        if (!RunUntilOpen("FeedBack_Note", 2.0f)) return L"<no note>";
        KCWindow* note = OpenWindow("FeedBack_Note");
        auto* label = dynamic_cast<KEL::KC_GUI_WLABEL*>(note->gui->root->FindById(2));
        return label != nullptr ? label->text : L"<no label>";
    };
    auto text = [&](const char* key) { return Context()->strings.GetTextW(key); };
    EXPECT_EQ(noteFor("life"), text("note_shop_coins"));
    EXPECT_EQ(noteFor("life_refill"), text("note_shop_hearts_full"));
    EXPECT_EQ(noteFor("refill_hint"), text("note_shop_in_level"));
    EXPECT_EQ(Player()->GetStatistic("money"), 120);
    EXPECT_EQ(Player()->GetItemCount("life"), 3);
    // It goes by itself.
    EXPECT_TRUE(RunUntil([&] { return Windows().FindOpenWindow("FeedBack_Note") == nullptr; }, 5.0f));
    Game()->SendCommand("windows::close::Shop");
    ASSERT_TRUE(RunUntil([&] { return Windows().FindOpenWindow("Shop") == nullptr; }, 3.0f));
    ASSERT_TRUE(StartFirstLevel());
    Game()->gameplay.results.hintsAvailable = 2;
    ASSERT_TRUE(OpenAndWait("Shop"));
    EXPECT_EQ(noteFor("refill_hint"), text("note_shop_hints_left"));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// The note about an offer stands wholly on the shop's frame, whichever offer
// was clicked (its bubble as wide as its text), out of a level and in one.
TEST_F(Shop, ANoteAboutAnOfferStaysInsideTheShopsFrame) {
    StartWithPlayer(120);
    auto noteInsideFrame = [&](const std::string& type) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(ClickCell(ShopCell(type), gcPagesItem_Shop::kBuy));
        ASSERT_TRUE(RunUntilOpen("FeedBack_Note", 2.0f));
        KCWindow* note = OpenWindow("FeedBack_Note");
        KCWindow* shop = OpenWindow("Shop");
        ASSERT_NE(shop, nullptr);
        auto* label = dynamic_cast<KEL::KC_GUI_WLABEL*>(note->gui->root->FindById(2));
        ASSERT_NE(label, nullptr);
        const gcScreens::ScreenRect bubble = gcScreens::PanelRect(note->gui->root->FindById(1));
        const gcScreens::ScreenRect frame = gcScreens::PanelRect(shop->gui->root->FindById(20));
        ASSERT_GT(frame.Width(), 0.0f);
        EXPECT_GE(bubble.left, frame.left);
        EXPECT_LE(bubble.right, frame.right);
        EXPECT_GE(bubble.top, frame.top);
        EXPECT_LE(bubble.bottom, frame.bottom);
        // The text fits the bubble.
        EXPECT_GE(bubble.Width(), static_cast<float>(label->font.GetLineWidth(label->text.c_str())));
    };
    ASSERT_TRUE(OpenAndWait("Shop"));
    for (const char* type : {"life", "error", "life_refill", "refill_hint"}) noteInsideFrame(type);
    Game()->SendCommand("windows::close::Shop");
    ASSERT_TRUE(RunUntil([&] { return Windows().FindOpenWindow("Shop") == nullptr; }, 3.0f));
    ASSERT_TRUE(StartFirstLevel());
    Game()->gameplay.results.hintsAvailable = 2;
    ASSERT_TRUE(OpenAndWait("Shop"));
    for (const char* type : {"life", "refill_hint"}) noteInsideFrame(type);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}
