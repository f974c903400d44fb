// Packs and the pack manager on pack folders written by the tests: which
// folders are packs, level names and the pairing of files with cells,
// progress restored from and saved to profiles, unlocking by stars, stars
// of an empty pack, level selection and the next level and pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/progress/KCPackManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/packs/PackFolders.h"

namespace {

using KELTest::kPackItem;

// Each test writes pack folders, loads them through the pack manager and looks at the resulting
// packs and levels. Load sorts the folders into categories by name, mounts them, reads each pack's
// two documents and pairs level files with cells. Progress from a player profile is then laid over
// the loaded state, changed by unlocking, and saved back. Lookups that find no level or pack
// mostly answer with the shared empty objects, so the tests compare against their addresses. Load
// must come first, and Unload undoes it.
class Packs : public KELTest::PackFolders {
protected:
    // Unloading takes the packs' folders out of the manager, so it runs while the test's manager
    // is still the installed one. The base class puts the previous one back afterwards.
    void TearDown() override {
        packs.Unload();
        PackFolders::TearDown();
    }
    // Gives "name#number" for each pack in the category's order, which checks sorting and
    // numbering in one comparison.
    std::vector<std::string> Names(int category) {
        std::vector<std::string> names;
        for (const KCPack& pack : packs.GetCategory(category)) {
            names.push_back(pack.Name() + "#" + pack.properties.Find("number")->text);
        }
        return names;
    }
    // A progress entry as the profile file would hold it.
    static KCPropertyMap Entry(const std::vector<std::pair<std::string, std::string>>& values) {
        // Every value goes in as text, as it would after reading a file; "41.5" and "1" are turned
        // into numbers and flags later.
        KCPropertyMap map;
        for (const auto& [key, value] : values) map.SetString(key, value);
        return map;
    }
    // The key must exist: the property found is used without a null check.
    static std::string Text(KCPagesItem* item, const char* key) { return item->GetProperty(key)->text; }

