/*
 * Routes update, callback and finish messages to the derived bot's Step and FinishNow until End
 * marks it finished.
 */
#include "engine/bots/KC_BOT_SIMPLE.h"

#include "engine/platform/KCFrameTimer.h"

namespace KEL {

KC_BOT_SIMPLE::KC_BOT_SIMPLE(const char* kind) {
    name = kind;
    orderKey = kTopOrderKey;
    drawGroup = 0;
}

int KC_BOT_SIMPLE::Message(int msg, float, float, float, void* param) {
    switch (msg) {
        case MSG_UPDATE:
            if (m_ended) return MSG_RESULT_DONE;
            return Step(g_FrameDelta.load(std::memory_order_relaxed));
        case MSG_SET_CALLBACK:
            if (param != nullptr) callback = *static_cast<const KS_CALLBACK*>(param);
            return 0;
        case MSG_FINISH:
            if (!m_ended) FinishNow();
            return 0;
        default: return 0;
    }
}

int KC_BOT_SIMPLE::End() {
    // Set before the callback runs, so a MSG_FINISH sent from inside it cannot run the end step
    // again.
    m_ended = true;
    KS_CALLBACK::Invoke(&callback);
    return MSG_RESULT_DONE;
}

}  // namespace KEL
