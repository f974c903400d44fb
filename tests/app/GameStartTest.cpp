// The whole start-up and shutdown on the headless layer: the built data set,
// then fixture variants that fail in each way the start can fail.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KelAtomicFile.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundGroup.h"
#include "engine/sound/KCSoundStream.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/app/gcLoaderScreen.h"
#include "tests/app/AppFixture.h"

namespace fs = std::filesystem;

namespace {

using KELTest::AppData;
using KELTest::AppFixture;
using KELTest::ResourcesFolder;
using KELTest::WriteAppData;

KEL::KCHeadlessWindow* Window() { return KEL::KCHeadlessWindow::Current(); }

KCSoundGroup* Group(const char* name) {
    gcContext* context = gcConfig::Instance()->context;
    return context != nullptr ? context->sounds.FindGroup(name) : nullptr;
}

// Runs from the built game folder, as the player's launcher does.
class BuiltDataSet : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
};

TEST_F(BuiltDataSet, StartsToTheGamePhaseWithTitleAndMusicAndSavesOnClose) {
    ASSERT_TRUE(Start());
    // Focus changes while loading neither save nor mute.
    ASSERT_TRUE(RunUntil([this] { return steps >= 5; }, 1.0f));
    ASSERT_EQ(KEL::g_AppPhase, 0);
    // The window bears the game's name from its first frames, splashes and
    // loading included.
    EXPECT_EQ(Window()->Title(), "Picture Logic");
    gcApp::OnFocusLost(nullptr);
    EXPECT_FALSE(fs::exists(userFolder + "game.xml"));

    ASSERT_TRUE(RunUntilGamePhase()) << "the game phase never began";
    // One splash of half a second: the game cannot start before it is gone.
    EXPECT_GE(seconds, 0.45f);
    EXPECT_EQ(Window()->Title(), "Picture Logic");
    EXPECT_EQ(Window()->MessageBoxes().size(), 0u);
    KCSoundGroup* music = Group("music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->playing && music->current != music->sounds.end() &&
                music->current->second->stream != nullptr);
    // The music loops stream through two small buffers; the short effects
    // are decoded whole once.
    for (const auto& [name, sound] : music->sounds) {
        ASSERT_NE(sound->stream, nullptr) << name;
        EXPECT_FALSE(sound->stream->IsWholeFile()) << name;
    }
    for (const auto& [name, sound] : Group("sounds")->sounds) {
        ASSERT_NE(sound->stream, nullptr) << name;
        EXPECT_TRUE(sound->stream->IsWholeFile()) << name;
    }

    gcApp::OnFocusLost(nullptr);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_TRUE(fs::exists(userFolder + "game.xml"));
    fs::remove(userFolder + "game.xml");
    gcApp::OnFocusGained(nullptr);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);  // no current player: 0.8

    const int result = Finish();
    EXPECT_EQ(result, KEL::kExitNormal);
    EXPECT_EQ(KEL::ToProcessStatus(result), 0);
    EXPECT_TRUE(fs::exists(userFolder + "players.xml"));
    EXPECT_TRUE(fs::exists(userFolder + "game.xml"));
}

TEST_F(BuiltDataSet, TheWindowShowsTheGamesIconInEverySizeFromTheStart) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([this] { return steps >= 1; }, 1.0f));
    // Set while the loading screen shows, so the task bar has it at once.
    ASSERT_EQ(KEL::g_AppPhase, 0);
    const std::vector<KEL::KS_WINDOW_ICON>& icons = Window()->Icons();
    std::vector<int> sizes;
    for (const KEL::KS_WINDOW_ICON& icon : icons) {
        sizes.push_back(icon.size);
        ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(icon.size) * icon.size * 4) << icon.size;
        // A picture, not an empty square: its middle is opaque and its
        // corners (rounded) clear.
        const std::size_t middle = (static_cast<std::size_t>(icon.size / 2) * icon.size + icon.size / 2) * 4;
        EXPECT_EQ(icon.rgba[middle + 3], 255) << icon.size;
        EXPECT_EQ(icon.rgba[3], 0) << icon.size;
    }
    EXPECT_EQ(sizes, (std::vector<int>{48, 128, 256}));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// The first window texts of the game phase: the title (with its greeting
// bar) opens, and no transition window before it.
void ExpectTitleWithoutTransition(const std::vector<std::string>& seen) {
    const auto title = std::find(seen.begin(), seen.end(), "open.Title");
    ASSERT_NE(title, seen.end());
    EXPECT_TRUE(std::find(seen.begin(), title, "open.Fade_Transition") == title) << "a transition opened first";
}