    KCPackManager packs;
};

TEST_F(Packs, FolderNamesChooseTheCategory) {
    // Written out of order on purpose. The prefixes "pack" and "tutorial" are matched with their
    // case, so Pack01, Tutorial02 and xpack belong to neither category.
    for (const char* name : {"tutorial_pack", "packs", "Pack01", "xpack", "pack01", "tutorial01", "Tutorial02"}) {
        WriteRegular(name, 1);
    }
    // The prefix fits, but a plain file is no pack.
    folder.Write("pack_file.xml", "<not a folder/>");
    ASSERT_TRUE(packs.Load(nullptr, kPackItem));
    // A second Load without an Unload between them is refused.
    EXPECT_FALSE(packs.Load(nullptr, kPackItem));
    // Names sort by character, so "pack01" comes before "packs" ('0' is below 's'). Numbers start
    // at 1 in each category.
    EXPECT_EQ(Names(KCPack::kRegular), (std::vector<std::string>{"pack01#1", "packs#2"}));
    EXPECT_EQ(Names(KCPack::kTutorial), (std::vector<std::string>{"tutorial01#1", "tutorial_pack#2"}));
    EXPECT_EQ(packs.FindPack("packs", KCPack::kRegular)->category, KCPack::kRegular);
    EXPECT_EQ(packs.FindPack("tutorial_pack", KCPack::kTutorial)->category, KCPack::kTutorial);
    EXPECT_EQ(packs.FindPack("Pack01", KCPack::kRegular), nullptr);
    EXPECT_EQ(packs.FindPack("tutorial01", KCPack::kRegular), nullptr);
    EXPECT_EQ(packs.GetPack("pack01", 7), nullptr);  // a new, empty category
    EXPECT_TRUE(packs.GetCategory(7).empty());
    // The pack's "main" folder is mounted under its own path, which is how its documents are
    // named.
    EXPECT_NE(manager.FindRepository("pack01/main"), nullptr);

    manager.FreeUnused();  // the documents read while loading
    ASSERT_TRUE(packs.Unload());
    // Nothing is loaded any more, so the second call reports false.
    EXPECT_FALSE(packs.Unload());
    EXPECT_TRUE(packs.GetCategory(KCPack::kRegular).empty());
    EXPECT_EQ(packs.current, nullptr);
    // Unload leaves no mount behind.
    EXPECT_TRUE(manager.repositories.empty());
}

TEST_F(Packs, LevelFilesNameTheCellsAtTheSamePlace) {
    // Only files named "level", a number and ".xml" are levels, in the order
    // of their names; notes and an editor's backups beside them shift nothing.
    WritePack("pack01",
              {"level02.xml", "level01.xml", "level02.xml~", "level03.xml.bak", "level04.dat.xml", "Level05.xml",
               "level.xml", "level6a.xml", "notes.txt", "intro"},
              2, {{"background", "pack01/image bg.png"}, {"name", "renamed"}});
    folder.Write("pack01/tutorial/level02/step01.xml", "<step/>");
    // A surplus file is allowed: the cells decide how many levels a pack has. The opposite case,
    // more cells than files, is a fatal error.
    WritePack("pack02", {"level01.xml", "level02.xml", "level03.xml"}, 2);  // three files, two cells
    WritePack("tutorial01", {"level01.xml"}, 1);
    ASSERT_TRUE(packs.Load(nullptr, kPackItem));

    KCPack* pack = packs.FindPack("pack01", KCPack::kRegular);
    // Of the ten names only level01.xml and level02.xml qualify. The others fail on a capital
    // letter, a missing number, extra characters after it or a different ending.
    ASSERT_EQ(pack->LevelCount(), 2u);
    const struct {
        std::size_t cell;
        const char* name;
        const char* path;
        const char* number;
        // Only level02 has a folder under "tutorial", so only its level gets a tutorial folder.
        const char* tutorial;
    } cases[] = {
        {0, "pack01.level01", "pack01 level01.xml", "1", ""},
        {1, "pack01.level02", "pack01 level02.xml", "2", "pack01/tutorial/level02"},
    };
    for (const auto& row : cases) {
        KCLevel* level = pack->LevelAt(row.cell);
        EXPECT_EQ(Text(level, "name"), row.name);
        EXPECT_EQ(Text(level, "path"), row.path);
        EXPECT_EQ(Text(level, "number"), row.number);
        EXPECT_FALSE(level->IsOpen()) << "regular levels start closed";
        EXPECT_EQ(level->tutorialFolder, row.tutorial);
    }
    // Other keys of the item document are kept; the name is always the folder's.
    EXPECT_EQ(Text(pack, "background"), "pack01/image bg.png");
    EXPECT_EQ(Text(pack, "name"), "pack01") << "the document does not rename the pack";
    EXPECT_EQ(pack->FindLevel("pack01.level02"), pack->LevelAt(1));
    // An unknown level is the shared empty level, never null. The full name is needed here:
    // "level02" alone is not found, though GetProperty below accepts it.
    EXPECT_EQ(pack->FindLevel("pack01.notes"), &g_EmptyLevel);
    EXPECT_EQ(pack->FindLevel("level02"), &g_EmptyLevel);
    // "<level>.<key>": a level's key, by its whole name or by its base.
    EXPECT_EQ(pack->GetProperty("pack01.level02.path")->text, "pack01 level02.xml");
    EXPECT_EQ(pack->GetProperty("level01.number")->text, "1");
    // Unlike FindLevel, GetProperty answers null, both for an unknown level and for an unknown
    // key.
    EXPECT_EQ(pack->GetProperty("level99.number"), nullptr);
    EXPECT_EQ(pack->GetProperty("level01.nothing"), nullptr);

    KCPack* three = packs.FindPack("pack02", KCPack::kRegular);
    ASSERT_EQ(three->LevelCount(), 2u);
    EXPECT_EQ(Text(three->LevelAt(1), "name"), "pack02.level02");
    // level03.xml had no cell left, so no level was made for it.
    EXPECT_EQ(three->FindLevel("pack02.level03"), &g_EmptyLevel);
    // Tutorial levels start open, regular ones closed.
    EXPECT_TRUE(packs.FindPack("tutorial01", KCPack::kTutorial)->GetFirstLevel()->IsOpen());

    // A level's file is read through its path.
    pugi::xml_document* file = manager.AcquireXml(Text(pack->LevelAt(1), "path").c_str());
    ASSERT_NE(file, nullptr);
    manager.ReleaseXml(file);
    manager.FreeUnused();
}

// A level file missing among those the cells need, or a step missing among
// a lesson's, would shift every later one into its place: the pack is the
// fatal load error naming the missing file.
TEST_F(Packs, AMissingLevelOrStepFileIsTheFatalLoadErrorNamingIt) {
    // In this style the child process starts the test program again and runs this test up to the
    // death statement, instead of continuing from a fork. The setting lasts for this test only.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With level02 and level03 for three cells, pairing by position alone would put level02 into
    // the first cell. The numbers must therefore run on from 1 without a gap; steps follow the
    // same rule.
    const struct {
        const char* what;
        std::vector<std::string> levels;
        int cells;
        const char* step;  // one step file of level01's lesson; null: none
        const char* named;
    } cases[] = {
        {"the first level", {"level02.xml", "level03.xml"}, 3, nullptr, "\"pack01/level01.xml\""},
        {"a level among others", {"level01.xml", "level03.xml"}, 3, nullptr, "\"pack01/level02.xml\""},
        {"the last level", {"level01.xml", "level02.xml"}, 3, nullptr, "\"pack01/level03.xml\""},
        {"the first step", {"level01.xml"}, 1, "step02.xml", "\"pack01/tutorial/level01/step01.xml\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in the child, which writes the pack itself. Should Load return, the
        // child leaves with code 3, which cannot be mistaken for the expected 255.
        EXPECT_EXIT(
            {
                WritePack("pack01", c.levels, c.cells);
                if (c.step != nullptr) folder.Write(std::string("pack01/tutorial/level01/") + c.step, "<step/>");
                packs.Load(nullptr, kPackItem);
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(255), c.named);
    }
}

TEST_F(Packs, MissingDocumentsAreTheFatalLoadError) {
    WriteCells("pack01", 1);
    // Load runs in a child process, so the manager here stays unloaded and can be tried again
    // below.
    EXPECT_EXIT(packs.Load(nullptr, kPackItem), ::testing::ExitedWithCode(255), "\"pack01/main/pack.xml\"");
    WriteItem("pack01", {});
    // Now the item document exists and the cells are gone, so the error has to name the other
    // file.
    std::filesystem::remove(folder.Path("pack01/main/pages.xml"));
    EXPECT_EXIT(packs.Load(nullptr, kPackItem), ::testing::ExitedWithCode(255), "\"pack01/main/pages.xml\"");
}

TEST_F(Packs, ProgressOfProfilesWithAndWithoutEntries) {
    WriteRegular("pack01", 3);
    // The lock comes from the document. It is the state the pack returns to whenever a profile
    // says nothing about it.
    WriteRegular("pack02", 2, {{"is_lock", "true"}, {"condition_to_pass", "4"}});
    WritePack("tutorial01", {"level01.xml", "level02.xml"}, 2);
    ASSERT_TRUE(packs.Load(nullptr, kPackItem));
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    KCPack* second = packs.FindPack("pack02", KCPack::kRegular);
    KCPack* tutorial = packs.FindPack("tutorial01", KCPack::kTutorial);

    gcPlayer fresh;  // no entries at all
    gcPlayer saved;
    saved.SetPackProgress("pack02", Entry({{"is_lock", "false"}}));
    saved.SetLevelProgress("pack01.level01", Entry({{"is_open", "1"}, {"stars", "3"}, {"score", "120"}, {"time", "41.5"}}));
    // Keys missing from an entry take the level's defaults, such as time 9999, and not what was
    // there before.
    saved.SetLevelProgress("pack01.level02", Entry({{"is_open", "1"}}));  // the other keys missing
    // Tutorial levels are open by default, but a stored "0" wins over that.
    saved.SetLevelProgress("tutorial01.level02", Entry({{"is_open", "0"}, {"stars", "2"}}));
    gcPlayer partial;  // a pack entry without "is_lock"
    partial.SetPackProgress("pack02", Entry({{"is_open", "1"}}));

    struct Expected {
        const char* level;
        bool open;
        unsigned stars;
        unsigned score;
        float time;
    };
    // Looks a level up in the regular pack first and then in the tutorial. The ASSERT leaves only
    // this lambda.
    auto check = [&](const char* who, const std::vector<Expected>& levels) {
        for (const Expected& row : levels) {
            KCLevel* level = first->FindLevel(row.level);
            if (level == &g_EmptyLevel) level = tutorial->FindLevel(row.level);
            ASSERT_NE(level, &g_EmptyLevel) << row.level;
            EXPECT_EQ(level->IsOpen(), row.open) << who << " " << row.level;
            EXPECT_EQ(level->Stars(), row.stars) << who << " " << row.level;
            EXPECT_EQ(level->GetProperty("score")->asUnsigned, row.score) << who << " " << row.level;
            EXPECT_FLOAT_EQ(level->GetProperty("time")->asFloat, row.time) << who << " " << row.level;
        }
    };

    // Switching back and forth: nothing of one profile stays for the next.
    for (int round = 0; round < 2; ++round) {
        packs.RestoreProgress(&saved);
        check("saved", {{"pack01.level01", true, 3, 120, 41.5f},
                        {"pack01.level02", true, 0, 0, 9999.0f},
                        {"pack01.level03", false, 0, 0, 9999.0f},
                        {"tutorial01.level01", true, 0, 0, 9999.0f},
                        {"tutorial01.level02", false, 2, 0, 9999.0f}});
        // This profile has no entry for pack01 itself; the pack counts as open because of its
        // levels' entries.
        EXPECT_TRUE(first->IsOpen());
        EXPECT_FALSE(second->IsLocked());
        // Unlocked and open are separate states: pack02 lost its lock, but none of its levels is
        // open.
        EXPECT_FALSE(second->IsOpen());
        EXPECT_TRUE(tutorial->IsOpen());

        packs.RestoreProgress(&fresh);
        check("fresh", {{"pack01.level01", false, 0, 0, 9999.0f},
                        {"pack01.level02", false, 0, 0, 9999.0f},
                        {"tutorial01.level01", true, 0, 0, 9999.0f},
                        {"tutorial01.level02", true, 0, 0, 9999.0f}});
        EXPECT_FALSE(first->IsOpen());
        EXPECT_TRUE(second->IsLocked()) << "the document's lock, not the previous profile's";
        EXPECT_TRUE(tutorial->IsOpen());
    }
    // The pack has an entry, but without "is_lock" the document's value applies.
    packs.RestoreProgress(&partial);
    EXPECT_TRUE(second->IsLocked());
    // No profile at all acts like one without entries.
    packs.RestoreProgress(nullptr);
    EXPECT_TRUE(second->IsLocked());
    EXPECT_FALSE(first->IsOpen());
}

TEST_F(Packs, SavedProgressRestoresTheSame) {
    WriteRegular("pack01", 2);
    WritePack("pack02", {"level01.xml"}, 1, {{"is_lock", "1"}});
    ASSERT_TRUE(packs.Load(nullptr, kPackItem));
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    KCPack* second = packs.FindPack("pack02", KCPack::kRegular);
    // Sets values that all differ from the defaults, so a lost one shows up after the round trip.
    first->LevelAt(0)->properties.SetBool("is_open", true);
    first->LevelAt(0)->properties.SetUnsigned("stars", 2);
    first->LevelAt(0)->properties.SetUnsigned("score", 77);
    first->LevelAt(0)->properties.SetFloat("time", 63.25f);
    second->properties.SetBool("is_lock", false);

    gcPlayer player;
    packs.SaveProgress(&player);
    // A null profile is ignored.
    packs.SaveProgress(nullptr);
    // Two levels in pack01 and one in pack02.
    EXPECT_EQ(player.levels.size(), 3u) << "one entry per level";
    EXPECT_EQ(player.levels.count("empty"), 0u);
    EXPECT_EQ(player.packs.size(), 2u);

    // Through the profile file's element form.
    pugi::xml_document doc;
    player.Save(doc.append_child("player"));
    gcPlayer reread;
    reread.Load(doc.child("player"));
    gcPlayer other;
    // Restoring an empty profile wipes the live state first. Without this step the checks below
    // would pass on the old values even if nothing had been read back.
    packs.RestoreProgress(&other);
    EXPECT_TRUE(second->IsLocked());
    packs.RestoreProgress(&reread);
    EXPECT_TRUE(first->LevelAt(0)->IsOpen());
    EXPECT_EQ(first->LevelAt(0)->Stars(), 2u);
    EXPECT_EQ(first->LevelAt(0)->GetProperty("score")->asUnsigned, 77u);
    EXPECT_FLOAT_EQ(first->LevelAt(0)->GetProperty("time")->asFloat, 63.25f);
    EXPECT_FALSE(first->LevelAt(1)->IsOpen());
    // The saved false overrides the document's lock of "1".
    EXPECT_FALSE(second->IsLocked());
}

TEST_F(Packs, UnlockByStarsAndStarCounts) {
    WriteRegular("pack01", 3);
    WriteRegular("pack02", 2, {{"condition_to_pass", "5"}});
    // No files and no cells: a pack without levels.
    WritePack("pack03", {}, 0, {{"condition_to_pass", "1"}});
    WritePack("tutorial01", {"level01.xml"}, 1);
    ASSERT_TRUE(packs.Load(nullptr, kPackItem));
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    KCPack* empty = packs.FindPack("pack03", KCPack::kRegular);

    // The condition is 5 stars and is met from exactly 5 on.
    for (const auto& [value, unlocks] : std::vector<std::pair<unsigned, bool>>{{4, false}, {5, true}, {6, true}}) {
        // Resets the pack, since an unlock from the previous round would otherwise still be there.
        packs.RestoreProgress(nullptr);
        KCPack* second = packs.FindPack("pack02", KCPack::kRegular);
        EXPECT_EQ(second->Unlock(value), unlocks) << value;
        EXPECT_EQ(second->IsOpen(), unlocks) << value;
        // Unlocking opens the pack and its first level; the second one stays closed.
        EXPECT_EQ(second->GetFirstLevel()->IsOpen(), unlocks) << value;
        EXPECT_FALSE(second->LevelAt(1)->IsOpen()) << value;
    }
    // There is no first level to open here. The pack itself opens, and the shared empty level must
    // stay untouched, as every failed lookup returns it.
    EXPECT_TRUE(empty->Unlock(1));
    EXPECT_TRUE(empty->IsOpen());
    EXPECT_FALSE(g_EmptyLevel.IsOpen()) << "the empty level is never changed";

    // Stars: an empty pack has none and a starred fraction of 0.
    EXPECT_EQ(empty->GetTotalStars(), 0u);
    // With no levels the fraction is a plain 0, not a division by zero.
    EXPECT_FLOAT_EQ(empty->GetStarredFraction(), 0.0f);
    // Total 3 + 0 + 1 = 4; two of three levels have a star, so the fraction is 2 / 3; one level
    // has all three.
    const unsigned stars[] = {3, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) first->LevelAt(i)->properties.SetUnsigned("stars", stars[i]);
    // Would make the manager's total 7 if tutorial packs were counted.
    packs.FindPack("tutorial01", KCPack::kTutorial)->GetFirstLevel()->properties.SetUnsigned("stars", 3);
    EXPECT_EQ(first->GetTotalStars(), 4u);
    EXPECT_FLOAT_EQ(first->GetStarredFraction(), 2.0f / 3.0f);
    EXPECT_EQ(first->CountThreeStarLevels(), 1u);
    EXPECT_EQ(packs.GetTotalStars(), 4u) << "tutorial packs do not count";
    EXPECT_EQ(packs.CountThreeStarLevels(), 1u);
}

TEST_F(Packs, SelectLevelAndTheNextLevelAndPack) {
    WriteRegular("pack01", 2);
    WriteRegular("pack02", 1);
    WritePack("tutorial01", {"level01.xml"}, 1);
    ASSERT_TRUE(packs.Load(nullptr, kPackItem));
    EXPECT_FALSE(packs.HasNextPack()) << "no current pack";
    // No next pack is the shared empty pack, not null.
    EXPECT_EQ(packs.NextPack(), &g_EmptyPack);

    // The part before the dot finds the pack, in either category, and makes it current; the whole
    // name then picks its current level.
    EXPECT_TRUE(packs.SelectLevel("tutorial01.level01"));
    EXPECT_EQ(packs.current, packs.FindPack("tutorial01", KCPack::kTutorial));
    EXPECT_EQ(packs.current->currentLevel, packs.current->GetFirstLevel());
    // Regular packs are loaded, but the next pack is looked for within the current one's category.
    EXPECT_FALSE(packs.HasNextPack());
    EXPECT_EQ(packs.current->GetNextLevel(), &g_EmptyLevel) << "past the last level";

    EXPECT_TRUE(packs.SelectLevel("pack01.level01"));
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    EXPECT_EQ(packs.current, first);
    EXPECT_EQ(first->GetNextLevel(), first->LevelAt(1));
    ASSERT_TRUE(packs.HasNextPack());
    EXPECT_EQ(packs.NextPack(), packs.FindPack("pack02", KCPack::kRegular));

    // The result tells whether the pack was found, not the level. The pack becomes current with
    // the empty level selected, and from there no next level exists.
    EXPECT_TRUE(packs.SelectLevel("pack01.level99"));  // a known pack, an unknown level
    EXPECT_EQ(packs.current, first);
    EXPECT_EQ(first->currentLevel, &g_EmptyLevel);
    EXPECT_EQ(first->GetNextLevel(), &g_EmptyLevel);

    EXPECT_FALSE(packs.SelectLevel("pack09.level01"));  // an unknown pack changes nothing
    EXPECT_FALSE(packs.SelectLevel(""));
    EXPECT_EQ(packs.current, first);
    // The failed calls left both the pack and its selection alone.
    EXPECT_EQ(first->currentLevel, &g_EmptyLevel);

    EXPECT_TRUE(packs.SelectLevel("pack02.level01"));
    EXPECT_FALSE(packs.HasNextPack());
    EXPECT_EQ(packs.NextPack(), &g_EmptyPack);

    // A copied pack keeps its own current level.
    const KCPack copy(*packs.current);
    EXPECT_EQ(copy.currentLevel, copy.GetFirstLevel());
    EXPECT_NE(copy.currentLevel, packs.current->currentLevel);
}

}  // namespace
