#include "game/app/gcApp.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/KelEngine.h"
#include "engine/core/KelUtf8.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCMainThreadQueue.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KCThread.h"
#include "engine/platform/KelMemory.h"
#include "engine/render/KCRenderer.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/windows/KCWindow.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/app/gcLoaderScreen.h"

namespace gcApp {
namespace {

// The game phase's time since the start or the last window opened, up to the
// moment it has settled (counted in time, not frames: a still screen draws
// none).
float g_GameSeconds = 0.0f;
bool g_Settled = false;
constexpr float kSettledSeconds = 2.0f;
std::uint64_t g_SeenOpenings = 0;  // the window manager's openings when last settled

// Set in the frame that ends a failed loading phase.
bool g_LoaderFailed = false;

int DoNothing(void*) { return 1; }

gcLoaderScreen* LoaderScreen() { return static_cast<gcLoaderScreen*>(KEL::g_LoaderScreen); }

gcGame* Game() {
    gcConfig* config = gcConfig::Instance();
    return config->context != nullptr ? config->context->game : nullptr;
}

void ReleaseLoaderSprites(gcLoaderScreen* screen) {
    screen->background.Release();
    screen->logo.Release();
    screen->animation.Release();
}

void DeleteLoaderScreen() {
    gcLoaderScreen* screen = LoaderScreen();
    if (screen == nullptr) return;
    ReleaseLoaderSprites(screen);
    delete screen;  // stops and joins a loader still running
    KEL::g_LoaderScreen = nullptr;
}

// How long a close asked for during loading waits for the loader's step.
std::chrono::milliseconds g_LoaderStopLimit = kLoaderStopLimit;

// A close during loading ends the game within a second whatever the loader
// is doing: it stops between its steps, and a step that does not come back
// in time (a file that never ends, a device that never answers) is not
// waited for. Only the settings can be saved then: everything else is the
// loader's until it returns.
void EndUnlessLoaderStops() {
    gcLoaderScreen* screen = LoaderScreen();
    if (screen == nullptr || screen->StopWithin(g_LoaderStopLimit)) return;
    std::fprintf(stderr, "Kelvane: the loading did not stop in time; the game ends without waiting for it\n");
    gcConfig::Instance()->SaveUserSettings();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

int KeyOf(void* arg) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(arg)); }

void DeleteSlot(KS_CALLBACK*& slot) {
    delete slot;
    slot = nullptr;
}

struct Registration {
    Registration() { KEL::RegisterEntryCallbacks(&Register); }
} g_Registration;

// The game's name from the text table on the system window.
void ShowWindowTitle() {
    gcContext* context = gcConfig::Instance()->context;
    if (context == nullptr || KEL::g_SystemWindow == nullptr) return;
    KEL::g_SystemWindow->SetTitle(KEL::WideToUtf8(context->strings.GetTextW("windowname_txt_premium")));
}

}  // namespace

void SetLoaderStopLimit(std::chrono::milliseconds limit) { g_LoaderStopLimit = limit; }

int Register(void*) {
    InstallCallbacks();
    return RunGame();
}

void InstallCallbacks() {
    // The audio driver takes tens of milliseconds to open: the window's
    // first frame does not wait for it.
    KEL::InitAppSettings()->openSoundInBackground = true;
    KEL::g_OnUpdate = KS_CALLBACK::Create(&DoNothing);
    KEL::g_OnDraw = KS_CALLBACK::Create(&OnFrame);
    KEL::g_OnInit = KS_CALLBACK::Create(&OnInit);
    KEL::g_OnKeyDown = KS_CALLBACK::Create(&OnKeyDown);
    KEL::g_OnKeyUp = KS_CALLBACK::Create(&OnKeyUp);
    KEL::g_OnMouseMove = KS_CALLBACK::Create(&OnMouseMove);
    KEL::g_OnStop = KS_CALLBACK::Create(&OnExit);
    delete KEL::g_OnClose;
    KEL::g_OnClose = KS_CALLBACK::Create(&OnClose);
    KEL::g_OnFocusLost = KS_CALLBACK::Create(&OnFocusLost);
    KEL::g_OnFocusGained = KS_CALLBACK::Create(&OnFocusGained);
}

