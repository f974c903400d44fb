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
    // Two splashes of two seconds: the game cannot start before 4 s.
    EXPECT_GE(seconds, 3.95f);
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

TEST_F(BuiltDataSet, TheTransitionShowsThenTheFirstScreenAndOnlyMouseButtonsReachTheLevel) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    // The loading screen ends once the transition window has shown; it then
    // closes in the game phase, and the first screen opens.
    // (The first screen may open in that same frame, under the transition.)
    std::vector<std::string> seen = TakeEvents();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "open.Fade_Transition");
    ASSERT_TRUE(Run(1.0f));
    seen = TakeEvents();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "close.Fade_Transition"), seen.end());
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

    // A key over the cell reaches the windows only (G7).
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

TEST_F(AppFixture, ALoaderFailureEndsWithItsCodeAfterTheFrameThatEndsLoading) {
    AppData noFonts;
    noFonts.fontList = false;
    AppData noCursor;
    noCursor.cursor = false;
    AppData noTrophies;
    noTrophies.trophies = false;
    // A store without the purchase spinner in "data data.xml".
    AppData noBusyScreen;
    noBusyScreen.inapp = true;
    const struct {
        const char* step;
        AppData data;
    } cases[] = {{"trophies", noTrophies}, {"fonts", noFonts}, {"cursor", noCursor}, {"busy screen", noBusyScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ResourcesFolder folder;
        WriteAppData(folder, c.data);
        int phaseOneFrames = 0;
        testing::internal::CaptureStderr();
        int result = RunGame([&](int) {
            if (KEL::g_AppPhase == 1) ++phaseOneFrames;
        });
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, gcApp::kLoaderFailed);
        EXPECT_NE(KEL::ToProcessStatus(result), 0);
        EXPECT_EQ(KEL::g_AppPhase, 1);  // the game start still ran
        EXPECT_EQ(phaseOneFrames, 0);   // and no game frame followed
        EXPECT_NE(err.find("start-up failed"), std::string::npos) << err;
        KELTest::ClearCallbackSlots();
        KEL::InitAppSettings();
    }
    // The cursor comes after the profiles, the fonts before them: profiles
    // that never loaded are never written.
    EXPECT_TRUE(fs::exists(userFolder + "players.xml"));
}

TEST_F(AppFixture, ProfilesThatNeverLoadedAreNotWritten) {
    ResourcesFolder folder;
    AppData noFonts;
    noFonts.fontList = false;
    WriteAppData(folder, noFonts);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(nullptr), gcApp::kLoaderFailed);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(userFolder + "players.xml"));
    EXPECT_TRUE(fs::exists(userFolder + "game.xml"));
}

struct StartFailure {
    const char* name;
    AppData data;
    const char* reason;
};

TEST_F(AppFixture, SettingsStartUpFailuresEndWithAReason) {
    AppData noEdition;
    noEdition.edition = "missing";
    AppData noLetterbox;
    noLetterbox.letterbox = false;
    const StartFailure cases[] = {
        {"no matching edition", noEdition, "no edition of type \"missing\""},
        {"no letterbox document", noLetterbox, "data data.xml"},
    };
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name);
        ResourcesFolder folder;
        WriteAppData(folder, c.data);
        testing::internal::CaptureStderr();
        int result = RunGame(nullptr, 10);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, KEL::kExitFailedStart);
        EXPECT_NE(KEL::ToProcessStatus(result), 0);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        KELTest::ClearCallbackSlots();
        KEL::InitAppSettings();
    }
}

using AppDeathTest = AppFixture;

TEST_F(AppDeathTest, AMissingRequiredDocumentIsTheFatalLoadErrorNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Missing {
        const char* file;
        const char* name;
    };
    const Missing cases[] = {
        {"game.xml", "game.xml"},
        {"data/share/main/other/editions.xml", "data/share/main/other editions.xml"},
        {"data/share/main/other/gameplay.xml", "edition.gameplay"},
        {"data/en/strings.xml", "strings.xml"},
        {"data/share/main/other/player.xml", "data/share/main/other player.xml"},   // on the loader thread
        {"data/share/main/other/sound.xml", "data/share/main/other sound.xml"},
        {"data/share/main/other/store.xml", "data/share/main/other store.xml"},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(
            {
                ResourcesFolder folder;
                WriteAppData(folder, {});
                fs::remove(folder.Path(c.file));
                RunGame(nullptr);
            },
            testing::ExitedWithCode(255), std::string("Ошибка загрузки \"") + c.name + "\"");
    }
}

}  // namespace
