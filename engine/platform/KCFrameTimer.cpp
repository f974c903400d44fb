#include "engine/platform/KCFrameTimer.h"

#include "engine/platform/KIClock.h"

namespace KEL {
std::atomic<float> g_FrameDelta{0.0f};
}

KCFrameTimer::KCFrameTimer(std::atomic<float>* out) : output(out) { Start(); }

void KCFrameTimer::Start() {
    std::uint32_t now = KEL::TimeGetTime();
    startTime = currentTime = previousTime = now;
    total = delta = 0.0f;
}

float KCFrameTimer::Tick() {
    std::uint32_t now = KEL::TimeGetTime();
    std::uint32_t d = now - previousTime;  // unsigned: a wrap still gives the true difference
    currentTime = now;
    previousTime = now;
    delta = static_cast<float>(d) / 1000.0f;
    if (maxDelta != 0.0f && delta > maxDelta) delta = maxDelta;
    if (output != nullptr) output->store(delta);
    total += delta;
    return delta;
}