int RunGame() {
    const int started = BeginGame();
    if (started != 1) return started;
    KEL::Run();
    return EndGame();
}

int BeginGame() {
    g_LoaderFailed = false;
    KEL::g_AppPhase = 0;
    g_GameSeconds = 0.0f;
    g_Settled = false;
    g_SeenOpenings = 0;
    if (KEL::InitEngine("") < 0) {
        OnExit(nullptr);  // undoes whatever part of the start-up ran
        return KEL::kExitFailedStart;
    }
    if (!KEL::g_SystemWindow->HasWindow()) {
        std::fprintf(stderr, "Kelvane: the game window could not be opened\n");
        OnExit(nullptr);
        return KEL::kExitFailedStart;
    }
    KEL::g_Renderer->clearColor = 0xFF444444u;
    return 1;
}

int EndGame() {
    if (g_LoaderFailed) {
        std::fprintf(stderr, "Kelvane: start-up failed\n");
        return kLoaderFailed;
    }
    return KEL::kExitNormal;
}

int OnInit(void*) {
    KCAppSettings* app = KEL::g_AppSettings;
    app->drawLimit = 60;
    app->updateLimit = 60;
    if (KEL::g_FrameTimer != nullptr) KEL::g_FrameTimer->maxDelta = 1.0f / 30.0f;
    if (!gcConfig::Instance()->Load()) return kLoaderFailed;
    // The text table has just been read: the window, still off the desktop
    // until this callback returns, bears the game's name from the moment it
    // shows.
    ShowWindowTitle();
    auto* screen = new gcLoaderScreen;
    KEL::g_LoaderScreen = screen;
    screen->AcquirePictures();
    screen->Start();
    return 1;
}

int OnFrame(void*) {
    if (gcConfig::Instance()->TakeFullscreenRefusal()) {
        if (gcGame* game = Game()) game->TellFullscreenRefused();
    }
    gcConfig::Instance()->TakeFullscreenSwitch();
    if (KEL::g_AppPhase == 0) {
        if (gcLoaderScreen* screen = LoaderScreen()) screen->Update();
    } else if (gcGame* game = Game()) {
        game->Update();
        gcConfig::Instance()->context->sounds.Update();
    }

    if (KEL::g_AppPhase == 0) {
        gcLoaderScreen* screen = LoaderScreen();
        if (screen != nullptr) {
            screen->Draw();
            if (screen->IsFinished()) {
                // The loader has returned: what it left for the main thread
                // is done before the game phase begins.
                KEL::DrainMainThreadTasks();
                if (KEL::g_Renderer != nullptr) KEL::g_Renderer->ProcessPendingTextures();
                if (screen->ExitCode() < 0) {
                    g_LoaderFailed = true;
                    KEL::g_AppSettings->running = false;
                }
                StartGame();
                KEL::g_AppPhase = 1;
                DeleteLoaderScreen();
                // The loading screen's pictures are used by nothing now.
                KEL::FreeUnusedResources();
            }
        }
    } else if (gcGame* game = Game()) {
        game->Draw();
        // Loading and a screen's first frames free much more than the game
        // keeps (decoded pictures, parsed documents, the driver's shader
        // builds, the screen before): once they are over, the freed heap
        // goes back. So after the start, and again after each window opens.
        if (gcContext* context = gcConfig::Instance()->context;
            context != nullptr && context->windows.openings != g_SeenOpenings) {
            g_SeenOpenings = context->windows.openings;
            g_GameSeconds = 0.0f;
            g_Settled = false;
        }
        if (!g_Settled) {
            g_GameSeconds += KEL::g_FrameDelta.load();
            if (g_GameSeconds >= kSettledSeconds) {
                g_Settled = true;
                KEL::ReturnFreedMemory();
            } else {
                KEL::WakeWithin(kSettledSeconds - g_GameSeconds);
            }
        }
    }
    gcConfig::Instance()->DrawLetterbox();
    return 1;
}

