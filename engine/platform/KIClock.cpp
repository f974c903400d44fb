#include "engine/platform/KIClock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace KEL {
namespace {

class SystemClock final : public KIClock {
public:
    std::uint32_t NowMs() override {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
    }
    void SleepMs(std::uint32_t ms) override {
        if (ms == 0) {
            // A sleep of 0 gives the rest of the time slice away. A yield on
            // an otherwise idle system returns at once, and a caller waiting
            // for the millisecond counter to move on would spin a whole core
            // for up to a millisecond: a quarter of one is waited instead.
            std::this_thread::sleep_for(std::chrono::microseconds(250));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

SystemClock g_SystemClock;
std::atomic<KIClock*> g_Clock{&g_SystemClock};

}  // namespace

std::int64_t KIClock::WallSeconds() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

KIClock* GetClock() { return g_Clock.load(std::memory_order_acquire); }

void SetClock(KIClock* clock) {
    g_Clock.store(clock != nullptr ? clock : &g_SystemClock, std::memory_order_release);
}

std::uint32_t TimeGetTime() { return GetClock()->NowMs(); }

void Sleep(std::uint32_t ms) { GetClock()->SleepMs(ms); }

std::int64_t WallSeconds() { return GetClock()->WallSeconds(); }

}  // namespace KEL
