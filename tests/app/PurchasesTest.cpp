// The game object as the store's and the advertising providers' delegate:
// a test-store purchase behind the busy spinner, what each product gives,
// failures, ad rewards and the banner and interstitial requests.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include "engine/resources/KCResourceManager.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "tests/app/RewardsFixture.h"
#include "tests/support/SavedPlayers.h"

namespace {

using KELTest::RecordingWindow;
using KELTest::RewardsFixture;

// Each test starts with the product list configured and one player, Ann. Tests either let a
// purchase run through BuyProduct and frames, or set lastProduct and call ApplyPurchase to skip
// the wait.
class Purchases : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        config->edition.SetString("inapp", "data/share/main/other products.xml");
        ann = NewPlayer(L"Ann");
        ASSERT_NE(ann, nullptr);
    }
    // The lookup is by name among open windows, so a window that was never added reads the same as
    // a closed one.
    bool IsOpen(const char* name) { return config->context->windows.FindOpenWindow(name) != nullptr; }
    // The saved "player" element of Ann.
    pugi::xml_node Saved() {
        // The nodes handed out are handles into this document, so each call invalidates those from
        // the call before. When nothing has been saved the parse fails and an empty node comes
        // back, whose attributes read as empty or 0.
        saved.reset();
        if (!saved.load_string(SavedPlayers().c_str())) return {};
        return saved.document_element().child("player");
    }
    // Returns -1 when the item has no saved element, which keeps "not saved" apart from a saved
    // count of 0.
    int SavedItem(const char* item) {
        for (pugi::xml_node node : Saved().child("playeritems").children()) {
            if (std::string(node.attribute("name").value()) == item) return node.attribute("count").as_int();
        }
        return -1;
    }

    gcPlayer* ann = nullptr;
    // A member rather than a local, because nodes returned by Saved() are read after it returns.
    pugi::xml_document saved;
};

// Follows one purchase through its stages: busy while the store works, then marked as bought and
// saved, and the hearts given only once the success window is answered.
TEST_F(Purchases, APurchaseRunsTwoSecondsBehindTheSpinnerAndIsAppliedWhenItsWindowCloses) {
    folder.Write("data/data.xml", KELTest::ReadFixture("data.xml"));
    KEL::g_ResourceManager->LoadRepository("data");
    ASSERT_TRUE(game->LoadBusyScreen());
    EXPECT_EQ(game->spinner.frameCount, 8);
    RecordingWindow* levels = AddWindow("Levels");
    ASSERT_NE(config->context->windows.Open("Levels", true), nullptr);
    KCWindow_Confirm* success = AddConfirm("purchase_success");
    ASSERT_NE(success, nullptr);
    AddWindow("purchase_fail");
    ann->health.LoseHeart();
    ann->health.LoseHeart();
    // Two hearts lost from a full three leave 1, so a refill to 3 cannot be mistaken for the
    // starting state.
    ASSERT_EQ(ann->health.count, 1);

    EXPECT_EQ(game->ProductPrice("life_refill"), L"TEST");
    EXPECT_EQ(game->ProductPrice("nothing"), L"");
    ASSERT_TRUE(game->BuyProduct("life_refill"));
    EXPECT_TRUE(game->busy);
    EXPECT_TRUE(game->spinner.playing);
    EXPECT_FALSE(game->BuyProduct("error"));  // one purchase at a time
    // 7 x 0.25 s = 1.75 s, one frame short of the end. Steps of 0.25 are exact in floating point,
    // so the eighth lands on 2.0 without rounding.
    Frames(7, 0.25f);
    EXPECT_TRUE(game->busy);
    game->OnMouseDown(1);
    game->OnMouseUp(1);
    EXPECT_EQ(levels->presses, 0);  // input is ignored while busy
    EXPECT_FALSE(IsOpen("purchase_success"));

    Frames(1, 0.25f);  // 2.0 s: succeeded, then the transaction closed
    EXPECT_FALSE(game->busy);
    EXPECT_FALSE(game->spinner.playing);
    EXPECT_TRUE(IsOpen("purchase_success"));
    EXPECT_FALSE(IsOpen("purchase_fail"));
    EXPECT_EQ(levels->refreshes, 1);
    EXPECT_TRUE(ann->inapp_bought);
    EXPECT_STREQ(Saved().attribute("inapp_bought").value(), "true");
    EXPECT_EQ(ann->health.count, 1);  // not yet applied
    game->OnMouseDown(1);
    // The same press that was dropped during the purchase now reaches the window, so the zero
    // above came from the busy state and not from a window that never gets presses.
    EXPECT_EQ(levels->presses, 1);

    // The answer is passed straight to the window; its closing is what applies the product.
    success->OnControl(KCWindow_Confirm::kYes);
    EXPECT_EQ(ann->health.count, 3);
    EXPECT_TRUE(ann->health.refills.empty());
    EXPECT_EQ(Saved().child("health").attribute("count").as_int(), 3);  // saved at once
    // 20 x 0.25 s = 5 s, well beyond the two seconds a queued second purchase would need to
    // finish.
    Frames(20, 0.25f);
    EXPECT_EQ(ann->GetItemCount("error"), 3);  // the purchase asked for meanwhile never ran
}

