#pragma once
// Moves a value from one point to another over a duration, writing it into a
// target each frame: the start before the first frame, the end once the
// duration has run.
#include "engine/bots/KCBot.h"

namespace KEL {

template <class T>
class KCBot_LerpT : public KCBot {
public:
    T from;
    T to;
    float duration;
    T* target;  // not owned; may be null
    float elapsed = 0.0f;

    KCBot_LerpT(const T& from_, const T& to_, float duration_, T* target_, float delay_ = 0.0f)
        : KCBot(delay_), from(from_), to(to_), duration(duration_), target(target_) {}

    // A duration of 0 or less puts the end at once.
    int Tick(float dt) override {
        elapsed += dt;
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        if (target != nullptr) {
            if (t <= 0.0f) {
                *target = from;
            } else if (t >= 1.0f) {
                *target = to;
            } else {
                *target = Mix(from, to, t);
            }
        }
        if (!(elapsed >= duration)) return 0;
        Finish();
        return MSG_RESULT_DONE;
    }

    // Marks the whole duration as run and calls the completion callback.
    void Finish() override {
        elapsed = duration;
        CallCompletion();
    }

private:
    static KS_VECTOR2 Mix(const KS_VECTOR2& a, const KS_VECTOR2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static float Mix(float a, float b, float t) { return a + (b - a) * t; }
};

}  // namespace KEL

using KEL::KCBot_LerpT;
