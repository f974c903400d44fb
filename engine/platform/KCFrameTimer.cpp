/*
 * Turns readings of a millisecond clock into seconds per step, and holds the shortest wait given
 * to WakeWithin until TakeNextWake collects it. Each tick measures from the reading of the one
 * before, so no time is lost between ticks.
 */
#include "engine/platform/KCFrameTimer.h"

#include "engine/platform/KIClock.h"

namespace KEL {
std::atomic<float> g_FrameDelta{0.0f};

namespace {
// Negative means that nothing waits; WakeWithin stores no value below 0.
float g_NextWake = -1.0f;
}

void WakeWithin(float seconds) {
    if (!(seconds >= 0.0f)) seconds = 0.0f;  // due already, or not a number
    if (g_NextWake < 0.0f || seconds < g_NextWake) g_NextWake = seconds;
}

float TakeNextWake() {
    const float wake = g_NextWake;
    g_NextWake = -1.0f;
    return wake;
}
}  // namespace KEL

KCFrameTimer::KCFrameTimer(std::atomic<float>* out) : output(out) { Start(); }

void KCFrameTimer::Start() {
    std::uint32_t now = KEL::TimeGetTime();
    startTime = currentTime = previousTime = now;
    total = delta = 0.0f;
}

float KCFrameTimer::Tick() { return Advance(true); }

float KCFrameTimer::TickWhole() { return Advance(false); }

float KCFrameTimer::Advance(bool clamp) {
    std::uint32_t now = KEL::TimeGetTime();
    std::uint32_t d = now - previousTime;  // unsigned: a wrap still gives the true difference
    currentTime = now;
    previousTime = now;
    delta = static_cast<float>(d) / 1000.0f;
    // With maxDelta 0.1 a gap of 250 ms counts as 0.1, in total as well.
    if (clamp && maxDelta != 0.0f && delta > maxDelta) delta = maxDelta;
    if (output != nullptr) output->store(delta);
    total += delta;
    return delta;
}
