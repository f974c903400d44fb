#include "game/app/gcApp.h"

#include "engine/core/KelEngine.h"
#include "engine/platform/KCSystemWindow.h"

namespace gcApp {
namespace {

int OnInit(void*) { return 1; }

int OnClose(void*) {
    KEL::g_AppSettings->running = false;
    return 0;
}

int OnUpdate(void*) {
    // Without a real window nothing can close the loop: stop after one second
    // of frames so a headless start ends cleanly.
    if (KEL::g_SystemWindow != nullptr && KEL::g_SystemWindow->Backend()->NativeHandle() == nullptr &&
        ++*static_cast<int*>(KEL::g_OnUpdate->user) >= 60) {
        KEL::g_AppSettings->running = false;
    }
    return 0;
}

int OnStop(void*) {
    KEL::Shutdown();
    return 0;
}

int g_HeadlessFrames = 0;

struct Registration {
    Registration() { KEL::RegisterEntryCallbacks(&Register); }
} g_Registration;

}  // namespace

int Register(void*) {
    KCAppSettings* app = KEL::InitAppSettings();
    app->updateLimit = 60;
    app->drawLimit = 60;
    KEL::g_OnInit = KS_CALLBACK::Create(&OnInit);
    KEL::g_OnUpdate = KS_CALLBACK::Create(&OnUpdate);
    KEL::g_OnUpdate->user = &g_HeadlessFrames;
    KEL::g_OnStop = KS_CALLBACK::Create(&OnStop);
    delete KEL::g_OnClose;
    KEL::g_OnClose = KS_CALLBACK::Create(&OnClose);
    if (KEL::InitEngine("") < 0) return KEL::kExitFailedStart;
    if (!KEL::g_SystemWindow->HasWindow()) {
        // Nothing could ever close a loop without a window.
        KEL::Shutdown();
        return KEL::kExitFailedStart;
    }
    KEL::Run();
    return KEL::kExitNormal;
}

}  // namespace gcApp
