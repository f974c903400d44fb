// A damaged level file of the data set met in play (emptied, cut short,
// random bytes): the game shows the load error naming the file, once, and
// ends with status 255 while the sound thread and the audio library's mixer
// are running; never an abort or a failed assertion. A file the data set
// names that was removed is refused at start-up the same way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/app/gcGame.h"
#include "tests/support/GameWalk.h"

namespace {

namespace fs = std::filesystem;

class DamagedLevelDeathTest : public KELTest::GameWalk {};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST_F(DamagedLevelDeathTest, TheLoadErrorNamesTheFileOnceAndEndsWithStatus255) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* damage;
        std::string (*cut)(const std::string& bytes);
    } cases[] = {
        {"emptied", [](const std::string&) { return std::string(); }},
        {"cut short", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"random bytes",
         [](const std::string& bytes) {
             std::string noise(bytes.size(), '\0');
             unsigned state = 12345u;
             for (char& c : noise) {
                 state = state * 1103515245u + 12345u;
                 c = static_cast<char>(state >> 16);
             }
             return noise;
         }},
    };
    const std::string message = "cannot load \"pack01/level01.xml\"";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        EXPECT_EXIT(
            {
                UseGameCopy([&](const std::string& resources) {
                    const std::string level = resources + "pack01/level01.xml";
                    if (!fs::exists(level)) std::_Exit(3);
                    WriteFile(level, c.cut(ReadFile(level)));
                });
                if (!Start() || !RunUntilGamePhase()) std::_Exit(4);
                if (Game()->CreatePlayer(L"Ann") == nullptr) std::_Exit(5);
                Game()->StartLevel("pack01.level01");
                Run(2.0f);
                std::_Exit(6);  // the level was played
            },
            testing::ExitedWithCode(255),
            testing::AllOf(testing::HasSubstr(message),
                           testing::Truly([&](const std::string& err) { return Count(err, message) == 1; })));
    }
}

// Files of the shipped data set removed before the start: whatever names
// them (a pack's cells, a lesson's steps, the gameplay list), the game
// refuses to start, naming the file's path, instead of shifting what it
// shows (the first cell starting level 02, a lesson starting at its second
// step) or naming a key.
TEST_F(DamagedLevelDeathTest, AFileTheDataSetNamesRemovedIsRefusedAtStartUpNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* removed;
        const char* named;
    } cases[] = {
        {"pack01/level01.xml", "pack01/level01.xml"},
        {"pack01/level02.xml", "pack01/level02.xml"},
        {"pack05/level12.xml", "pack05/level12.xml"},  // the last: nothing shifts, a cell is left empty
        {"tutorial01/level01.xml", "tutorial01/level01.xml"},
        {"tutorial01/tutorial/level01/step01.xml", "tutorial01/tutorial/level01/step01.xml"},
        {"tutorial01/tutorial/level03/step02.xml", "tutorial01/tutorial/level03/step02.xml"},
        {"data/share/gameplay/effects.xml", "data/share/gameplay/effects.xml"},
        {"data/share/main/other/trophies.xml", "data/share/main/other/trophies.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        const std::string message = std::string("Kelvane: cannot load \"") + c.named + "\"";
        EXPECT_EXIT(
            {
                UseGameCopy([&](const std::string& resources) {
                    if (!fs::remove(resources + c.removed)) std::_Exit(3);
                });
                if (Start()) RunUntilGamePhase();
                std::_Exit(4);  // the game started
            },
            testing::ExitedWithCode(255),
            testing::AllOf(testing::HasSubstr(message),
                           testing::Truly([&](const std::string& err) { return Count(err, message) == 1; })));
    }
}

}  // namespace
