#pragma once
// The common part of the simple bots: their kind as the name, the top order
// key, draw group 0, a completion callback set by MSG_SET_CALLBACK, and the
// end protocol: the end step writes the end value, fires the callback once
// and answers MSG_RESULT_DONE; MSG_FINISH runs the end step at once (for the
// bots that handle it) and the next update answers MSG_RESULT_DONE without a
// second callback.
#include "engine/bots/KC_BASE.h"
#include "engine/core/KS_CALLBACK.h"
#include "engine/platform/KCFrameTimer.h"

namespace KEL {

class KC_BOT_SIMPLE : public KC_BASE {
public:
    KS_CALLBACK callback;  // completion callback

    int Message(int msg, float a, float b, float c, void* param) override;

    // Whether the end step has run.
    bool HasEnded() const { return m_ended; }

protected:
    // A simple bot named after its kind, updated first and never drawn by a
    // list with the default draw filter.
    explicit KC_BOT_SIMPLE(const char* kind);
    // Keeps the base name, order key and draw group.
    KC_BOT_SIMPLE() = default;

    // One update before the end step has run.
    virtual int Step(float dt) = 0;
    // MSG_FINISH before the end step has run; the base does nothing.
    virtual void FinishNow() {}
    // Marks the bot ended, fires the callback; answers MSG_RESULT_DONE.
    int End();

private:
    bool m_ended = false;
};

// A start delay counted down by the updates; `Wait` answers true while it is
// still running (that update does nothing else) and calls `onElapsed` on the
// update where it runs out.
struct KS_BOT_DELAY {
    float remaining = 0.0f;

    bool Pending() const { return remaining > 0.0f; }
    template <class Fn>
    bool Wait(float dt, Fn onElapsed) {
        if (!Pending()) return false;
        remaining -= dt;
        if (!Pending()) {
            onElapsed();
        } else {
            WakeWithin(remaining);
        }
        return true;
    }
};

}  // namespace KEL
