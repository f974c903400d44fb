// The game object's trophies: what a won level grants (bonuses, the popup,
// the all-trophies trophy), what a new current player recomputes, and the
// statistics' change event.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KCEventDispatcher.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/gameplay/gcGameEvents.h"
#include "tests/app/RewardsFixture.h"

namespace {

using KELTest::RecordingWindow;
using KELTest::RewardsFixture;

std::string Trophy(const std::string& name, const char* type, const char* value, int bonus,
                   const char* op = "&gt;=") {
    return "<trophy name=\"achievements_txt_" + name + "_name\" bonus=\"" + std::to_string(bonus) +
           "\"><condition value_type=\"" + type + "\" value=\"" + value + "\" operator=\"" + op +
           "\"/></trophy>";
}

// Records the trophy and statistic events in the order they arrive.
struct EventLog : KEL::gListener {
    explicit EventLog(KCEventDispatcher& events) {
        Slot(EV_TROPHY_ACHIEVED) = Closure<void(G_TROPHY*)>{this, &EventLog::OnTrophy};
        Slot(EV_STATISTIC_CHANGED) =
            Closure<void(std::string, const KCProperty*)>{this, &EventLog::OnStatistic};
        events.AddListener(this);
    }
    static void OnTrophy(void* self, G_TROPHY* trophy) {
        static_cast<EventLog*>(self)->lines.push_back("trophy:" + trophy->name);
    }
    static void OnStatistic(void* self, std::string key, const KCProperty* property) {
        static_cast<EventLog*>(self)->lines.push_back(key + "=" + property->text);
    }
    std::vector<std::string> lines;
};

class TrophyGrants : public RewardsFixture {
protected:
    G_TROPHY* Find(const std::string& name) {
        return config->context->trophies.FindTrophy("achievements_txt_" + name + "_name");
    }
    bool Achieved(const std::string& name) { return Find(name)->achieved; }
    int Money() { return game->CurrentPlayer()->GetStatistic("money"); }
};

TEST_F(TrophyGrants, AWinCompletingTwoTrophiesGrantsBothAndThenTheWholeSet) {
    LoadTrophies(Trophy("pack01", "float", "1", 200) + Trophy("noerrors01", "uint", "2", 100) +
                 Trophy("alltrophies", "bool", "true", 500, "=="));
    MakePack("pack01", KCPack::kRegular, 4);
    RecordingWindow* popup = AddWindow("Trophy_Get");
    ASSERT_NE(popup, nullptr);
    gcPlayer* ann = NewPlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    // The win: every level of the pack starred, a second level in a row
    // without errors.
    for (std::size_t i = 0; i < 4; ++i) config->context->packs.GetCategory(0)[0].LevelAt(i)->properties.SetUnsigned("stars", 2);
    ann->AddStatistic("without_error_in_row", 2);
    ann->AddStatistic("money", 30);
    EventLog log(config->context->events);

    game->CheckLevelTrophies();

    EXPECT_EQ(Money(), 30 + 200 + 100 + 500);
    EXPECT_EQ(popup->trophies, (std::vector<std::string>{"achievements_txt_pack01_name",
                                                          "achievements_txt_noerrors01_name",
                                                          "achievements_txt_alltrophies_name"}));
    // The popup is queued once per trophy: the first is open, two wait.
    EXPECT_EQ(config->context->windows.queue.size(), 3u);
    EXPECT_NE(config->context->windows.FindOpenWindow("Trophy_Get"), nullptr);
    // Every notice and every money change arrives at once, in order.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "trophy:achievements_txt_pack01_name", "money=230", "money_max=230",
                             "trophy:achievements_txt_noerrors01_name", "money=330", "money_max=330",
                             "trophy:achievements_txt_alltrophies_name", "money=830", "money_max=830"}));
    // A second check grants nothing again.
    game->CheckLevelTrophies();
    EXPECT_EQ(Money(), 830);
    EXPECT_EQ(popup->trophies.size(), 3u);
}

TEST_F(TrophyGrants, WithoutThePopupTrophiesAreStillGrantedWithTheWholeSet) {
    LoadTrophies(Trophy("noerrors01", "uint", "1", 100) + Trophy("alltrophies", "bool", "true", 500, "=="));
    gcPlayer* ann = NewPlayer(L"Ann");
    ann->AddStatistic("without_error_in_row", 1);
    game->CheckLevelTrophies();
    EXPECT_TRUE(Achieved("noerrors01"));
    EXPECT_TRUE(Achieved("alltrophies"));
    EXPECT_EQ(Money(), 600);
    EXPECT_TRUE(config->context->windows.queue.empty());
}

TEST_F(TrophyGrants, APackTrophyNeedsEveryLevelStarred) {
    LoadTrophies(Trophy("pack01", "float", "1", 200) + Trophy("stars01", "uint", "3", 50));
    MakePack("pack01", KCPack::kRegular, 4);
    AddWindow("Trophy_Get");
    NewPlayer(L"Ann");
    KCPack& pack = config->context->packs.GetCategory(0)[0];
    for (std::size_t i = 0; i < 3; ++i) pack.LevelAt(i)->properties.SetUnsigned("stars", 3);
    game->CheckLevelTrophies();
    EXPECT_FALSE(Achieved("pack01"));  // 3 of 4 starred
    EXPECT_TRUE(Achieved("stars01"));   // three three-star levels
    EXPECT_EQ(Money(), 50);
    pack.LevelAt(3)->properties.SetUnsigned("stars", 1);
    game->CheckLevelTrophies();
    EXPECT_TRUE(Achieved("pack01"));
    EXPECT_EQ(Money(), 250);
    EXPECT_EQ(config->context->windows.queue.size(), 2u);
}