// No confirm window is added here, so there is nothing to wait for: the eighth frame, at 2.0 s,
// ends the purchase and also brings the hearts from 2 back to 3.
TEST_F(Purchases, WithoutTheSuccessWindowTheProductIsAppliedAtOnce) {
    ann->health.LoseHeart();
    ASSERT_TRUE(game->BuyProduct("life_refill"));
    Frames(8, 0.25f);
    EXPECT_EQ(ann->health.count, 3);
    EXPECT_EQ(Saved().child("health").attribute("count").as_int(), 3);
}

// Runs a table of products through ApplyPurchase. Every round starts from the same player, pack
// and trophy state, and every round must refresh the shop once and save.
TEST_F(Purchases, EachProductGivesWhatItSells) {
    config->edition.SetInt("unlock_pack_immediately", 1);
    {
        pugi::xml_document doc;
        doc.load_string(
            "<trophies><trophy name=\"achievements_txt_lives01_buy_name\" bonus=\"50\">"
            "<condition value_type=\"int\" value=\"4\" operator=\"&gt;=\"/></trophy></trophies>");
        // The document ends with this block while the trophies are used further down, so they must
        // not depend on its nodes. The condition is a value of at least 4, which a life count
        // going from 3 to 4 meets.
        config->context->trophies.LoadTrophies(doc.first_child());
    }
    KCPack& free = MakePack("pack01", KCPack::kRegular, 3);
    KCPack& sold = MakePack("pack02", KCPack::kRegular, 3);
    KCPack& other = MakePack("pack03", KCPack::kRegular, 3);
    // A pack is tied to a product by this property. The first pack has none, so no product may
    // unlock it.
    sold.properties.SetString("inapp", "pack02");
    other.properties.SetString("inapp", "pack03");
    for (KCPack* pack : {&free, &sold, &other}) pack->properties.SetBool("is_lock", true);
    RecordingWindow* shop = AddWindow("Shop");

    // A product that matches no pack and no known item: it changes no hearts, yet still goes
    // through the refresh and the save.
    KS_PRODUCT unknown;
    unknown.name = "coins";
    // The check runs after the product is applied. It captures by reference and so reads the state
    // of that moment, not of when the table was built.
    struct Case {
        const KS_PRODUCT* product;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {store.FindProduct("pack02"),
         [&] {
             EXPECT_FALSE(sold.IsLocked());
             EXPECT_EQ(sold.GetFirstLevel()->properties.Find("is_open")->asInt, 1);
             EXPECT_TRUE(other.IsLocked());
             EXPECT_TRUE(free.IsLocked());
             EXPECT_EQ(ann->health.count, 1);
         }},
        {store.FindProduct("life_refill"),
         [&] {
             // The refill goes up to the number of lives owned, here 3, and leaves that number as
             // it is.
             EXPECT_EQ(ann->health.count, 3);
             EXPECT_TRUE(ann->health.refills.empty());
             EXPECT_EQ(ann->GetItemCount("life"), 3);
         }},
        {store.FindProduct("life"),
         [&] {
             EXPECT_EQ(ann->GetItemCount("life"), 4);  // the first tier above 3
             // The new life also fills the hearts: from 1 to the new maximum of 4, not just to 2.
             EXPECT_EQ(ann->health.count, 4);
             EXPECT_EQ(SavedItem("life"), 4);
             EXPECT_EQ(ann->GetStatistic("money"), 50);  // the trophy for bought lives
         }},
        {store.FindProduct("error"),
         [&] {
             EXPECT_EQ(ann->GetItemCount("error"), 4);
             EXPECT_EQ(SavedItem("error"), 4);
             EXPECT_EQ(ann->health.count, 1);
         }},
        {store.FindProduct("second_chance"),
         [&] {
             // One heart lost earlier is undone: 1 becomes 2, and one of the two waiting refills
             // goes with it.
             EXPECT_EQ(ann->health.count, 2);  // one heart back
             EXPECT_EQ(ann->health.refills.size(), 1u);
         }},
        {&unknown, [&] { EXPECT_EQ(ann->health.count, 1); }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.product, nullptr);
        SCOPED_TRACE(c.product->name);
        ann->items["life"] = 3;
        ann->items["error"] = 3;
        ann->statistic.SetInt("money", 0);
        // Set back to full before the two losses, so that each round begins with 1 heart and
        // exactly two waiting refills, whatever the previous product did.
        ann->health.count = 3;
        ann->health.refills.clear();
        ann->health.LoseHeart();
        ann->health.LoseHeart();
        for (KCPack* pack : {&free, &sold, &other}) pack->properties.SetBool("is_lock", true);
        config->context->trophies.trophies[0]->achieved = false;
        // The counter keeps growing over the rounds, so each one compares with its own starting
        // value.
        const int refreshes = shop->refreshes;
        // With the old file gone, a non-empty result below proves that this round wrote it.
        std::remove((userFolder + "players.xml").c_str());
        game->lastProduct = c.product;
        game->ApplyPurchase();
        c.check();
        EXPECT_EQ(shop->refreshes, refreshes + 1);
        EXPECT_NE(SavedPlayers(), "");  // saved at once
    }
    // A second "life" goes to the next tier.
    game->lastProduct = store.FindProduct("life");
    // The last round reset the lives to 3 and the unknown product left them there, so two
    // applications give 3, 4, 5. The second works without setting the product again, since
    // applying does not clear it.
    game->ApplyPurchase();
    game->ApplyPurchase();
    EXPECT_EQ(ann->GetItemCount("life"), 5);
    // No last product: nothing.
    game->lastProduct = nullptr;
    game->ApplyPurchase();
    EXPECT_EQ(ann->GetItemCount("life"), 5);
}

