#pragma once
// The hit area of a widget: a circle or a rectangle bound to a transform,
// tested against a pointer in screen pixels.
#include "engine/render/KS_TRANSFORM3.h"

struct KS_HOTSPOT {
    static constexpr int kCircle = 1;
    static constexpr int kRectangle = 2;

    int shape = 0;          // 1 circle, 2 rectangle; any other never hits
    float a = 0.0f;         // the circle's radius, or the rectangle's width
    float b = 0.0f;         // the rectangle's height
    float reserved = 0.0f;
    KS_TRANSFORM3* transform = nullptr;  // not owned
    int reservedInt = 0;

    static KS_HOTSPOT Circle(float radius, KS_TRANSFORM3* on) { return {kCircle, radius, 0.0f, 0.0f, on, 0}; }
    static KS_HOTSPOT Rectangle(float width, float height, KS_TRANSFORM3* on) {
        return {kRectangle, width, height, 0.0f, on, 0};
    }

    // Circle: within the radius (not scaled) of the world position, strictly.
    // Rectangle: the width x height rectangle scaled by the world scale and
    // turned with the world rotation about the world position (for the
    // centred pivots widgets use, the rectangle centred on the position);
    // edges excluded. False without a transform.
    bool HitTest(float x, float y) const;
};

namespace KEL {
// A hot spot that may not exist yet: the pointer counts as outside.
inline bool HitTest(const KS_HOTSPOT* spot, float x, float y) { return spot != nullptr && spot->HitTest(x, y); }
}  // namespace KEL
