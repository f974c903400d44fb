#include "engine/core/KCAppSettings.h"

#include <cmath>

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
    idleUpdateLimit = 32;
    pacedLimit = 0;
    eventsArrived = false;
    timer = KCFrameTimer(nullptr);
}

bool KCAppSettings::ThrottleUpdate() {
    updateAccumulator += timer.Tick();
    if (updateLimit == 0) return true;
    int limit = updateLimit;
    if (IsIdle() && idleUpdateLimit > 0 && idleUpdateLimit < limit) limit = idleUpdateLimit;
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
    if (IsIdle()) {
        // A still screen sleeps on the window instead: input ends the wait
        // and its step runs at once.
        if (!KEL::WaitForEvents(ms)) return false;
        // A step for the input, outside the pace: the paced steps keep their
        // times (input that counts brings the full pace back anyway).
        --updateCount;
        eventsArrived = true;
        return true;
    }
    KEL::Sleep(ms);
    return false;
}
