// The whole start-up and shutdown on the headless layer: the built data set,
// then fixture variants that fail in each way the start can fail.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundGroup.h"
#include "engine/sound/KCSoundStream.h"
#include "engine/sound/KISoundBackend.h"
#ifdef KEL_HAVE_OPENAL
#include "engine/sound/openal/KCOpenALBackend.h"
#endif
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
class BuiltDataSet : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        previous_ = fs::current_path();
        KCPaths::Instance();  // its first use starts up in the folder current then
        fs::current_path(KEL_GAME_FOLDER);
        KCPaths::Instance().Init();
        userFolder = userHome.Text() + "Kelvane/Picture Logic/";
#ifdef KEL_HAVE_OPENAL
        KEL::SetSoundBackendFactory(&KEL::CreateOpenALBackend);  // ALSOFT_DRIVERS=null: plays to nowhere
#endif
    }
    void TearDown() override {
        KEL::SetSoundBackendFactory(nullptr);
        AppFixture::TearDown();
        fs::current_path(previous_);
    }
    fs::path previous_;
};

TEST_F(BuiltDataSet, StartsToTheGamePhaseWithTitleAndMusicAndSavesOnClose) {
    struct Seen {
        float loadingSeconds = 0.0f;
        int gameFrame = 0;
        std::string title;
        bool musicPlaying = false;
        size_t boxes = 99;
        bool savedDuringLoading = false;
        bool mutedOnFocusLoss = false;
        float restoredMusic = -1.0f;
    } seen;
    int result = RunGame([&](int frame) {
        if (KEL::g_AppPhase == 0) {
            seen.loadingSeconds += KEL::g_FrameDelta.load();
            // Focus changes while loading neither save nor mute.
            if (frame == 5) {
                gcApp::OnFocusLost(nullptr);
                seen.savedDuringLoading = fs::exists(userFolder + "game.xml");
            }
            return;
        }
        if (seen.gameFrame == 0) {
            seen.gameFrame = frame;
            seen.title = Window()->Title();
            seen.boxes = Window()->MessageBoxes().size();
            KCSoundGroup* music = Group("music");
            seen.musicPlaying = music != nullptr && music->playing && music->current != music->sounds.end() &&
                                music->current->second->stream != nullptr;
            gcApp::OnFocusLost(nullptr);
            seen.mutedOnFocusLoss = music != nullptr && music->volume == 0.0f && fs::exists(userFolder + "game.xml");
            fs::remove(userFolder + "game.xml");
            gcApp::OnFocusGained(nullptr);
            if (music != nullptr) seen.restoredMusic = music->volume;
            Close();
        }
    });
    EXPECT_EQ(result, KEL::kExitNormal);
    EXPECT_EQ(KEL::ToProcessStatus(result), 0);
    ASSERT_GT(seen.gameFrame, 0) << "the game phase never began";
    EXPECT_EQ(seen.title, "Picture Logic");
    EXPECT_EQ(seen.boxes, 0u);
    EXPECT_TRUE(seen.musicPlaying);
    EXPECT_FALSE(seen.savedDuringLoading);
    EXPECT_TRUE(seen.mutedOnFocusLoss);
    EXPECT_FLOAT_EQ(seen.restoredMusic, 0.8f);  // no current player: 0.8
    // Two splashes of two seconds: the game cannot start before 4 s.
    EXPECT_GE(seen.loadingSeconds, 3.95f);
    EXPECT_TRUE(fs::exists(userFolder + "players.xml"));
    EXPECT_TRUE(fs::exists(userFolder + "game.xml"));
}

TEST_F(AppFixture, ClosingDuringLoadingEndsCleanly) {
    ResourcesFolder folder;
    WriteAppData(folder, {});
    int result = RunGame([](int frame) {
        if (frame == 1) Close();
    });
    EXPECT_EQ(result, KEL::kExitNormal);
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
    const struct {
        const char* step;
        AppData data;
    } cases[] = {{"fonts", noFonts}, {"cursor", noCursor}};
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