// Products meant for a player must pass without effect when there is none, while a pack belongs to
// the game and is still unlocked.
TEST_F(Purchases, WithoutAPlayerOnlyPacksAreApplied) {
    KCPack& sold = MakePack("pack02", KCPack::kRegular, 2);
    sold.properties.SetString("inapp", "pack02");
    sold.properties.SetBool("is_lock", true);
    ASSERT_TRUE(config->context->players.RemovePlayer(L"Ann"));
    for (const char* name : {"life_refill", "life", "error", "second_chance", "pack02"}) {
        game->lastProduct = store.FindProduct(name);
        game->ApplyPurchase();
    }
    EXPECT_FALSE(sold.IsLocked());
    EXPECT_EQ(game->FindNextStoreItem("life"), nullptr);
    // A purchase started before the player was removed still ends.
    ASSERT_TRUE(game->BuyProduct("life"));
    Frames(8, 0.25f);
    // Both sides have to let go: the game's busy state, which blocks input and further purchases,
    // and the store's pending transaction.
    EXPECT_FALSE(game->busy);
    EXPECT_FALSE(store.wrapper->IsPurchasePending());
}

TEST_F(Purchases, AFailedSecondChanceIsOfferedAgain) {
    AddConfirm("Confirm_SecondChance");
    AddWindow("purchase_fail");
    const KS_PRODUCT* chance = store.FindProduct("second_chance");
    game->OnPurchaseStarted();
    // The second argument tells a cancelled purchase from one that failed; in the next round it is
    // false, and the offer window opens again.
    game->OnPurchaseFailed(chance, true);  // cancelled: only the failure window
    EXPECT_FALSE(game->busy);
    EXPECT_TRUE(IsOpen("purchase_fail"));
    EXPECT_FALSE(IsOpen("Confirm_SecondChance"));
    game->OnPurchaseStarted();
    game->OnPurchaseFailed(chance, false);
    EXPECT_TRUE(IsOpen("Confirm_SecondChance"));
    game->OnPurchaseFailed(store.FindProduct("life"), false);  // other products are not offered again
}

