#pragma once
// "bot_transform": moves a whole transform (pivot, rotation, scale,
// position) to a target transform's world values over a duration.
#include "engine/bots/KC_BOT_SIMPLE.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

class KC_BOT_TRANSFORM : public KC_BOT_SIMPLE {
public:
    KS_TRANSFORM3* transform;  // null once the move has ended
    KS_TRANSFORM3 start;       // taken when the delay runs out
    KS_TRANSFORM3 target;      // the target's world transform at construction
    KS_BOT_DELAY delay;
    float duration;
    float elapsed = 0.0f;

    // A null target keeps the transform where it is.
    KC_BOT_TRANSFORM(float duration, KS_TRANSFORM3* transform, const KS_TRANSFORM3* target, float delay);

protected:
    int Step(float dt) override;
    void FinishNow() override;

private:
    void CaptureStart();
};

}  // namespace KEL
