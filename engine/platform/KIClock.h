#pragma once
// The engine's time source: a wrapping millisecond counter, a sleep and the
// wall clock in whole seconds since 1970. The system clock is used unless a
// test installs its own (a fake clock).
#include <cstdint>

namespace KEL {

class KIClock {
public:
    virtual ~KIClock() = default;
    // Milliseconds on a steady clock, wrapping at 2^32.
    virtual std::uint32_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
    // Wall-clock seconds since 1970, 64-bit (the system's time of day; it may
    // be set back, unlike the millisecond counter). The default reads the
    // system's time of day.
    virtual std::int64_t WallSeconds();
};

// The clock in use; never null.
KIClock* GetClock();
// Installs a clock (not owned); null restores the system clock.
void SetClock(KIClock* clock);

// The millisecond counter of the clock in use.
std::uint32_t TimeGetTime();
// Sleeps on the clock in use.
void Sleep(std::uint32_t ms);
// Wall-clock seconds since 1970 of the clock in use.
std::int64_t WallSeconds();

}  // namespace KEL
