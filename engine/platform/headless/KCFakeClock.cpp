#include "engine/platform/headless/KCFakeClock.h"

namespace KEL {

void KCFakeClock::SleepMs(std::uint32_t ms) {
    sleeps_.push_back(ms);
    // A real sleep of 0 ms still lets time pass; without this a loop that
    // polls the clock between zero sleeps would never see time move.
    now_ += ms == 0 ? 1 : ms;
}

std::uint64_t KCFakeClock::TotalSlept() const {
    std::uint64_t total = 0;
    for (auto s : sleeps_) total += s;
    return total;
}

KCFakeClock::~KCFakeClock() {
    if (GetClock() == this) SetClock(nullptr);
}

}  // namespace KEL
