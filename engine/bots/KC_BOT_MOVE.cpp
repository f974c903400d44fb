/*
 * Moves a transform's position over time, either by writing interpolated positions or by adding
 * increments. Each bot settles its duration from the given duration, speed and distance, then
 * steps until its time is used up and ends. The straight move overwrites the position each step,
 * while the offset and curve moves add to it, so changes made elsewhere between steps survive.
 * Bots with a delay must capture their start before the first moving step, since that is where a
 * missing duration is worked out.
 */
#include "engine/bots/KC_BOT_MOVE.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KelText.h"

namespace KEL {

namespace {

float Distance(const KS_VECTOR3& a, const KS_VECTOR3& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

KC_BOT_MOVE::KC_BOT_MOVE(float duration_, float speed, KS_TRANSFORM3* transform_, float x, float y, float z,
                         float delay_)
    : KC_BOT_SIMPLE("bot_move"), transform(transform_), target{x, y, z}, duration(duration_), m_speed(speed) {
    delay.remaining = delay_;
    if (!delay.Pending()) CaptureStart();
}

void KC_BOT_MOVE::CaptureStart() {
    start = transform != nullptr ? transform->position : target;
    // A distance of 30 at speed 10 gives 3 seconds. This has to wait for the start position,
    // because the distance depends on it.
    if (duration == 0.0f) duration = m_speed != 0.0f ? Distance(start, target) / m_speed : 1.0f;
    inverseDuration = duration != 0.0f ? 1.0f / duration : 0.0f;
}

int KC_BOT_MOVE::Step(float dt) {
    if (delay.Wait(dt, [this] { CaptureStart(); })) return 0;
    // Elapsed time is used before it is advanced, so the first step writes the start. With
    // duration 1 and dt 0.25 the steps write t = 0, 0.25, 0.5, 0.75 and 1, and the sixth ends the
    // move.
    if (!(elapsed <= duration)) return EndMove();
    // A zero duration (no distance to go at a speed) is at its target at once.
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    if (transform != nullptr) {
        KS_VECTOR3& p = transform->position;
        if (t <= 0.0f) {
            p = start;
        } else if (t >= 1.0f) {
            p = target;
        } else {
            p = {start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t,
                 start.z + (target.z - start.z) * t};
        }
    }
    elapsed += dt;
    return 0;
}

int KC_BOT_MOVE::EndMove() {
    elapsed = duration + 1.0f;
    if (transform != nullptr) {
        transform->position = target;
        // Dropped before End fires the callback, so this bot no longer touches the transform from
        // then on.
        transform = nullptr;
    }
    return End();
}

KC_BOT_MOVE_ON::KC_BOT_MOVE_ON(float duration_, float speed_, KS_TRANSFORM3* transform_, float offsetX_,
                               float offsetY_)
    : transform(transform_), offsetX(offsetX_), offsetY(offsetY_), duration(duration_), speed(speed_) {
    // Offset (3, 4) has length 5: speed 2 gives 2.5 seconds, and a duration of 5 without a speed
    // gives speed 1. If both are passed, both are kept and the duration alone drives the steps.
    const float length = std::sqrt(offsetX * offsetX + offsetY * offsetY);
    if (duration == 0.0f) {
        if (speed != 0.0f) {
            duration = length / speed;
        } else {
            duration = 1.0f;
            speed = length;
        }
    } else if (speed == 0.0f) {
        speed = length / duration;
    }
    remaining = duration;
}

int KC_BOT_MOVE_ON::Step(float dt) {
    remaining -= dt;
    // Strictly below zero, so a step landing exactly on zero still moves: offset 10 over 1 second
    // at dt 0.25 adds 2.5 four times, then the fifth step ends.
    if (remaining < 0.0f) return End();
    if (transform != nullptr && duration > 0.0f) {
        transform->position.x += offsetX / duration * dt;
        transform->position.y += offsetY / duration * dt;
    }
    return 0;
}

KC_BOT_MOVE_CURVE::KC_BOT_MOVE_CURVE(const char* kind, KS_TRANSFORM3* transform_, const KS_VECTOR3& end,
                                     float duration_, float speed_, float delay_)
    : KC_BOT_SIMPLE(kind), transform(transform_), duration(duration_), speed(speed_), m_end(end) {
    // The capture is left to the derived constructors, which run it when no delay is pending.
    delay.remaining = delay_;
}

void KC_BOT_MOVE_CURVE::CaptureStart() {
    p0 = transform != nullptr ? transform->position : m_end;
    // Straight-line distance, not the length of the curve, so the speed is only nominal on a bent
    // path. A zero distance with a speed gives duration 0, and both Step methods then end before
    // Advance divides by it.
    const float length = Distance(p0, m_end);
    if (duration != 0.0f) {
        speed = length / duration;
    } else if (speed == 0.0f) {
        duration = 1.0f;
        speed = length;
    } else {
        duration = length / speed;
    }
    remaining = duration;
}

void KC_BOT_MOVE_CURVE::Advance(float dt) {
    const float next = std::min(t + dt / duration, 1.0f);
    if (transform != nullptr) {
        const KS_VECTOR3 a = Point(t), b = Point(next);
        transform->position.x += b.x - a.x;
        transform->position.y += b.y - a.y;
        transform->position.z += b.z - a.z;
    }
    t = next;
}

KC_BOT_MOVE_QUADBEZIER::KC_BOT_MOVE_QUADBEZIER(KS_TRANSFORM3* transform_, const KS_VECTOR3& control_,
                                               const KS_VECTOR3& end, float duration_, float speed_, float delay_)
    : KC_BOT_MOVE_CURVE("bot_move_quadbezier", transform_, end, duration_, speed_, delay_), control(control_) {
    if (!delay.Pending()) CaptureStart();
}

KS_VECTOR3 KC_BOT_MOVE_QUADBEZIER::Point(float u) const {
    // The ends are returned exactly, without rounding from the weights. In between the weights sum
    // to 1: u = 0.5 gives 0.25, 0.5 and 0.25.
    if (u == 0.0f) return p0;
    if (u == 1.0f) return m_end;
    const float v = 1.0f - u;
    const float w0 = v * v, w1 = 2.0f * u * v, w2 = u * u;
    return {w0 * p0.x + w1 * control.x + w2 * m_end.x, w0 * p0.y + w1 * control.y + w2 * m_end.y,
            w0 * p0.z + w1 * control.z + w2 * m_end.z};
}

int KC_BOT_MOVE_QUADBEZIER::Step(float dt) {
    if (delay.Wait(dt, [this] { CaptureStart(); })) return 0;
    // Time is taken off before the test, so the step that uses up the duration snaps to the end
    // point instead of advancing. With duration 1 and dt 0.5, the second step finishes.
    if (remaining > 0.0f) remaining -= dt;
    if (!(remaining > 0.0f)) {
        FinishNow();
        return MSG_RESULT_DONE;
    }
    Advance(dt);
    return 0;
}

void KC_BOT_MOVE_QUADBEZIER::FinishNow() {
    remaining = 0.0f;
    if (transform != nullptr) transform->position = m_end;
    End();
}

KC_BOT_MOVE_CUBEBEZIER::KC_BOT_MOVE_CUBEBEZIER(KS_TRANSFORM3* transform_, const KS_VECTOR3& p1_,
                                               const KS_VECTOR3& p2_, const KS_VECTOR3& p3, float duration_,
                                               float speed_, float delay_)
    : KC_BOT_MOVE_CURVE("bot_move_cubebezier", transform_, p3, duration_, speed_, delay_), p1(p1_), p2(p2_) {
    if (!delay.Pending()) CaptureStart();
}

KS_VECTOR3 KC_BOT_MOVE_CUBEBEZIER::Point(float u) const {
    KS_VECTOR3 out;
    CubicBezier(&out, p0, p1, p2, m_end, u);
    return out;
}

int KC_BOT_MOVE_CUBEBEZIER::Step(float dt) {
    if (delay.Wait(dt, [this] { CaptureStart(); })) return 0;
    // Tested before time is taken off, unlike the quadratic move: with duration 1 and dt 0.5, two
    // steps advance to t = 1 and the third ends. The end step writes no position, so the last
    // advance must come first.
    if (!(remaining > 0.0f)) {
        FinishNow();
        return MSG_RESULT_DONE;
    }
    Advance(dt);
    remaining -= dt;
    return 0;
}

void KC_BOT_MOVE_CUBEBEZIER::FinishNow() {
    remaining = 0.0f;
    End();
}

}  // namespace KEL
