#include "engine/core/KelEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelRandom.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCMainThreadQueue.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KCThread.h"
#include "engine/platform/KIWindowBackend.h"
#include "engine/render/KCRenderer.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KCSoundResources.h"

namespace KEL {

KCAppSettings* g_AppSettings = nullptr;
KCInputState* g_InputState = nullptr;
KCSystemWindow* g_SystemWindow = nullptr;
KCRenderer* g_Renderer = nullptr;
KCFrameTimer* g_FrameTimer = nullptr;
KCSoundDevice* g_SoundDevice = nullptr;
KCResourceManager* g_ResourceManager = nullptr;
KCPropertyMap* g_CommandLine = nullptr;
int g_AppPhase = 0;

namespace {

void ExitProcess(int code) { std::exit(ToProcessStatus(code)); }
KS_EXIT_FN g_ExitHandler = &ExitProcess;

// The current step follows a still screen's wait (and no input ended it).
bool g_StepAfterStillWait = false;
// The last frame drawn was a still screen's: the next one at full pace
// brings the frame count up to the time.
bool g_ResyncDraws = false;
// The run has drawn no frame yet: the first is due as soon as an update ran.
bool g_FirstFrameDue = false;

template <typename T>
void DeleteOwned(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

void WarnNoSoundDevice() {
    ShowMessageBox("Warning", "No sound device has been detected. The game will continue without audio.");
}

void SetExitHandler(KS_EXIT_FN fn) { g_ExitHandler = fn != nullptr ? fn : &ExitProcess; }

int Main(int argc, char** argv) {
    delete g_CommandLine;
    g_CommandLine = new KCPropertyMap;
    const char* pending = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr) continue;
        if (arg[0] == '-') {
            // A key directly followed by another key is a flag.
            if (pending != nullptr) g_CommandLine->SetBool(pending, true);
            pending = arg + 1;
        } else if (pending != nullptr) {
            g_CommandLine->SetString(pending, std::string(arg));
            pending = nullptr;
        }
    }
    if (pending != nullptr) g_CommandLine->SetBool(pending, true);
    return KS_CALLBACK::Invoke(g_OnMain, nullptr);
}

KCAppSettings* InitAppSettings() {
    static KCAppSettings settings;
    settings.SetDefaults();
    settings.timer.Start();
    settings.soundThread = nullptr;
    g_InputState = nullptr;
    g_SystemWindow = nullptr;
    g_Renderer = nullptr;
    g_FrameTimer = nullptr;
    g_SoundDevice = nullptr;
    g_ResourceManager = nullptr;
    g_AppSettings = &settings;
    return &settings;
}

int InitEngine(std::string title) {
    KCAppSettings* app = g_AppSettings != nullptr ? g_AppSettings : InitAppSettings();
    app->title = std::move(title);
    SetMainThread();

    g_InputState = new KCInputState;

    g_SystemWindow = new KCSystemWindow;
    g_SystemWindow->width = app->width;
    g_SystemWindow->height = app->height;
    // Made off the desktop: the start-up callback gives it its name, icon
    // and mode before anyone sees it.
    g_SystemWindow->CreateUnshown(app->title);

    app->desktopWidth = g_SystemWindow->desktopWidth;
    app->desktopHeight = g_SystemWindow->desktopHeight;

    g_Renderer = new KCRenderer;
    g_Renderer->Init(g_SystemWindow->backend->NativeHandle(), 0.1f, 0.0f);
    g_Renderer->SetDisplayMode(app->width, app->height, app->fullscreen, app->fit);

    g_FrameTimer = new KCFrameTimer(&g_FrameDelta);

    g_SoundDevice = new KCSoundDevice;
    if (app->openSoundInBackground) {
        g_SoundDevice->OpenInBackground([](int result) {
            if (result != 1) RunOnMainThread([] { WarnNoSoundDevice(); });
        });
    } else if (g_SoundDevice->Open() != 1) {
        WarnNoSoundDevice();
    }

    g_ResourceManager = new KCResourceManager;
    RegisterSoundStreamKind();
    RegisterTextureKind();

    delete g_ReleaseResource;
    g_ReleaseResource = KS_CALLBACK::Create(&ReleaseResource);
    delete g_PumpFrame;
    g_PumpFrame = KS_CALLBACK::Create(&PumpFrame);

    // The window goes on the desktop unless the start-up failed (without a
    // start-up callback the engine runs all the same).
    const int started = KS_CALLBACK::Invoke(g_OnInit, nullptr);
    if (started >= 0 || g_OnInit == nullptr) g_SystemWindow->Show();
    return started;
}

int UpdateFrame() {
    KCAppSettings* app = g_AppSettings;
    if (!app->ThrottleUpdate()) return 0;
    app->updatedSinceDraw = true;
    // What other threads asked of the main thread runs first in the frame.
    DrainMainThreadTasks();
    app->updateCount += 1;
    if (app->updateAccumulator >= 1.0f) {
        app->updateRate = app->updateCount;
        app->updateCount = 0;
        app->updateAccumulator = 0.0f;
    }
    // After a still screen's wait the step carries the whole wait: nothing
    // moved through it, and what waited on time comes due on time.
    const bool woke = app->wokeFromStill;
    app->wokeFromStill = false;
    g_StepAfterStillWait = woke;
    if (g_FrameTimer != nullptr) {
        if (woke) {
            g_FrameTimer->TickWhole();
        } else {
            g_FrameTimer->Tick();
        }
    }
    // The waits reported from here on (update and draw callbacks) are
    // counted from this step.
    app->nextWake = -1.0f;
    app->sinceStep = 0.0f;
    const auto pump = [app] {
        const std::uint64_t eventsBefore = g_PumpedEvents;
        PumpMessages();
        if (g_PumpedEvents != eventsBefore) app->stillFrames = 0;  // input: full pace at once
    };
    if (app->eventsArrived) {
        // Input woke a still screen: this step answers it.
        app->eventsArrived = false;
        g_StepAfterStillWait = false;
        pump();
    }
    CallSlot(g_OnUpdate);
    if (g_InputState != nullptr) g_InputState->AgeKeys();
    pump();
    return 0;
}

void DrawFrame() {
    KCAppSettings* app = g_AppSettings;
    // The accumulator runs on the time of the update steps: a pass whose
    // update was throttled adds nothing, so it cannot make a frame due.
    const bool updated = app->updatedSinceDraw;
    if (updated) {
        app->drawAccumulator += g_FrameDelta.load();
        app->updatedSinceDraw = false;
        // The first frame is due on the first pass whose update ran: the
        // window does not wait a frame's time for its first picture. The
        // limit still holds, that frame counted in the accumulator's second.
        if (g_FirstFrameDue && app->drawLimit != 0) {
            app->drawAccumulator = std::max(app->drawAccumulator, 1.0f / static_cast<float>(app->drawLimit));
        }
        g_FirstFrameDue = false;
    }
    const bool stillStep = app->pacedLimit == KCAppSettings::kStillPace;
    if (app->drawLimit != 0) {
        float due = static_cast<float>(app->drawCount + 1) * (1.0f / static_cast<float>(app->drawLimit));
        if (due > app->drawAccumulator) return;
        if (app->pacedLimit != 0 && app->pacedLimit < app->drawLimit) {
            // A still screen's steps: one frame per step, and the frames a
            // wait leaves due are dropped, not drawn later.
            if (!updated) return;
            app->drawCount = std::max(app->drawCount, static_cast<int>(app->drawAccumulator *
                                                                       static_cast<float>(app->drawLimit)) - 1);
        }
    }
    if (g_Renderer == nullptr || g_Renderer->BeginFrame() != 1) return;
    app->drawCount += 1;
    if (g_ResyncDraws && !stillStep && app->drawLimit != 0) {
        // The first frame at full pace after a still screen's wait: a frame
        // the wait left due is dropped, not drawn by the next pass, which
        // may have no update before it.
        app->drawCount = std::max(app->drawCount, static_cast<int>(app->drawAccumulator *
                                                                   static_cast<float>(app->drawLimit)));
    }
    g_ResyncDraws = stillStep;
    if (app->drawAccumulator >= 1.0f) {
        app->drawRate = app->drawCount;
        app->drawCount = 0;
        app->drawAccumulator = 0.0f;
    }
    CallSlot(g_OnDraw);
    g_Renderer->EndFrame();
    if (g_Renderer->lastFrameUnchanged) {
        app->stillFrames += 1;
    } else if (g_StepAfterStillWait && app->stillFrames >= KCAppSettings::kStillFramesBeforeIdle) {
        // A timed change on a still screen (a countdown's label): one frame
        // changed; when the next is the same again, the wait resumes at once.
        app->stillFrames = KCAppSettings::kStillFramesBeforeIdle - 1;
    } else {
        app->stillFrames = 0;
    }
    g_StepAfterStillWait = false;
}

void Run() {
    if (!BeginRun()) return;
    while (RunFrame()) {
    }
    EndRun();
}

bool BeginRun() {
    KCAppSettings* app = g_AppSettings;
    if (app == nullptr || g_InputState == nullptr || g_Renderer == nullptr) return false;
    (void)g_RandomState;  // the generator starts from 0 unless reseeded
    app->soundThread = StartThread(&SoundThreadProc, nullptr);
    g_FirstFrameDue = true;
    app->running = true;
    CallSlot(g_OnStart);
    return true;
}

bool RunFrame() {
    KCAppSettings* app = g_AppSettings;
    if (!app->running) return false;
    UpdateFrame();
    if (app->running) DrawFrame();
    return app->running;
}

void EndRun() { CallSlot(g_OnStop); }

int PumpFrame(void*) {
    KCAppSettings* app = g_AppSettings;
    if (app == nullptr || !app->running) return -109;
    UpdateFrame();
    if (!app->running) return -109;
    DrawFrame();
    return 1;
}

int Shutdown() {
    KCAppSettings* app = g_AppSettings;
    if (app != nullptr && app->soundThread != nullptr) {
        app->soundThread->stopRequested = true;
        WakeSoundThread();  // it may be waiting for a stream to play
        ForgetThread(app->soundThread);  // stop flag, then join
        app->soundThread = nullptr;
    }
    if (g_InputState != nullptr) {
        g_InputInstance = nullptr;
        DeleteOwned(g_InputState);
    }
    DeleteOwned(g_Renderer);
    DeleteOwned(g_SystemWindow);
    DeleteOwned(g_FrameTimer);
    if (g_SoundDevice != nullptr) {
        g_SoundDevice->Close();
        DeleteOwned(g_SoundDevice);
    }
    DeleteOwned(g_ResourceManager);
    DeleteOwned(g_CommandLine);
    DeleteOwned(g_ReleaseResource);
    DeleteOwned(g_PumpFrame);
    return 1;
}

void SetDisplayMode(bool fullscreen) {
    KCAppSettings* app = g_AppSettings;
    if (app == nullptr) return;
    if (app->width == 1024 && app->height == 768 && app->fullscreen == fullscreen && app->fit) return;
    app->width = 1024;
    app->height = 768;
    app->fullscreen = fullscreen;
    app->fit = true;
    if (g_SystemWindow != nullptr) g_SystemWindow->SetMode(1024, 768, fullscreen, true);
    if (g_Renderer != nullptr) g_Renderer->SetDisplayMode(1024, 768, fullscreen, app->fit);
}

int DefaultClose(void*) {
    g_ExitHandler(kExitFailedStart);
    return 0;
}

void RegisterEntryCallbacks(KS_CALLBACK_FN appMain) {
    g_OnMain = KS_CALLBACK::Create(appMain);
    g_OnClose = KS_CALLBACK::Create(&DefaultClose);
}

int ToProcessStatus(int engineCode) {
    if (engineCode == kExitNormal) return 0;
    std::fprintf(stderr, "Kelvane: the program ended with code %d\n", engineCode);
    int status = engineCode & 0xFF;
    return status == 0 ? 1 : status;
}

}  // namespace KEL
