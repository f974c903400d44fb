#pragma once
// A clock for tests: time moves only when told to, and sleeping advances it.
// The wall clock is separate: it moves only when set or advanced, and may be
// set back.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/platform/KIClock.h"

namespace KEL {

class KCFakeClock final : public KIClock {
public:
    explicit KCFakeClock(std::uint32_t start = 0) : now_(start) {}

    std::uint32_t NowMs() override { return now_.load(); }
    void SleepMs(std::uint32_t ms) override;

    void Advance(std::uint32_t ms) { now_ += ms; }
    void Set(std::uint32_t ms) { now_ = ms; }

    std::int64_t WallSeconds() override { return wall_.load(); }
    void SetWallSeconds(std::int64_t seconds) { wall_ = seconds; }
    void AdvanceWallSeconds(std::int64_t seconds) { wall_ += seconds; }

    // Every sleep requested so far, in order.
    const std::vector<std::uint32_t>& Sleeps() const { return sleeps_; }
    std::uint64_t TotalSlept() const;

    // Installs this clock as the engine's clock for the object's lifetime.
    void Install() { SetClock(this); }
    ~KCFakeClock() override;

private:
    std::atomic<std::uint32_t> now_;
    std::atomic<std::int64_t> wall_{0};
    std::vector<std::uint32_t> sleeps_;
};

}  // namespace KEL
