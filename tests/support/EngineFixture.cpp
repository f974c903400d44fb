/*
 * Resets the engine's global state around each test, so callbacks, random state and frame time
 * don't carry over.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/KelRandom.h"

namespace KELTest {

void ClearCallbackSlots() {
    KS_CALLBACK** slots[] = {
        &KEL::g_OnResourcesReady, &KEL::g_OnDeviceReset, &KEL::g_PumpFrame, &KEL::g_ReleaseResource,
        &KEL::g_OnStart, &KEL::g_OnUpdate, &KEL::g_OnStop, &KEL::g_OnDraw, &KEL::g_OnInit,
        &KEL::g_OnClose, &KEL::g_OnMain, &KEL::g_OnKeyUp, &KEL::g_OnFocusLost,
        &KEL::g_OnFocusGained, &KEL::g_OnMouseMove, &KEL::g_OnKeyDown,
    };
    for (KS_CALLBACK** slot : slots) {
        // Nulling the slot after the delete lets TearDown run this again without freeing a record
        // twice.
        delete *slot;
        *slot = nullptr;
    }
}

void EngineFixture::SetUp() {
    clock.Install();
    ClearCallbackSlots();
    KEL::g_RandomState = 0;
    KEL::g_FrameDelta = 0.0f;
    KEL::InitAppSettings();
}

void EngineFixture::TearDown() {
    KEL::Shutdown();
    ClearCallbackSlots();
    // The fake clock dies with the fixture, so it is detached last, after the shutdown.
    KEL::SetClock(nullptr);
}

}  // namespace KELTest
