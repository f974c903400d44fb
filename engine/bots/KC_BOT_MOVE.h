#pragma once
// The simple bots that move a transform's position: a straight move to a
// target, a move by an offset, and quadratic and cubic Bezier moves.
#include "engine/bots/KC_BOT_SIMPLE.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

// Moves the position to a target over a duration ("bot_move"). The start is
// captured when the start delay runs out (at once without one). A duration of
// 0 becomes distance / speed with a speed, else 1 second.
class KC_BOT_MOVE : public KC_BOT_SIMPLE {
public:
    KS_TRANSFORM3* transform;  // null once the move has ended
    KS_VECTOR3 start;
    KS_VECTOR3 target;
    KS_BOT_DELAY delay;
    float elapsed = 0.0f;
    float duration;
    float inverseDuration = 0.0f;

    KC_BOT_MOVE(float duration, float speed, KS_TRANSFORM3* transform, float x, float y, float z, float delay);

protected:
    int Step(float dt) override;
    void FinishNow() override { EndMove(); }

private:
    void CaptureStart();
    int EndMove();
    float m_speed;
};

// Moves the position by an offset over a duration, adding to it each frame;
// no start delay, MSG_FINISH not handled. Keeps the base name, order key and
// draw group.
class KC_BOT_MOVE_ON : public KC_BOT_SIMPLE {
public:
    KS_TRANSFORM3* transform;
    float offsetX;
    float offsetY;
    float duration;
    float speed;
    float remaining;

    // Duration 0: with a speed, offset length / speed; without, 1 second (the
    // speed becomes the length). A duration without a speed gives the speed.
    KC_BOT_MOVE_ON(float duration, float speed, KS_TRANSFORM3* transform, float offsetX, float offsetY);

protected:
    int Step(float dt) override;
};

// The common part of the Bezier moves: the start point is the position when
// the start delay runs out; each frame adds the curve's advance to the
// position, so other moves of the same transform add up.
class KC_BOT_MOVE_CURVE : public KC_BOT_SIMPLE {
public:
    KS_TRANSFORM3* transform;
    KS_VECTOR3 p0;
    KS_BOT_DELAY delay;
    float duration;
    float speed;
    float remaining = 0.0f;
    float t = 0.0f;  // curve parameter reached

protected:
    KC_BOT_MOVE_CURVE(const char* kind, KS_TRANSFORM3* transform, const KS_VECTOR3& end, float duration,
                      float speed, float delay);
    // The curve's point at u.
    virtual KS_VECTOR3 Point(float u) const = 0;
    // Adds Point(t + dt / duration) - Point(t) to the position; the curve
    // parameter stops at 1, so the moves never pass the end point.
    void Advance(float dt);
    // P0 from the position; duration, speed and remaining from the length
    // of the move: with a duration the speed follows, with a speed the
    // duration, with neither 1 second.
    void CaptureStart();

    KS_VECTOR3 m_end;
};

// "bot_move_quadbezier": through a control point to an end point. The end
// step puts the position on the end point.
class KC_BOT_MOVE_QUADBEZIER : public KC_BOT_MOVE_CURVE {
public:
    KS_VECTOR3 control;

    KC_BOT_MOVE_QUADBEZIER(KS_TRANSFORM3* transform, const KS_VECTOR3& control, const KS_VECTOR3& end,
                           float duration, float speed, float delay);

protected:
    KS_VECTOR3 Point(float u) const override;
    int Step(float dt) override;
    void FinishNow() override;
};

// "bot_move_cubebezier": through P1 and P2 to P3. The end step leaves the
// position where the moves took it.
class KC_BOT_MOVE_CUBEBEZIER : public KC_BOT_MOVE_CURVE {
public:
    KS_VECTOR3 p1;
    KS_VECTOR3 p2;

    KC_BOT_MOVE_CUBEBEZIER(KS_TRANSFORM3* transform, const KS_VECTOR3& p1, const KS_VECTOR3& p2,
                           const KS_VECTOR3& p3, float duration, float speed, float delay);

protected:
    KS_VECTOR3 Point(float u) const override;
    int Step(float dt) override;
    void FinishNow() override;
};

}  // namespace KEL
