// Buying with coins in the whole game, outside a level and over one: every
// shop item gives what it sells at once (hearts, the hearts maximum with its
// trophy, the mistake allowance, hints), takes its coins only together with
// that, and both are in "players.xml" right after the click.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/G_TROPHY.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcPagesItem_Shop.h"
#include "tests/screens_shop/ShopWalk.h"

namespace {

using KELTest::ShopWalk;

constexpr const char* kHeartsTrophy = "achievements_txt_lives01_buy_name";

// One purchase: what is set up before the click, then what the player and
// the saved file must show after it.
struct Purchase {
    const char* what;
    const char* type;                 // the shop cell clicked
    std::function<void(gcPlayer&)> before;
    int coins;                        // after the click
    int hearts;
    int life;                         // the hearts maximum
    int error;                        // the mistake allowance
    bool trophy;                      // "own a fourth heart"
};

class ShopCoins : public ShopWalk {
protected:
    static std::string Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos ? "" : "missing " + part;
    }
    void Buy(const Purchase& p) {
        SCOPED_TRACE(p.what);
        if (p.before) p.before(*Player());
        // The cell follows the changed hearts or hints.
        Windows().FindWindow("Shop")->OnRefresh();
        ASSERT_TRUE(ClickCell(ShopCell(p.type), gcPagesItem_Shop::kBuy));
        gcPlayer& player = *Player();
        EXPECT_EQ(player.GetStatistic("money"), p.coins);
        EXPECT_EQ(player.health.count, p.hearts);
        // One pending refill per missing heart.
        EXPECT_EQ(player.health.refills.size(), static_cast<std::size_t>(p.life - p.hearts));
        EXPECT_EQ(player.GetItemCount("life"), p.life);
        EXPECT_EQ(player.GetItemCount("error"), p.error);
        G_TROPHY* trophy = Context()->trophies.FindTrophy(kHeartsTrophy);
        ASSERT_NE(trophy, nullptr);
        EXPECT_EQ(trophy->achieved, p.trophy);
        // Saved at once, coins together with what they bought.
        const std::string saved = SavedPlayers();
        EXPECT_EQ(Has(saved, "<param key=\"money\" value=\"" + std::to_string(p.coins) + "\""), "");
        EXPECT_EQ(Has(saved, "count=\"" + std::to_string(p.hearts) + "\" countdown="), "");
        EXPECT_EQ(Has(saved, "<item name=\"life\" count=\"" + std::to_string(p.life) + "\""), "");
        EXPECT_EQ(Has(saved, "<item name=\"error\" count=\"" + std::to_string(p.error) + "\""), "");
        // The trophy popup (when one came) is put away for the next click.
        if (KCWindow* popup = Windows().FindOpenWindow(gcGame::kTrophyWindow)) popup->Hide(true);
        ASSERT_TRUE(Run(0.3f));
    }
};

void LoseHearts(gcPlayer& player, int count) {
    for (int i = 0; i < count; ++i) player.health.LoseHeart();
}

// The shipped store and template: 3 hearts of 3, mistakes 3; life 300 (the
// next maximum 4, trophy bonus 50), error 200 (allowance 4), life_refill 100,
// refill_hint 50 (during a level only).
TEST_F(ShopCoins, OutsideALevelEachItemGivesWhatItSellsAtOnce) {
    StartWithPlayer(2000);
    Game()->Save();  // what a purchase that gives nothing must leave as it is
    ASSERT_TRUE(OpenAndWait("Shop"));
    const Purchase purchases[] = {
        {"refill with full hearts: nothing to give, nothing taken", "life_refill", nullptr, 2000, 3, 3, 3, false},
        {"refill with no heart left", "life_refill", [](gcPlayer& p) { LoseHearts(p, 3); }, 1900, 3, 3, 3, false},
        {"hints outside a level: nothing taken", "refill_hint", nullptr, 1900, 3, 3, 3, false},
        {"a mistake more", "error", nullptr, 1700, 3, 3, 4, false},
        {"a fourth heart with one missing: the maximum, full hearts, the trophy", "life",
         [](gcPlayer& p) { LoseHearts(p, 1); }, 1700 - 300 + 50, 4, 4, 4, true},
    };
    for (const Purchase& p : purchases) Buy(p);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(ShopCoins, OverALevelEachItemGivesWhatItSellsAtOnce) {
    StartWithPlayer(2000);
    ASSERT_TRUE(StartFirstLevel());
    ASSERT_TRUE(OpenAndWait("Shop"));
    const Purchase purchases[] = {
        {"refill with one heart left", "life_refill", [](gcPlayer& p) { LoseHearts(p, 2); }, 1900, 3, 3, 3, false},
        {"a mistake more", "error", nullptr, 1700, 3, 3, 4, false},
        {"a fourth heart", "life", nullptr, 1700 - 300 + 50, 4, 4, 4, true},
    };
    for (const Purchase& p : purchases) Buy(p);
    // Hints, once the level's are spent: the level has them at once.
    Game()->gameplay.results.hintsAvailable = 0;
    Buy({"hints", "refill_hint", nullptr, 1450 - 50, 4, 4, 4, true});
    EXPECT_EQ(static_cast<int>(Game()->gameplay.results.hintsAvailable), gcGameplay::kRefillHints);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
