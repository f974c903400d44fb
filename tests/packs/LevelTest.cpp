// Levels: the defaults that replace an element's "property" values, and the
// tutorial step folders a level mounts only when they hold files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/progress/KCLevel.h"
#include "tests/packs/PackFolders.h"

namespace {

// A level is built from its XML element and an id, then a fixed set of progress and identity
// properties is reset over whatever the element said. The second half covers tutorial folders:
// LoadTutorial lists the step files as resource names and mounts the folder if there are some, and
// Unload removes that mount again. Steps can be read through the manager only between those two
// calls.
TEST(Level, DefaultsOverrideTheElementsProperties) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<level size=\"96 80\"><property>"
        "<item key=\"stars\" value=\"2\"/><item key=\"name\" value=\"pack09.level01\"/>"
        "<item key=\"is_open\" value=\"true\"/><item key=\"time\" value=\"12\"/>"
        "<item key=\"gui_number\" value=\"7\"/></property></level>"));
    // The size comes from the element's attribute, the id from the second argument.
    const KCLevel level(doc.document_element(), 4);
    EXPECT_EQ(level.id, 4);
    EXPECT_EQ(level.width, 96);
    EXPECT_EQ(level.height, 80);
    // Each of these keys except gui_number is forced to its default, even where the element gave a
    // value: stars 2 becomes 0 and time 12 becomes 9999.
    const struct {
        const char* key;
        const char* text;
    } expected[] = {
        {"name", "empty"}, {"path", ""},     {"is_open", "0"},    {"score", "0"}, {"stars", "0"},
        {"number", "0"},   {"time", "9999"}, {"play_count", "0"}, {"gui_number", "7"},  // other keys stay
    };
    for (const auto& row : expected) {
        const KCProperty* p = level.properties.Find(row.key);
        ASSERT_NE(p, nullptr) << row.key;
        EXPECT_EQ(p->text, row.text) << row.key;
    }
    EXPECT_EQ(g_EmptyLevel.id, -1);
    EXPECT_EQ(g_EmptyLevel.Name(), "empty");
    EXPECT_FLOAT_EQ(g_EmptyLevel.properties.Find("time")->asFloat, 9999.0f);
}

class LevelTutorial : public KELTest::PackFolders {};

TEST_F(LevelTutorial, MountedOnlyWhenTheFolderHoldsFilesInSortedOrder) {
    folder.Write("p/tutorial/full/step_b.xml", "<step/>");
    folder.Write("p/tutorial/full/Step_A.xml", "<step/>");
    folder.Write("p/tutorial/full/step_c.xml", "<step/>");
    folder.Write("p/tutorial/full/deeper/x.xml", "<step/>");  // a sub-folder's file is no step
    std::filesystem::create_directories(folder.Path("p/tutorial/empty"));
    folder.Write("p/tutorial/foldersonly/sub/x.xml", "<step/>");
    const struct {
        const char* folder;
        std::vector<std::string> steps;
        bool mounted;
    } cases[] = {
        {"p/tutorial/missing", {}, false},
        {"p/tutorial/empty", {}, false},
        {"p/tutorial/foldersonly", {}, false},
        {"p/tutorial/full",
         {"p/tutorial/full Step_A.xml", "p/tutorial/full step_b.xml", "p/tutorial/full step_c.xml"},
         true},
    };
    for (const auto& row : cases) {
        // A fresh level for each row, so no steps or folder name carry over.
        KCLevel level;
        level.LoadTutorial(row.folder);
        EXPECT_EQ(std::vector<std::string>(level.tutorialSteps.begin(), level.tutorialSteps.end()), row.steps)
            << row.folder;
        // The folder name is stored only after a successful mount, so an empty text means the
        // level has no tutorial.
        EXPECT_EQ(level.tutorialFolder, row.mounted ? row.folder : "") << row.folder;
        EXPECT_EQ(manager.FindRepository(row.folder) != nullptr, row.mounted) << row.folder;
        // Counted after loading: Unload must remove exactly one repository if the folder was
        // mounted, and none otherwise.
        const std::size_t repositories = manager.repositories.size();
        level.Unload();
        EXPECT_EQ(manager.FindRepository(row.folder), nullptr) << row.folder;
        EXPECT_EQ(manager.repositories.size(), repositories - (row.mounted ? 1 : 0)) << row.folder;
        EXPECT_EQ(level.tutorialFolder, row.mounted ? row.folder : "") << "the text stays";
    }
    // A step is read through its resource name while mounted.
    KCLevel level;
    level.LoadTutorial("p/tutorial/full");
    // A step's name is the folder, a space and the file, which the manager resolves while the
    // folder is mounted.
    pugi::xml_document* step = manager.AcquireXml(level.tutorialSteps.front().c_str());
    ASSERT_NE(step, nullptr);
    // The document is given back and collected before its folder is unmounted.
    manager.ReleaseXml(step);
    manager.FreeUnused();
    level.Unload();
}

}  // namespace
