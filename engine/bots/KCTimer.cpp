/*
 * Adds up frame deltas until the interval is reached, then calls back once and answers done.
 */
#include "engine/bots/KCTimer.h"

#include "engine/platform/KCFrameTimer.h"

namespace KEL {

KCTimer::KCTimer(float interval_, int (*fn_)(void*), void* user_) : user(user_), fn(fn_), interval(interval_) {}

int KCTimer::Message(int msg, float, float, float, void*) {
    if (msg == MSG_FINISH) {
        elapsed = interval;
        return 0;
    }
    if (msg != MSG_UPDATE || active == 0) return 0;
    elapsed += g_FrameDelta.load(std::memory_order_relaxed);
    if (!(interval <= elapsed)) {
        WakeWithin(interval - elapsed);
        return 0;
    }
    // Cleared before the callback runs, so an update sent from inside it cannot fire the timer
    // again.
    active = 0;
    elapsed = 0.0f;
    if (fn != nullptr) fn(user);
    return MSG_RESULT_DONE;
}

}  // namespace KEL