int StartGame() {
    gcConfig* config = gcConfig::Instance();
    gcContext* context = config->context;
    gcGame* game = context->game;
    if (game != nullptr && !config->IsMobilePlatform()) {
        const KCPlayer* player = context->players.current;
        game->ChooseCursor(player == nullptr || player->game_cursor);
    }
    for (KCWindow* window : context->windows.loaded) window->OnRefresh();
    const int platform = config->PlatformCode();
    if (platform == 0 || platform == 1) {
        context->windows.Open("Title", false);  // nothing while no title window is loaded
    }
    // Elsewhere the packs screen comes first: that joins here with the
    // game's navigation.
    KCSoundManager& sounds = context->sounds;
    sounds.enabled = true;
    if (KCSoundGroup* music = sounds.FindGroup("music")) {
        sounds.interval = 2.5f;
        sounds.accumulator = 0.0f;
        music->Play();
    }
    ShowWindowTitle();
    return 1;
}

int OnKeyDown(void* key) {
    if (KEL::g_AppPhase == 0) {
        if (gcLoaderScreen* screen = LoaderScreen()) {
            screen->splashTimer = 0.0f;
            screen->FadeSplash();
            screen->splashIndex += 1;
        }
    } else if (gcGame* game = Game()) {
        game->OnMouseDown(KeyOf(key));
    }
    return 1;
}

int OnKeyUp(void* key) {
    if (KEL::g_AppPhase == 1) {
        if (gcGame* game = Game()) game->OnMouseUp(KeyOf(key));
    }
    return 1;
}

int OnMouseMove(void*) {
    if (KEL::g_AppPhase == 1) {
        if (gcGame* game = Game()) game->OnMouseMove();
    }
    return 1;
}

int OnFocusLost(void*) {
    gcGame* game = Game();
    if (game == nullptr || KEL::g_AppPhase == 0) return 1;
    if (game->IsLevelRunning()) {
        game->gameplay.Pause();  // the "gameplay::pause" command
        gcConfig::Instance()->context->windows.Open("GP_Menu", false);
    }
    game->Save();
    gcConfig::Instance()->MuteSound();
    return 1;
}

int OnFocusGained(void*) {
    gcGame* game = Game();
    if (game == nullptr || KEL::g_AppPhase == 0) return 1;
    gcConfig::Instance()->RestoreVolumes();
    if (gcPlayer* player = game->CurrentPlayer()) player->health.Update();
    return 1;
}

int OnClose(void*) {
    KEL::g_AppSettings->running = false;
    return 1;
}

int OnExit(void*) {
    EndUnlessLoaderStops();
    DeleteLoaderScreen();
    KEL::DrainMainThreadTasks();  // the loader has ended: its last requests run now
    gcConfig::Instance()->Shutdown();
    KEL::FreeUnusedResources();
    for (const char* name : {"data/share/main/other", "data/share/image/gui", "data", ""}) {
        KEL::UnloadRepository(name);
    }
    DeleteSlot(KEL::g_OnUpdate);
    DeleteSlot(KEL::g_OnDraw);
    DeleteSlot(KEL::g_OnInit);
    DeleteSlot(KEL::g_OnKeyDown);
    DeleteSlot(KEL::g_OnKeyUp);
    DeleteSlot(KEL::g_OnMouseMove);
    DeleteSlot(KEL::g_OnStop);
    DeleteSlot(KEL::g_OnClose);
    KEL::Shutdown();
    return 1;
}

int LoaderThread(void* arg) {
    auto* loader = static_cast<KEL::KC_LOADER*>(arg);
    int result = 1;
    loader->progress = 10;
    gcGame* game = Game();
    if (game == nullptr || !game->Init()) {
        result = kLoaderFailed;
    } else {
        loader->progress = 40;
        if (KEL::ThreadShouldStop() || !game->PreloadMenuWindows()) result = kLoaderFailed;
    }
    loader->progress = 100;
    return result;
}

}  // namespace gcApp