// The first filled cell of the running level (reading order).
gcElement* FirstFilledCell(gcGame* game) {
    const gcProcess& process = game->gameplay.process;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 30; ++column) {
            gcElement* cell = process.GetCell(column, row);
            if (cell != nullptr && cell->IsFilled()) return cell;
        }
    }
    return nullptr;
}

TEST_F(BuiltDataSet, TheTitleOpensWithItsOwnFadeAndOnlyMouseButtonsReachTheLevel) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    // The loading screen names no transition window: the first screen opens
    // as the loading screen ends, with its own show effect, and no fade to
    // black and back runs before it.
    std::vector<std::string> seen = TakeEvents();
    ExpectTitleWithoutTransition(seen);
    ASSERT_TRUE(Run(1.0f));
    seen = TakeEvents();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "open.Fade_Transition"), seen.end());
    gcContext* context = gcConfig::Instance()->context;
    // The shipped data set has the title screen: a data set without it fails here.
    ASSERT_NE(context->windows.FindWindow("Title"), nullptr);
    EXPECT_TRUE(IsOpen("Title"));

    gcGame* game = Game();
    ASSERT_NE(game->CreatePlayer(L"Ann"), nullptr);
    ASSERT_TRUE(StartLevel("pack01.level01"));
    gcElement* cell = FirstFilledCell(game);
    ASSERT_NE(cell, nullptr);
    const int column = cell->column;
    const int row = cell->row;

    // A key over the cell reaches the windows only.
    MoveTo(cell->transform.position.x, cell->transform.position.y);
    Key('A');
    Key(' ');
    ASSERT_TRUE(Run(0.5f));
    EXPECT_FALSE(cell->opened);
    // While a purchase is busy a click reaches neither the windows nor the level.
    game->busy = true;
    ASSERT_TRUE(Drag(column, row, column, row, 1));
    ASSERT_TRUE(Run(0.5f));
    EXPECT_FALSE(cell->opened);
    game->busy = false;
    // The left button fills it.
    ASSERT_TRUE(Drag(column, row, column, row, 1));
    ASSERT_TRUE(Run(0.5f));
    EXPECT_TRUE(cell->opened);
    EXPECT_TRUE(cell->correct);

    // Losing the focus pauses the running level, opens its menu, saves and
    // mutes.
    gcApp::OnFocusLost(nullptr);
    EXPECT_TRUE(game->gameplay.paused);
    ASSERT_NE(context->windows.FindWindow("GP_Menu"), nullptr);
    EXPECT_NE(context->windows.FindOpenWindow("GP_Menu"), nullptr);
    EXPECT_TRUE(fs::exists(userFolder + "players.xml"));
    // A paused level is not paused again, only saved.
    fs::remove(userFolder + "players.xml");
    gcApp::OnFocusLost(nullptr);
    EXPECT_TRUE(fs::exists(userFolder + "players.xml"));
    gcApp::OnFocusGained(nullptr);

    EXPECT_EQ(Finish(), KEL::kExitNormal);
    std::string saved;
    ASSERT_EQ(KEL::ReadWholeFile(userFolder + "players.xml", saved), KEL::KReadFileResult::Ok);
    EXPECT_NE(saved.find("Ann"), std::string::npos);
}

TEST_F(BuiltDataSet, AClickPassesTheOnlySplashAndTheTitleFollowsTheLoading) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Step());  // the first frame: the splash covers the screen
    gcLoaderScreen* screen = static_cast<gcLoaderScreen*>(KEL::g_LoaderScreen);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->splashes.empty());
    EXPECT_EQ(screen->splashIndex, 0u);
    Press(1);
    ASSERT_TRUE(Step());
    Release(1);
    // Every splash has started to fade: nothing but the loading holds the
    // game now.
    EXPECT_EQ(screen->splashIndex, screen->splashes.size());
    ASSERT_TRUE(RunUntilGamePhase());
    ExpectTitleWithoutTransition(TakeEvents());
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// On the whole shipped data set, so that the loader's every step can run
// whether the close comes before or after it (a fixture missing a document
// would end in the fatal load error once the loader got that far).
TEST_F(BuiltDataSet, ClosingDuringLoadingEndsCleanly) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Step());
    ASSERT_EQ(KEL::g_AppPhase, 0);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    EXPECT_EQ(KEL::g_AppPhase, 0);
    EXPECT_EQ(KEL::g_LoaderScreen, nullptr);
    // The per-user settings are written on the way out.
    EXPECT_TRUE(fs::exists(userFolder + "game.xml"));
}

