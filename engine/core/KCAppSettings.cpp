#include "engine/core/KCAppSettings.h"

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
    timer = KCFrameTimer(nullptr);
}

bool KCAppSettings::ThrottleUpdate() {
    updateAccumulator += timer.Tick();
    if (updateLimit == 0) return true;
    float due = static_cast<float>(updateCount + 1) * (1.0f / static_cast<float>(updateLimit));
    if (updateAccumulator >= due) return true;
    KEL::Sleep(static_cast<std::uint32_t>((due - updateAccumulator) * 1000.0f));
    return false;
}