TEST_F(Purchases, AnAdRewardIsPaidAndSavedOnlyToAPlayer) {
    ASSERT_TRUE(config->context->players.RemovePlayer(L"Ann"));
    game->OnAdReward(25, "");
    EXPECT_EQ(SavedPlayers(), "");
    // The pointer is set anew because the earlier one referred to the removed player.
    ann = NewPlayer(L"Ann");
    game->OnAdReward(25, "");
    EXPECT_EQ(ann->GetStatistic("money"), 25);
    EXPECT_EQ(KELTest::SavedStatistic(SavedPlayers(), "Ann", "money"), "25");
}

// A provider that accepts everything and records what it is asked.
struct RecordingAd : KIAdWrapper {
    // The log is borrowed and shared by all providers, so it shows the order of calls between them
    // as well as within one. It has to exist whenever a provider is called.
    explicit RecordingAd(std::vector<std::string>* log, int id) : log(log), id(id) {}
    void Say(const std::string& what) { log->push_back(std::to_string(id) + ":" + what); }
    bool Init(const KCPropertyMap&) override { return true; }
    void OpenOffers() override { Say("offers"); }
    // Kind and placement are joined without a separator: provider 3 asked for kind 2 at
    // "start_game" logs "3:request2start_game".
    void RequestAd(int kind, const std::string& placement) override { Say("request" + std::to_string(kind) + placement); }
    void ShowAd(int kind, const std::string&) override { Say("show" + std::to_string(kind)); }
    void HideAd(int kind, const std::string&) override { Say("hide" + std::to_string(kind)); }
    void OnClosed() override { Say("closed"); }
    void Prepare(const std::string&) override { Say("prepare"); }
    void ShowOffer(const std::string&) override { Say("offer"); }
    std::vector<std::string>* log;
    int id;
};

TEST_F(Purchases, AdvertisingFollowsItsRulesAndIsHarmlessWithoutProviders) {
    // No provider: nothing happens anywhere.
    game->ShowBanner();
    game->HideAds();
    game->PrepareAds();
    game->OnAdReady(2, 0, "");
    game->OnAdOpened(2);
    game->OnAdClosed(2);
    game->OnOfferAvailable(8, "");
    game->ShowInterstitial("start_game");
    // A request nobody can serve is remembered instead of dropped, and is sent once providers
    // exist and the sign-in arrives.
    EXPECT_TRUE(game->interstitialPending);

    std::vector<std::string> log;
    for (int id : {KCAdRegistry::kIAd, KCAdRegistry::kAdMob, KCAdRegistry::kChartboost, KCAdRegistry::kAdColony}) {
        ads.wrappers[id] = std::make_unique<RecordingAd>(&log, id);
    }
    RecordingWindow* wall = AddWindow("Offerwall");
    game->OnGameCenterSignedIn();  // the remembered interstitial is asked for
    EXPECT_EQ(log, (std::vector<std::string>{"3:request2start_game"}));
    log.clear();
    game->ShowBanner();
    // Old banners are hidden on both banner providers before a new one is requested, so the order
    // matters here.
    EXPECT_EQ(log, (std::vector<std::string>{"2:hide0", "0:hide0", "2:request0"}));
    log.clear();
    game->OnAdReady(2, 0, "");
    game->OnAdReady(3, 2, "");
    game->OnAdClosed(3);
    // The first two entries come from the two ready ads. Closing the interstitial yields the rest:
    // its provider is told, the banner is hidden and requested again as above, and the offers are
    // prepared.
    EXPECT_EQ(log, (std::vector<std::string>{"2:show0", "3:show2", "3:closed", "2:hide0", "0:hide0", "2:request0",
                                              "5:prepare"}));
    log.clear();
    // A player who bought anything sees no banner and only the one provider's
    // interstitials.
    ann->inapp_bought = true;
    game->ShowBanner();
    game->OnAdReady(2, 0, "");
    game->OnAdReady(2, 2, "");
    game->OnAdReady(3, 2, "");
    // Of the four calls above just the last leaves a trace. The banner is neither requested nor
    // shown, and the interstitial of provider 2 is ignored.
    EXPECT_EQ(log, (std::vector<std::string>{"3:show2"}));
    game->OnOfferAvailable(8, "");
    // The offer announced at the start, before this window was added, is not delivered later.
    EXPECT_EQ(wall->offers, (std::vector<int>{8}));
}

}  // namespace
