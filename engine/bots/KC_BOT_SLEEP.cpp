/*
 * Counts the wait down by each frame's delta and ends at zero or below, or early on MSG_FINISH.
 */
#include "engine/bots/KC_BOT_SLEEP.h"

namespace KEL {

KC_BOT_SLEEP::KC_BOT_SLEEP(float time_, const KS_CALLBACK* onDone) : KC_BOT_SIMPLE("bot_sleep"), time(time_) {
    if (onDone != nullptr) callback = *onDone;
}

int KC_BOT_SLEEP::Step(float dt) {
    time -= dt;
    if (time > 0.0f) return 0;
    time = 0.0f;
    return End();
}

void KC_BOT_SLEEP::FinishNow() {
    time = 0.0f;
    End();
}

}  // namespace KEL
