// Saves edited or damaged by hand: values the game cannot produce are brought
// into range as they are read, another kind of document is kept aside like an
// unreadable one, profiles of one name are all kept, and a save that cannot be
// written says so.
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/headless/KCFakeClock.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/progress/ProfileSamples.h"
#include "tests/support/TempFolder.h"

namespace {

// Feeds damaged or hand-edited profiles to the player list and checks what is left after reading:
// clamped numbers, repaired hearts, unique names, or a file set aside. Tests that involve refills
// install a fake clock first, because missing hearts are stamped with the current time, and the
// expected stamps are offsets from this start. Several tests save the repaired list and read it
// again, to show that a repair is final and not redone differently. The last test skips XML and
// calls the heart rules on a player directly.
constexpr std::int64_t kT0 = 1700000000;
constexpr int kIntMax = std::numeric_limits<int>::max();

// The cast is not checked, and an empty list throws, so callers make sure first that the document
// gave a player.
gcPlayer& First(KCPlayerManager& manager) { return static_cast<gcPlayer&>(*manager.players.at(0)); }

// One "player" element with the given attributes and children.
std::string Profile(const std::string& attributes, const std::string& children) {
    // The item "life" sets the maximum to 3 hearts, which the heart cases below rely on: without
    // it "count" would be held to another maximum. Both arguments go in unescaped and must be
    // well-formed XML.
    return "<Players><player name=\"p\" " + attributes + "><playeritems><item name=\"life\" count=\"3\"/></playeritems>" +
           children + "</player></Players>";
}

// Runs each document through LoadDocument and then the case's own check, as every case looks at
// other fields. The clock must be installed before loading, since new refill stamps are taken from
// it.
TEST(ProfileRanges, ValuesOutOfRangeAreBroughtIntoRangeAsTheyAreRead) {
    KEL::KCFakeClock clock;
    clock.SetWallSeconds(kT0);
    clock.Install();
    struct Case {
        const char* what;
        std::string xml;
        // What the loaded player must show.
        std::function<void(const gcPlayer&)> check;
    };
    // Full hearts, 3 of 3, so cases about other fields bring no pending refills with them.
    const std::string time = "<health count=\"3\" time_refill_heart=\"600\"/>";
    const Case cases[] = {
        {"volumes below 0 and above 1", Profile("sound_volume=\"3\" music_volume=\"-7\"", time),
         [](const gcPlayer& p) {
             EXPECT_EQ(p.sound_volume, 1.0f);
             EXPECT_EQ(p.music_volume, 0.0f);
         }},
        {"volumes in range stay", Profile("sound_volume=\"0.25\" music_volume=\"1\"", time),
         [](const gcPlayer& p) {
             EXPECT_EQ(p.sound_volume, 0.25f);
             EXPECT_EQ(p.music_volume, 1.0f);
         }},
        {"hearts far below 0: none left, each one pending",
         Profile("", "<health count=\"-2147483648\" time_refill_heart=\"600\"/>"),
         [](const gcPlayer& p) {
             // The count becomes 0 before the missing hearts are worked out. Taken from the raw
             // value, 3 - (-2147483648) would not fit in an int.
             EXPECT_EQ(p.health.count, 0);
             // An entry is the time a refill starts, not when it is due: the first starts now and
             // each later one a period of 600 after the one before. Three missing hearts give kT0,
             // kT0 + 600 and kT0 + 1200.
             EXPECT_EQ(p.health.refills, (std::deque<std::int64_t>{kT0, kT0 + 600, kT0 + 1200}));
             EXPECT_TRUE(p.health.increment);
             // The first refill started at this very moment, so a whole period is still to run.
             EXPECT_DOUBLE_EQ(p.health.countdown, 600.0);
         }},
        {"hearts above the maximum: full, nothing pending",
         Profile("", "<health count=\"99\" increment=\"true\" countdown=\"5\" time_refill_heart=\"600\">"
                     "<lost_name value=\"1\"/></health>"),
         [](const gcPlayer& p) {
             // 99 is held to 3. With no heart missing, the stored refill and the increment flag
             // have nothing to stand for and are cleared, whatever the file said.
             EXPECT_EQ(p.health.count, 3);
             EXPECT_TRUE(p.health.refills.empty());
             EXPECT_FALSE(p.health.increment);
         }},
        {"more pending refills than missing hearts: the newest go",
         Profile("", "<health count=\"2\" time_refill_heart=\"600\"><lost_name value=\"1700000100\"/>"
                     "<lost_name value=\"1700000700\"/><lost_name value=\"1700001300\"/></health>"),
         [](const gcPlayer& p) {
             EXPECT_EQ(p.health.count, 2);
             // 2 of 3 hearts leave room for one refill. The oldest of the three stays, so the
             // player does not lose waiting time already served.
             EXPECT_EQ(p.health.refills, (std::deque<std::int64_t>{kT0 + 100}));
         }},
        {"a negative period and an endless countdown",
         Profile("", "<health count=\"3\" countdown=\"inf\" time_refill_heart=\"-600\"/>"),
         [](const gcPlayer& p) {
             EXPECT_EQ(p.health.period, 0);
             EXPECT_EQ(p.health.countdown, 0.0);
         }},
        {"money beyond any number, counts below 0",
         Profile("", time + "<statistic><param key=\"money\" value=\"1e400\"/><param key=\"hint_use\" value=\"-4\"/>"
                            "<param key=\"money_max\" value=\"nan\"/></statistic>"),
         [](const gcPlayer& p) {
             // 1e400 is too large even for a double, yet ends at the largest int instead of
             // wrapping round or falling to 0.
             EXPECT_EQ(p.GetStatistic("money"), kIntMax);
             // The text view is rewritten with the number. Were it left at "1e400", the next save
             // would put the bad value back into the file.
             EXPECT_EQ(p.statistic.Find("money")->text, std::to_string(kIntMax));
             EXPECT_EQ(p.GetStatistic("hint_use"), 0);
             // "nan" compares false with any bound, so a plain clamp would let it through. It has
             // to end as 0 here.
             EXPECT_EQ(p.GetStatistic("money_max"), 0);
         }},
        {"money below 0", Profile("", time + "<statistic><param key=\"money\" value=\"-50\"/></statistic>"),
         [](const gcPlayer& p) { EXPECT_EQ(p.GetStatistic("money"), 0); }},
        {"a best time below 0 or endless is no time",
         Profile("", time + "<statistic><param key=\"level_time_min\" value=\"-3\"/></statistic>"),
         [](const gcPlayer& p) { EXPECT_EQ(p.statistic.Find("level_time_min")->asFloat, 9999.0f); }},
        {"level progress: stars, score and time",
         Profile("", time + "<levels><level name=\"a\"><param key=\"stars\" value=\"7\"/><param key=\"score\" "
                            "value=\"-9\"/><param key=\"time\" value=\"inf\"/></level><level name=\"b\"><param "
                            "key=\"stars\" value=\"-1\"/><param key=\"time\" value=\"12.5\"/><param key=\"score\" "
                            "value=\"40\"/></level></levels><packs><pack name=\"k\"><param key=\"stars\" "
                            "value=\"1e400\"/></pack></packs>"),
         [](const gcPlayer& p) {
             // Stars are held to 0 to 3, so 7 becomes 3; a score below 0 becomes 0; an endless
             // time becomes 9999, the same value a statistic without a best time has.
             const KCPropertyMap& a = p.levels.at("a");
             EXPECT_EQ(a.Find("stars")->asInt, 3);
             EXPECT_EQ(a.Find("score")->asInt, 0);
             EXPECT_EQ(a.Find("time")->asFloat, 9999.0f);
             const KCPropertyMap& b = p.levels.at("b");
             EXPECT_EQ(b.Find("stars")->asInt, 0);
             EXPECT_EQ(b.Find("time")->text, "12.5");  // in range: untouched
             EXPECT_EQ(b.Find("score")->text, "40");
             // Packs follow the same limit as levels: 1e400 ends at 3 stars.
             EXPECT_EQ(p.packs.at("k").Find("stars")->asInt, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KCPlayerManager manager;
        ASSERT_TRUE(manager.LoadDocument(c.xml));
        ASSERT_EQ(manager.players.size(), 1u);
        c.check(First(manager));
        // What is written back is what was kept.
        KCPlayerManager again;
        ASSERT_TRUE(again.LoadDocument(manager.SaveDocument()));
        // Reading the repaired text must change nothing more. A difference would mean that a
        // profile drifts a little with every save and load.
        EXPECT_EQ(again.SaveDocument(), manager.SaveDocument());
    }
}

// The maximum of hearts a hand edit gave, as the game of 3 hearts whose shop
// sells up to 6 reads it; and the count beside it.
TEST(ProfileRanges, TheHeartsMaximumComesIntoRangeAndAnUnreadableCountIsFull) {
    // The clock stands still for the whole test, so the refills made on the first and on the
    // second load are stamped alike.
    KEL::KCFakeClock clock;
    clock.SetWallSeconds(kT0);
    clock.Install();
    // The limits are the process's: whatever happens below, the tests after
    // this one find them as they were.
    struct HeartLimits {
        // Initialised before the constructor's body runs, so it holds the limits from before this
        // test. The destructor then restores them even when a failed ASSERT leaves the test early.
        gcHeartLimits saved = gcPlayer::HeartLimits();
        HeartLimits() { gcPlayer::SetHeartLimits({3, 6}); }
        ~HeartLimits() { gcPlayer::SetHeartLimits(saved); }
    } heartLimits;
    struct Case {
        const char* life;  // the item's count; null: no item
        const char* count;  // the health count; null: no attribute
        int wantMaximum;
        int wantCount;
    };
    const Case cases[] = {
        {"2000000000", "0", 6, 0},  // far past the shop: its top, each heart pending
        {"100000000", "2", 6, 2},
        {"-3", "0", 3, 0},          // below a new player's
        {nullptr, "1", 3, 1},       // no maximum at all
        {"5", "4", 5, 4},           // what the shop sells stays
        {"5", nullptr, 5, 5},       // a count that cannot be read is full
        {"5", "", 5, 5},
        {"5", "many", 5, 5},
        {"5", "2.5", 5, 5},
        {"5", "99999999999", 5, 5},  // past every maximum
        {"5", "7", 5, 5},
        {"5", " 3 ", 5, 3},
    };
    // The maximum is settled first, then the count against it. "2000000000" with count "0" gives a
    // maximum of 6 and six refills, while "5" with "2.5" gives a full 5 and none, as a count must
    // be a whole number.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.life != nullptr ? c.life : "(none)") + " / " +
                     (c.count != nullptr ? c.count : "(none)"));
        // A null leaves out the whole element or attribute, which is a different input from an
        // empty one such as the count "" in the table.
        const std::string items =
            c.life != nullptr ? std::string("<playeritems><item name=\"life\" count=\"") + c.life + "\"/></playeritems>"
                              : std::string();
        const std::string count = c.count != nullptr ? std::string(" count=\"") + c.count + "\"" : std::string();
        KCPlayerManager manager;
        ASSERT_TRUE(manager.LoadDocument("<Players><player name=\"p\">" + items + "<health" + count +
                                         " time_refill_heart=\"600\"/></player></Players>"));
        const gcPlayer& p = First(manager);
        EXPECT_EQ(p.GetItemCount("life"), c.wantMaximum);
        EXPECT_EQ(p.health.count, c.wantCount);
        // One refill per missing heart: 6 - 2 gives four, 5 - 4 gives one, and a full player has
        // none.
        EXPECT_EQ(p.health.refills.size(), static_cast<std::size_t>(c.wantMaximum - c.wantCount));
        EXPECT_EQ(p.health.increment, c.wantCount < c.wantMaximum);
        // Saved back as it was brought into range.
        KCPlayerManager again;
        ASSERT_TRUE(again.LoadDocument(manager.SaveDocument()));
        EXPECT_EQ(again.SaveDocument(), manager.SaveDocument());
    }
}

// Whatever a record says its maximum is, the refills kept for it are few.
TEST(ProfileRanges, KeepInvariantStaysBoundedWhateverTheMaximum) {
    KEL::KCFakeClock clock;
    clock.SetWallSeconds(kT0);
    clock.Install();
    gcPlayer player;
    // Set on the player directly, so none of the limits applied while reading a document come into
    // play and KeepInvariant has to hold the number down itself.
    player.items["life"] = kIntMax;
    player.health.period = 600;
    player.health.count = 0;
    player.health.KeepInvariant();
    // With one eight-byte stamp per missing heart, this maximum would ask for about 17 GB if the
    // count were not capped.
    EXPECT_EQ(player.health.refills.size(), static_cast<std::size_t>(gcHealth::kMostHearts));
    EXPECT_TRUE(player.health.GainHeart());
    // Gaining a heart uses up one pending refill, and the list is not filled up to the cap again.
    EXPECT_EQ(player.health.refills.size(), static_cast<std::size_t>(gcHealth::kMostHearts - 1));
}

// Names are settled in file order without looking ahead. The second "Ann" takes "Ann 2", so the
// player really called "Ann 2" becomes "Ann 2 2", and the last "Ann" finds 2 taken and gets 3. A
// missing and an empty name both start from "player".
TEST(ProfileRanges, ProfilesOfOneNameAreAllKeptUnderNamesMadeUnique) {
    KCPlayerManager manager;
    ASSERT_TRUE(manager.LoadDocument(
        "<Players current=\"Ann\"><player name=\"Ann\" sound_volume=\"0.5\"/><player name=\"Ann\" sound_volume=\"0.25\"/>"
        "<player name=\"Ann 2\"/><player/><player name=\"\"/><player name=\"Ann\"/></Players>"));
    EXPECT_EQ(manager.GetPlayerNames(),
              (std::vector<std::wstring>{L"Ann", L"Ann 2", L"Ann 2 2", L"player", L"player 2", L"Ann 3"}));
    EXPECT_EQ(First(manager).sound_volume, 0.5f);
    // The renamed profile keeps its own data: 0.25 belongs to the second "Ann" in the file.
    EXPECT_EQ(static_cast<gcPlayer&>(*manager.players[1]).sound_volume, 0.25f);
    ASSERT_NE(manager.current, nullptr);
    // The saved current name fits the first "Ann", which keeps it unchanged, so a renamed profile
    // does not become current by accident.
    EXPECT_EQ(manager.current->name, L"Ann");
    // Saved and read again, every one stays.
    KCPlayerManager again;
    ASSERT_TRUE(again.LoadDocument(manager.SaveDocument()));
    // All names are unique by now, so the second reading finds nothing to rename and no numbers
    // pile up.
    EXPECT_EQ(again.GetPlayerNames(), manager.GetPlayerNames());
}

// The root element decides. Even with a "player" child inside, "Settings" is not taken as a list
// of profiles, and the file is moved aside before a save could replace it.
TEST(ProfileRanges, AWellFormedFileOfAnotherKindIsKeptAsideLikeAnUnreadableOne) {
    KELTest::TempFolder folder;
    const std::string other = "<?xml version=\"1.0\"?>\n<Settings><player name=\"Ann\"/></Settings>\n";
    folder.Write("players.xml", other);
    KCPlayerManager manager;
    KELTest::RecordingDelegate delegate;
    manager.delegate = &delegate;
    EXPECT_FALSE(manager.Load(folder.Text()));
    EXPECT_TRUE(manager.players.empty());
    EXPECT_EQ(delegate.calls, std::vector<std::wstring>{L"loaded"});
    EXPECT_EQ(folder.Read("players.xml.bad"), other);
    EXPECT_EQ(manager.UnreadableFile(), (folder.Path() / "players.xml.bad").string());
    // The next save writes a new file and leaves the copy alone.
    manager.AddPlayer(std::make_unique<gcPlayer>());
    ASSERT_EQ(manager.Save(folder.Text()), "");
    EXPECT_EQ(folder.Read("players.xml.bad"), other);
    // A file that reads is not reported.
    KCPlayerManager reader;
    EXPECT_TRUE(reader.Load(folder.Text()));
    EXPECT_EQ(reader.UnreadableFile(), "");
    // Neither is a missing one.
    KELTest::TempFolder empty;
    // Load returns false both for a missing file and for an unreadable one. UnreadableFile tells
    // them apart, being empty when nothing had to be set aside.
    EXPECT_FALSE(reader.Load(empty.Text()));
    EXPECT_EQ(reader.UnreadableFile(), "");
}

TEST(ProfileRanges, ASaveThatCannotBeWrittenSaysSo) {
    KELTest::TempFolder folder;
    KCPlayerManager manager;
    // The folder does not exist yet. Load returns false, but having tried is enough to allow the
    // saves below.
    EXPECT_FALSE(manager.Load(folder.Text() + "game/"));
    EXPECT_FALSE(manager.SaveFailed());
    manager.AddPlayer(std::make_unique<gcPlayer>());
    // A file where the folder should be.
    folder.Write("game", "not a folder");
    // Save would create a missing folder, but a plain file of that name is in the way. Once it is
    // removed the same call works, and SaveFailed goes back to false.
    EXPECT_NE(manager.Save(folder.Text() + "game/"), "");
    EXPECT_TRUE(manager.SaveFailed());
    std::filesystem::remove(folder.Path() / "game");
    EXPECT_EQ(manager.Save(folder.Text() + "game/"), "");
    EXPECT_FALSE(manager.SaveFailed());
    // A save refused because the profiles never loaded is no failed write.
    KCPlayerManager never;
    // Save's text reports the refusal to the caller, while SaveFailed stays false, so the two must
    // not be taken for the same answer.
    EXPECT_NE(never.Save(folder.Text()), "");
    EXPECT_FALSE(never.SaveFailed());
}

// Calls KeepInvariant on hand-set states where the maximum, the count and the refills disagree.
// The count is held to the maximum, then refills are dropped from the new end or chained on until
// there is one per missing heart. With 4, 2 and one entry at kT0 - 100, a second is added 600
// later at kT0 + 500.
TEST(ProfileRanges, KeepInvariantGivesOnePendingRefillPerMissingHeart) {
    KEL::KCFakeClock clock;
    clock.SetWallSeconds(kT0);
    clock.Install();
    struct Case {
        const char* what;
        int maximum;
        int count;
        std::deque<std::int64_t> refills;
        int wantCount;
        std::deque<std::int64_t> wantRefills;
    };
    const Case cases[] = {
        {"a raised maximum: the new missing heart is chained", 4, 2, {kT0 - 100}, 2, {kT0 - 100, kT0 + 500}},
        {"none pending: the first starts now", 4, 2, {}, 2, {kT0, kT0 + 600}},
        {"a lowered maximum: the newest entries go", 3, 1, {kT0 - 100, kT0 + 500, kT0 + 1100, kT0 + 1700}, 1,
         {kT0 - 100, kT0 + 500}},
        {"a count above the maximum", 3, 5, {kT0}, 3, {}},
        {"already kept: unchanged", 5, 3, {kT0 - 10, kT0 + 590}, 3, {kT0 - 10, kT0 + 590}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcPlayer player;
        // The health part has no maximum of its own to set and takes it from this item, so the
        // item must be in place before KeepInvariant is called.
        player.items["life"] = c.maximum;
        player.health.period = 600;
        player.health.count = c.count;
        player.health.refills = c.refills;
        player.health.KeepInvariant();
        EXPECT_EQ(player.health.count, c.wantCount);
        EXPECT_EQ(player.health.refills, c.wantRefills);
        // One period after the oldest entry exactly one heart is back.
        if (!c.wantRefills.empty()) {
            // In the first case this is kT0 + 500: the entry from kT0 - 100 is due, while the one
            // starting at kT0 + 500 has a full period left, so the count goes from 2 to 3 and no
            // further.
            clock.SetWallSeconds(c.wantRefills.front() + 600);
            player.health.Update();
            EXPECT_EQ(player.health.count, c.wantCount + 1);
            // The next case's KeepInvariant may stamp a refill with the current time, and its
            // expected values count from kT0.
            clock.SetWallSeconds(kT0);
        }
    }
}

}  // namespace
