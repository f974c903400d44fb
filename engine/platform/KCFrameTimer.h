#pragma once
// Millisecond frame timer: each tick measures the time since the last one.
#include <atomic>
#include <cstdint>

struct KCFrameTimer {
    std::atomic<float>* output = nullptr;  // where each tick's delta is also written
    std::uint32_t startTime = 0;      // clock reading at creation
    std::uint32_t currentTime = 0;    // clock reading of the last tick
    std::uint32_t previousTime = 0;   // the next delta is measured from here
    float total = 0.0f;               // sum of all deltas, seconds
    float delta = 0.0f;               // last delta, seconds
    float maxDelta = 0.0f;            // largest delta a tick reports; 0: none

    explicit KCFrameTimer(std::atomic<float>* out = nullptr);

    // Restarts the timer at the current clock reading.
    void Start();
    // Measures the time since the previous tick; returns the delta in seconds.
    float Tick();
    // The same without the clamp: the loop uses it after a still screen's
    // wait, so that the timers waiting through it advance by all of it.
    float TickWhole();

private:
    float Advance(bool clamp);
};

namespace KEL {
// The duration of the last update step in seconds, clamped by the engine's
// frame timer. Written on the main thread, read by the sound thread too.
extern std::atomic<float> g_FrameDelta;

// Whatever waits on the game's time (a start delay, a timer, a countdown that
// a label shows) says in every update step how long it still waits, in
// seconds of that time: a still screen, which otherwise sleeps until input,
// wakes by then. Main thread only.
void WakeWithin(float seconds);
// The shortest wait reported since the last call, and forgets it; a
// negative value when nothing reported one.
float TakeNextWake();
}  // namespace KEL