TEST_F(TrophyGrants, TheTrainingNeedsTutorialPacksAllStarred) {
    const std::string trophies = Trophy("training01", "bool", "true", 50, "==");
    struct Case {
        int tutorialPacks;
        int starred;  // levels starred of each 2-level tutorial pack
        bool achieved;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(c.tutorialPacks * 10 + c.starred);
        config->context->trophies.Clear();
        LoadTrophies(trophies);
        config->context->packs.GetCategory(KCPack::kTutorial).clear();
        // The packs after the selection, which restores the player's (empty)
        // progress into them.
        gcPlayer* player = NewPlayer(L"P" + std::to_wstring(c.tutorialPacks));
        for (int i = 0; i < c.tutorialPacks; ++i) MakePack("tutorial0" + std::to_string(i + 1), KCPack::kTutorial, 2, c.starred);
        game->CheckLevelTrophies();
        EXPECT_EQ(Achieved("training01"), c.achieved);
        EXPECT_EQ(player->passed_tutorial, c.achieved);  // left alone without tutorial packs
        EXPECT_EQ(player->GetStatistic("money"), c.achieved ? 50 : 0);
        // The player's flag is what a new selection recomputes from; without
        // tutorial packs even a set flag reports nothing.
        player->passed_tutorial = true;
        game->trophiesPlayer = 0;
        game->RestoreTrophies(player);
        EXPECT_EQ(Achieved("training01"), c.tutorialPacks > 0);
    }
}

TEST_F(TrophyGrants, AHintReportGrantsTheHintsTrophy) {
    LoadTrophies(Trophy("hints01", "uint", "2", 50));
    gcPlayer* ann = NewPlayer(L"Ann");
    game->ReportTrophy("achievements_txt_hints01_name", 1);
    EXPECT_EQ(ann->GetStatistic("money"), 0);
    game->ReportTrophy("achievements_txt_hints01_name", 2);
    EXPECT_EQ(ann->GetStatistic("money"), 50);
    game->ReportTrophy("achievements_txt_unknown_name", 9);  // skipped
}

TEST_F(TrophyGrants, TrophiesAreRecomputedOncePerChangeOfPlayer) {
    LoadTrophies(Trophy("currency01", "uint", "200", 50) + Trophy("lives01_buy", "int", "4", 50) +
                 Trophy("alltrophies", "bool", "true", 500, "=="));
    RecordingWindow* shop = AddWindow("Shop");
    gcPlayer* ann = game->CreatePlayer(L"Ann");  // the first player: selected
    ASSERT_EQ(game->CurrentPlayer(), ann);
    EXPECT_FALSE(Achieved("currency01"));
    ann->AddStatistic("money", 300);  // money_max 300
    ann->items["life"] = 4;

    // Selecting Ann again recomputes nothing.
    config->context->players.SelectPlayer(ann);
    EXPECT_FALSE(Achieved("currency01"));
    // Bob, then Ann: both recomputed, without bonuses.
    gcPlayer* bob = NewPlayer(L"Bob");
    EXPECT_FALSE(Achieved("currency01"));
    EventLog log(config->context->events);
    config->context->players.SelectPlayer(ann);
    EXPECT_TRUE(Achieved("currency01"));
    EXPECT_TRUE(Achieved("lives01_buy"));
    EXPECT_TRUE(Achieved("alltrophies"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"trophy:achievements_txt_lives01_buy_name",
                                                    "trophy:achievements_txt_currency01_name",
                                                    "trophy:achievements_txt_alltrophies_name"}));
    EXPECT_EQ(ann->GetStatistic("money"), 300);
    EXPECT_TRUE(config->context->windows.queue.empty());
    const int refreshes = shop->refreshes;

    // Bob is removed while current, and a new player takes his place (maybe
    // at his address): the windows refresh and the new player is
    // recomputed.
    config->context->players.SelectPlayer(bob);
    EXPECT_FALSE(Achieved("currency01"));
    ASSERT_TRUE(config->context->players.RemovePlayer(L"Bob"));
    EXPECT_EQ(shop->refreshes, refreshes + 2);  // the selection, then the removal
    ASSERT_TRUE(config->context->players.RemovePlayer(L"Ann"));
    game->playerTemplate.AddStatistic("money", 250);
    gcPlayer* cid = game->CreatePlayer(L"Cid");
    ASSERT_EQ(game->CurrentPlayer(), cid);
    EXPECT_TRUE(Achieved("currency01"));
    EXPECT_FALSE(Achieved("lives01_buy"));
}

TEST_F(TrophyGrants, MoneyChangesReachListenersAtOnceOnlyForTheCurrentPlayer) {
    EventLog log(config->context->events);
    gcPlayer* ann = NewPlayer(L"Ann");
    ann->AddStatistic("money", 25);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"money=25", "money_max=25"}));
    EXPECT_TRUE(config->context->events.Queue().empty());  // not waiting for the frame's end
    ann->SubtractStatistic("money", 5);
    EXPECT_EQ(log.lines.back(), "money=20");
    // A player that never became current posts nothing.
    gcPlayer* bob = game->CreatePlayer(L"Bob");
    bob->AddStatistic("money", 7);
    EXPECT_EQ(log.lines.size(), 3u);
    // Nor does one that was current before.
    config->context->players.SelectPlayer(bob);
    ann->AddStatistic("money", 1);
    EXPECT_EQ(log.lines.size(), 3u);
    bob->AddStatistic("money", 1);
    EXPECT_EQ(log.lines.back(), "money_max=8");
}

}  // namespace
