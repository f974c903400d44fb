/*
 * Blends the four parts of a transform, component by component, from a captured start to a target
 * fixed at construction. Updates run the delay, then the blend; the end step writes the exact
 * target values and lets go of the transform before the callback fires.
 */
#include "engine/bots/KC_BOT_TRANSFORM.h"

namespace KEL {

namespace {

KS_VECTOR3 Lerp(const KS_VECTOR3& a, const KS_VECTOR3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

KC_BOT_TRANSFORM::KC_BOT_TRANSFORM(float duration_, KS_TRANSFORM3* transform_, const KS_TRANSFORM3* target_,
                                   float delay_)
    : KC_BOT_SIMPLE("bot_transform"), transform(transform_), duration(duration_) {
    if (target_ != nullptr) {
        // A snapshot, so later movement of the target object is not followed.
        target = target_->GetWorld();
    } else if (transform != nullptr) {
        target = *transform;
    }
    delay.remaining = delay_;
    if (!delay.Pending()) CaptureStart();
}

void KC_BOT_TRANSFORM::CaptureStart() {
    if (transform != nullptr) start = *transform;
}

int KC_BOT_TRANSFORM::Step(float dt) {
    if (delay.Wait(dt, [this] { CaptureStart(); })) return 0;
    // Advanced before use, so the first step already moves: duration 1 with dt 0.25 writes t =
    // 0.25 to 1 in four steps and ends on the fifth.
    elapsed += dt;
    if (!(elapsed <= duration)) {
        FinishNow();
        return MSG_RESULT_DONE;
    }
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    if (transform != nullptr) {
        transform->pivot = Lerp(start.pivot, target.pivot, t);
        transform->rotation = Lerp(start.rotation, target.rotation, t);
        transform->scale = Lerp(start.scale, target.scale, t);
        transform->position = Lerp(start.position, target.position, t);
    }
    return 0;
}

void KC_BOT_TRANSFORM::FinishNow() {
    if (transform != nullptr) {
        transform->pivot = target.pivot;
        transform->rotation = target.rotation;
        transform->scale = target.scale;
        transform->position = target.position;
        transform = nullptr;
    }
    End();
}

}  // namespace KEL
