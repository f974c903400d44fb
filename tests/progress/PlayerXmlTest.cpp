// "players.xml": its exact written form, round trips of every field with odd
// names, and the reading rules for duplicates, missing attributes and an
// unknown current player.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/progress/ProfileSamples.h"
#include "tests/support/TempFolder.h"

namespace {

using KELTest::RecordingDelegate;

// Covers the XML form of the player list, both as text through SaveDocument and LoadDocument and
// as a file through Save and Load. Written text is compared byte for byte or searched for
// fragments, and hand-written documents show how names, the current player, items, progress and
// statistics are read. Every test builds its own managers, so nothing carries over between them.
// At reaches the full gcPlayer behind a list entry: the index is checked and throws when out of
// range, the cast is not checked.
gcPlayer& At(KCPlayerManager& manager, std::size_t i) { return static_cast<gcPlayer&>(*manager.players.at(i)); }

// Fixes the whole text, so a changed attribute order, indent or number format fails here. The
// volumes, the cursor flag and the ten statistics are not set below and show the constructor's
// values. AddPlayer selects the only player, which is where current="A" comes from.
TEST(PlayersXml, WrittenWithBomDeclarationTabsAndTrueFalse) {
    KCPlayerManager manager;
    auto player = std::make_unique<gcPlayer>();
    player->name = L"A";
    player->items["life"] = 5;
    player->health.count = 5;
    player->health.period = 1800;
    manager.AddPlayer(std::move(player));

    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
        "<Players current=\"A\">\n"
        "\t<player name=\"A\" sound_volume=\"50\" music_volume=\"50\" passed_tutorial=\"false\" "
        "game_cursor=\"true\" inapp_bought=\"false\">\n"
        "\t\t<playeritems>\n"
        "\t\t\t<item name=\"life\" count=\"5\" />\n"
        "\t\t</playeritems>\n"
        "\t\t<health increment=\"false\" count=\"5\" countdown=\"0\" time_refill_heart=\"1800\" />\n"
        "\t\t<statistic>\n"
        "\t\t\t<param key=\"fail_level_in_row\" value=\"0\" />\n"
        "\t\t\t<param key=\"fail_level_in_row_max\" value=\"0\" />\n"
        "\t\t\t<param key=\"hint_use\" value=\"0\" />\n"
        "\t\t\t<param key=\"level_time_min\" value=\"9999\" />\n"
        "\t\t\t<param key=\"money\" value=\"0\" />\n"
        "\t\t\t<param key=\"money_max\" value=\"0\" />\n"
        "\t\t\t<param key=\"without_error_in_row\" value=\"0\" />\n"
        "\t\t\t<param key=\"without_error_in_row_max\" value=\"0\" />\n"
        "\t\t\t<param key=\"without_hint_in_row\" value=\"0\" />\n"
        "\t\t\t<param key=\"without_hint_in_row_max\" value=\"0\" />\n"
        "\t\t</statistic>\n"
        "\t</player>\n"
        "</Players>\n";
    EXPECT_EQ(manager.SaveDocument(), expected);

    // No current player: the attribute is still written, empty.
    manager.current = nullptr;
    EXPECT_NE(manager.SaveDocument().find("<Players current=\"\">"), std::string::npos);
}

// An empty item list still gets its element, while levels and packs are left out entirely until a
// player has progress in them.
TEST(PlayersXml, LevelsAndPacksWrittenOnlyWhenPresent) {
    KCPlayerManager manager;
    manager.AddPlayer(std::make_unique<gcPlayer>());
    std::string text = manager.SaveDocument();
    EXPECT_NE(text.find("<playeritems />"), std::string::npos);
    // The search text has no closing bracket, so it would find an empty element as well as one
    // with children.
    EXPECT_EQ(text.find("<levels"), std::string::npos);
    EXPECT_EQ(text.find("<packs"), std::string::npos);

    KCPropertyMap progress;
    progress.SetInt("stars", 2);
    At(manager, 0).SetLevelProgress("l1", progress);
    At(manager, 0).SetPackProgress("p1", progress);
    text = manager.SaveDocument();
    // The four tabs before "param" are part of the check: one each for player, levels, level and
    // param.
    EXPECT_NE(text.find("<level name=\"l1\">\n\t\t\t\t<param key=\"stars\" value=\"2\" />"), std::string::npos);
    EXPECT_NE(text.find("<pack name=\"p1\">"), std::string::npos);
}

// Sends one player per odd name through a real file and compares every one after loading. The last
// comparison shows that the form is stable: what was loaded writes the same text again.
TEST(PlayersXml, EveryFieldSurvivesSaveAndLoadWithOddNames) {
    KELTest::TempFolder folder;
    KCPlayerManager saved;
    // Load has to run first even though there is nothing to read, because Save refuses to write
    // for a manager that never tried to load.
    ASSERT_FALSE(saved.Load(folder.Text()));  // no file yet
    for (const std::wstring& name : KELTest::kOddNames) {
        ASSERT_TRUE(saved.AddPlayer(std::make_unique<gcPlayer>(KELTest::MakeRichPlayer(name, 1700000000))));
    }
    // Picks a player other than the first, so that loading has to change the selection a second
    // time and the delegate sees both changes.
    ASSERT_TRUE(saved.SelectPlayerByName(KELTest::kOddNames[5]));
    ASSERT_EQ(saved.Save(folder.Text()), "");

    KCPlayerManager loaded;
    RecordingDelegate delegate;
    // Set before Load, since the calls checked below are made while it runs.
    loaded.delegate = &delegate;
    ASSERT_TRUE(loaded.Load(folder.Text()));
    // An empty name is read as one made up ("player").
    ASSERT_EQ(KELTest::kOddNames[8], L"");
    // The file already holds the empty name, so only the copy in memory is renamed here. Without
    // this the list of names and the final text would differ from the loaded ones.
    At(saved, 8).name = L"player";
    ASSERT_EQ(loaded.GetPlayerNames(), saved.GetPlayerNames());
    for (std::size_t i = 0; i < saved.players.size(); ++i) {
        SCOPED_TRACE(i);
        KELTest::ExpectSamePlayer(At(saved, i), At(loaded, i));
    }
    ASSERT_NE(loaded.current, nullptr);
    EXPECT_EQ(loaded.current->name, KELTest::kOddNames[5]);
    // The first player is selected as it is read, then the saved current one.
    const std::vector<std::wstring> calls = {L"changed:" + KELTest::kOddNames[0], L"loaded",
                                             L"changed:" + KELTest::kOddNames[5]};
    EXPECT_EQ(delegate.calls, calls);
    // A second round writes the same bytes.
    EXPECT_EQ(loaded.SaveDocument(), saved.SaveDocument());
}

// Each case gives a document, the names expected in file order and the player who must end up
// current. When "current" is missing, empty or names nobody, the first player is taken.
TEST(PlayersXml, ReadingRules) {
    struct Case {
        const char* what;
        const char* xml;
        std::vector<std::wstring> names;
        std::wstring current;  // L"-" for none
    };
    const Case cases[] = {
        {"duplicate names are kept, the later renamed",
         "<Players><player name=\"a\" sound_volume=\"1\"/><player name=\"b\"/>"
         "<player name=\"a\" sound_volume=\"0.5\"/></Players>",
         {L"a", L"b", L"a 2"}, L"a"},
        {"current names nobody", "<Players current=\"zed\"><player name=\"a\"/><player name=\"b\"/></Players>",
         {L"a", L"b"}, L"a"},
        {"current picks a later player", "<Players current=\"b\"><player name=\"a\"/><player name=\"b\"/></Players>",
         {L"a", L"b"}, L"b"},
        {"any child names", "<Players current=\"\"><x name=\"a\"/><y name=\"b\"/></Players>", {L"a", L"b"}, L"a"},
        {"no players", "<Players current=\"a\"/>", {}, L"-"},
        {"names compare exactly", "<Players><player name=\"Ann\"/><player name=\"ann\"/><player name=\"Ann \"/>"
                                  "</Players>",
         {L"Ann", L"ann", L"Ann "}, L"Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KCPlayerManager manager;
        ASSERT_TRUE(manager.LoadDocument(c.xml));
        EXPECT_EQ(manager.GetPlayerNames(), c.names);
        // A marker is needed for "no player at all", because an empty expected name would read as
        // a player with an empty name.
        if (c.current == L"-") {
            EXPECT_EQ(manager.current, nullptr);
        } else {
            ASSERT_NE(manager.current, nullptr);
            EXPECT_EQ(manager.current->name, c.current);
        }
    }
    KCPlayerManager first;
    first.LoadDocument("<Players><player name=\"a\" sound_volume=\"1\"/><player name=\"a\" sound_volume=\"0.5\"/>"
                       "</Players>");
    // The volumes tell the two entries apart: the first "a" keeps 1 and the renamed one keeps its
    // own 0.5, so renaming neither swaps nor merges profiles.
    EXPECT_EQ(At(first, 0).sound_volume, 1.0f);
    EXPECT_EQ(At(first, 1).sound_volume, 0.5f);
    // Another root is not a list of profiles.
    KCPlayerManager other;
    EXPECT_FALSE(other.LoadDocument("<Root current=\"a\"><player name=\"a\"/></Root>"));
    EXPECT_TRUE(other.players.empty());
}

// An attribute that is absent overwrites the constructor's value with zero or false, while an
// absent "statistic" element leaves the initial statistics alone. A change to the constructor's
// defaults therefore does not reach players read from a file.
TEST(PlayersXml, MissingAttributesAndElementsReadAsZeroFalseEmpty) {
    KCPlayerManager manager;
    ASSERT_TRUE(manager.LoadDocument("<Players><player/></Players>"));
    const gcPlayer& p = At(manager, 0);
    EXPECT_EQ(p.name, L"player");     // a missing name is made one
    EXPECT_EQ(p.sound_volume, 0.0f);  // not the constructor's 50
    EXPECT_EQ(p.music_volume, 0.0f);
    EXPECT_FALSE(p.passed_tutorial);
    EXPECT_FALSE(p.game_cursor);  // not the constructor's true
    EXPECT_FALSE(p.inapp_bought);
    EXPECT_TRUE(p.items.empty());
    EXPECT_EQ(p.health.count, 0);
    EXPECT_EQ(p.health.period, 0);
    EXPECT_TRUE(p.health.refills.empty());
    // The statistics keep their initial values.
    EXPECT_EQ(p.statistic.Find("level_time_min")->asFloat, 9999.0f);
    EXPECT_EQ(p.statistic.entries.size(), 10u);
}

// One document gathers the loose input the reader accepts. Flags take "Yes" and "T" as true and
// "0" as false, and a volume that is not a number reads as 0.
TEST(PlayersXml, ItemsLevelsAndFlags) {
    KCPlayerManager manager;
    ASSERT_TRUE(manager.LoadDocument(
        "<Players><player name=\"p\" passed_tutorial=\"Yes\" game_cursor=\"0\" inapp_bought=\"T\""
        " sound_volume=\"33.25\" music_volume=\"junk\">"
        "<playeritems><junk name=\"before\" count=\"1\"/><item name=\"a\" count=\"1\"/>"
        "<other name=\"b\" count=\"-2\"/><item name=\"a\" count=\"9\"/><item count=\"4\"/>"
        "<item name=\"c\" count=\"0x10\"/><item name=\"d\"/></playeritems>"
        "<levels><level name=\"x\"><param key=\"k\" value=\"1\"/></level>"
        "<whatever name=\"x\"><param key=\"k\" value=\"2\"/></whatever>"
        "<level name=\"y\"><param key=\"done\" value=\"true\"/></level></levels>"
        "<packs><pack name=\"p1\"><param key=\"locked\" value=\"false\"/></pack></packs>"
        "<health count=\"2\"/>"
        "<statistic><param key=\"money\" value=\"77\"/><param key=\"extra\" value=\"x\"/></statistic>"
        "</player></Players>"));
    const gcPlayer& p = At(manager, 0);
    EXPECT_TRUE(p.passed_tutorial);
    EXPECT_FALSE(p.game_cursor);
    EXPECT_TRUE(p.inapp_bought);
    EXPECT_EQ(p.sound_volume, 1.0f);  // 33.25 is held to the volume range
    EXPECT_EQ(p.music_volume, 0.0f);
    // From the first "item" on every sibling counts; a later duplicate wins;
    // counts are decimal only.
    const std::map<std::string, std::int32_t> items = {{"a", 9}, {"b", -2}, {"", 4}, {"c", 0}, {"d", 0}};
    // "before" is skipped because it comes ahead of the first "item", while "b" counts although
    // its element is called "other". A missing name gives the empty key, "0x10" stops at the x and
    // gives 0, and a missing count is 0 too.
    EXPECT_EQ(p.items, items);
    EXPECT_EQ(p.GetItemCount("a"), 9);
    EXPECT_EQ(p.GetItemCount("missing"), 0);
    // A level name read twice keeps the first entry.
    EXPECT_EQ(p.levels.at("x").Find("k")->text, "1");
    EXPECT_EQ(p.levels.at("y").Find("done")->asInt, 1);
    EXPECT_EQ(p.packs.at("p1").Find("locked")->asInt, 0);
    EXPECT_EQ(p.statistic.Find("money")->asInt, 77);
    // A key that is not among the initial statistics is kept as a new entry with its text.
    EXPECT_EQ(p.statistic.Find("extra")->text, "x");
    EXPECT_EQ(p.health.count, 0);  // no item "life": the maximum is 0
}

// A value read from XML keeps its text, and the number views are worked out from it: "42.25" gives
// 42.25 as a float and 42, cut off, as an int.
TEST(PlayersXml, LevelTimeMinComesBackAsTextWithItsFloatView) {
    gcPlayer player = KELTest::MakeRichPlayer(L"t", 0);
    KCPlayerManager manager;
    manager.AddPlayer(std::make_unique<gcPlayer>(player));
    KCPlayerManager loaded;
    ASSERT_TRUE(loaded.LoadDocument(manager.SaveDocument()));
    const KCProperty* time = At(loaded, 0).statistic.Find("level_time_min");
    EXPECT_EQ(time->text, "42.25");
    // 42.25 has an exact binary form, so comparing for equality needs no tolerance.
    EXPECT_EQ(time->asFloat, 42.25f);
    EXPECT_EQ(time->asInt, 42);
}

}  // namespace
