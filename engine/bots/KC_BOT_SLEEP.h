#pragma once
// The simple bots that wait: a sleep that only fires its callback, and a
// sleep that then copies a kept value into a target.
#include "engine/bots/KC_BOT_SIMPLE.h"

namespace KEL {

// "bot_sleep": waits `time` seconds, then fires the callback.
class KC_BOT_SLEEP : public KC_BOT_SIMPLE {
public:
    float time;

    // `onDone` (copied) may be null.
    KC_BOT_SLEEP(float time, const KS_CALLBACK* onDone);

protected:
    int Step(float dt) override;
    void FinishNow() override;
};

// "bot_sleep_template": after the delay copies the kept value into the target
// (when set) and fires the callback. MSG_FINISH is not handled.
template <class T>
class KT_BOT_SLEEP : public KC_BOT_SIMPLE {
public:
    float delay;
    T* target;  // not owned
    T value;    // copied at construction

    KT_BOT_SLEEP(float delay_, T* target_, const T& value_, const KS_CALLBACK* onDone = nullptr)
        : KC_BOT_SIMPLE("bot_sleep_template"), delay(delay_), target(target_), value(value_) {
        if (onDone != nullptr) callback = *onDone;
    }

    // A new bot (windows show and hide instantly with it).
    static KT_BOT_SLEEP* Make(T* target, float delay, const T& value) {
        return new KT_BOT_SLEEP(delay, target, value);
    }

protected:
    int Step(float dt) override {
        delay -= dt;
        if (delay > 0.0f) {
            WakeWithin(delay);
            return 0;
        }
        if (target != nullptr) *target = value;
        return End();
    }
};

}  // namespace KEL