using AppDeathTest = AppFixture;

// Every data file the start-up cannot use, on the main thread or the
// loader's, ends the game the same way: one line naming the file's path, the
// load error box, status 255.
TEST_F(AppDeathTest, EveryStartUpFileTheGameCannotUseIsTheLoadErrorNamingItsPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Damage {
        const char* what;
        AppData data;
        // A file removed or written over after the data set is written.
        const char* file;
        const char* bytes;  // null: removed
        const char* path;   // the path the error must name
    };
    AppData noFonts;
    noFonts.fontList = false;
    AppData noCursor;
    noCursor.cursor = false;
    AppData noTrophies;
    noTrophies.trophies = false;
    AppData noLetterbox;
    noLetterbox.letterbox = false;
    AppData noEdition;
    noEdition.edition = "missing";
    AppData inapp;  // a store without the purchase spinner in "data/data.xml"
    inapp.inapp = true;
    const Damage cases[] = {
        {"game.xml removed", {}, "game.xml", nullptr, "game.xml"},
        {"editions removed", {}, "data/share/main/other/editions.xml", nullptr, "data/share/main/other/editions.xml"},
        {"no edition of the type game.xml names", noEdition, nullptr, nullptr, "data/share/main/other/editions.xml"},
        {"gameplay list removed", {}, "data/share/main/other/gameplay.xml", nullptr,
         "data/share/main/other/gameplay.xml"},
        {"strings removed", {}, "data/en/strings.xml", nullptr, "data/en/strings.xml"},
        {"letterbox removed", noLetterbox, nullptr, nullptr, "data/data.xml"},
        {"letterbox without its parts", {}, "data/data.xml", "<data/>", "data/data.xml"},
        {"player template removed (loader)", {}, "data/share/main/other/player.xml", nullptr,
         "data/share/main/other/player.xml"},
        {"sound list removed", {}, "data/share/main/other/sound.xml", nullptr, "data/share/main/other/sound.xml"},
        {"trophies removed", noTrophies, nullptr, nullptr, "data/share/main/other/trophies.xml"},
        {"trophies damaged", {}, "data/share/main/other/trophies.xml", "<trophies><trophy", "data/share/main/other/trophies.xml"},
        {"font list removed", noFonts, nullptr, nullptr, "data/share/font/fonts.xml"},
        {"font list damaged", {}, "data/share/font/fonts.xml", "<fonts", "data/share/font/fonts.xml"},
        {"store removed", {}, "data/share/main/other/store.xml", nullptr, "data/share/main/other/store.xml"},
        {"cursor removed", noCursor, nullptr, nullptr, "data/share/main/other/gCursor.xml"},
        {"cursor damaged", {}, "data/share/main/other/gCursor.xml", "<cursor><file>", "data/share/main/other/gCursor.xml"},
        {"no purchase spinner", inapp, nullptr, nullptr, "data/data.xml"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                ResourcesFolder folder;
                WriteAppData(folder, c.data);
                if (c.file != nullptr && c.bytes == nullptr) fs::remove(folder.Path(c.file));
                if (c.file != nullptr && c.bytes != nullptr) folder.Write(c.file, c.bytes);
                RunGame(nullptr);
                std::_Exit(3);  // the game ran on
            },
            testing::ExitedWithCode(255),
            std::string("Kelvane: cannot load \"") + c.path + "\": the file is missing or malformed");
    }
}

// A file the loader cannot use before the profiles step leaves the saved
// profiles as they are.
TEST_F(AppDeathTest, ProfilesAreUntouchedByALoadErrorBeforeTheyLoaded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::create_directories(userFolder);
    const std::string saved = "<Players><player name=\"Keep\"/></Players>";
    ASSERT_TRUE(KEL::WriteFileAtomic(userFolder + "players.xml", saved));
    EXPECT_EXIT(
        {
            ResourcesFolder folder;
            AppData noFonts;
            noFonts.fontList = false;
            WriteAppData(folder, noFonts);
            RunGame(nullptr);
            std::_Exit(3);
        },
        testing::ExitedWithCode(255), "fonts.xml");
    std::string text;
    ASSERT_EQ(KEL::ReadWholeFile(userFolder + "players.xml", text), KEL::KReadFileResult::Ok);
    EXPECT_EQ(text, saved);
}

}  // namespace
