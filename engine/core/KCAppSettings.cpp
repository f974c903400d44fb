#include "engine/core/KCAppSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KIClock.h"

KCAppSettings::KCAppSettings() { SetDefaults(); }

void KCAppSettings::SetDefaults() {
    fullscreen = false;
    fit = false;
    running = false;
    title = "Kelvane Game";
    name = "Kelvane";
    desktopWidth = desktopHeight = 0;
    width = 1024;
    height = 768;
    drawRate = 0;
    drawLimit = 60;
    updateRate = 0;
    updateLimit = 0;
    drawAccumulator = updateAccumulator = 0.0f;
    drawCount = updateCount = 0;
    updatedSinceDraw = false;
    openSoundInBackground = false;
    stillFrames = 0;
    sleepWhenStill = true;
    pacedLimit = 0;
    wokeFromStill = false;
    nextWake = -1.0f;
    sinceStep = 0.0f;
    eventsArrived = false;
    timer = KCFrameTimer(nullptr);
}

bool KCAppSettings::ThrottleUpdate() {
    const float elapsed = timer.Tick();
    updateAccumulator += elapsed;
    sinceStep += elapsed;
    // The waits the last step reported (its update and draw callbacks).
    if (const float wake = KEL::TakeNextWake(); wake >= 0.0f && (nextWake < 0.0f || wake < nextWake)) {
        nextWake = wake;
    }
    if (updateLimit == 0) return true;
    if (IsIdle() && sleepWhenStill) return WaitWhileStill();
    const int limit = updateLimit;
    if (limit != pacedLimit) {
        // The pace changed: the steps of this second are counted as if it
        // had run at the new pace all along, so that neither a burst of
        // steps nor a long sleep follows the change.
        if (pacedLimit != 0) updateCount = static_cast<int>(updateAccumulator * static_cast<float>(limit));
        pacedLimit = limit;
    }
    float due = static_cast<float>(updateCount + 1) * (1.0f / static_cast<float>(limit));
    if (updateAccumulator >= due) return true;
    // The millisecond clock makes the step due at a whole millisecond: one
    // sleep to it (rounded up), not a short sleep after a truncated one.
    const auto ms = static_cast<std::uint32_t>(std::ceil((due - updateAccumulator) * 1000.0f));
    KEL::Sleep(ms);
    return false;
}

bool KCAppSettings::WaitWhileStill() {
    pacedLimit = kStillPace;
    float wait = nextWake < 0.0f ? kMaxStillWait : std::min(nextWake, kMaxStillWait);
    wait -= sinceStep;
    // Rounded up: a timer woken a millisecond early would cost one more wait.
    const auto ms = wait > 0.0f ? static_cast<std::uint32_t>(std::ceil(wait * 1000.0f)) : 0u;
    if (ms > 0) eventsArrived = KEL::WaitForEvents(ms);
    wokeFromStill = true;
    const float waited = timer.Tick();
    updateAccumulator += waited;
    sinceStep += waited;
    return true;
}
