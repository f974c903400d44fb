// Where the game looks for its data set: beside its executable first, then
// in the current directory, and which folders it names when neither has one.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/gcDataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(DataFolder, TheExecutablesFolderComesFirstThenTheCurrentDirectory) {
    KELTest::TempFolder withData;
    KELTest::TempFolder otherData;
    KELTest::TempFolder empty;
    for (const KELTest::TempFolder* folder : {&withData, &otherData, &empty}) {
        std::filesystem::create_directories(folder->Path() / "Resources");
    }
    withData.Write("Resources/game.xml", "<game/>");
    otherData.Write("Resources/game.xml", "<game/>");
    empty.Write("Resources/other.xml", "<other/>");  // a Resources folder without the game's file
    const std::string data = withData.Path().string();
    const std::string other = otherData.Path().string();
    const std::string none = empty.Path().string();
    struct Case {
        std::string executable, current, found;
        std::vector<std::string> looked;
    };
    const Case cases[] = {
        {data, none, data, {data}},          // the build tree's game started from anywhere
        {data, other, data, {data}},         // beside the executable wins
        {none, data, data, {none, data}},    // the installed game, started in its data folder
        {"", data, data, {data}},            // the system does not tell the executable
        {none, none, "", {none}},            // the same folder is looked in once
        {none, "", "", {none}},
        {"", "", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> looked;
        EXPECT_EQ(gcDataFolder::Find(c.executable, c.current, &looked), c.found) << c.executable << " | " << c.current;
        EXPECT_EQ(looked, c.looked) << c.executable << " | " << c.current;
    }
}

TEST(DataFolder, TheExecutablesFolderIsTheTestsOwn) {
    const std::string folder = gcDataFolder::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/test_app"));
}

}  // namespace
