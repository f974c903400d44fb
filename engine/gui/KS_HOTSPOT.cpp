/*
 * Decides whether a pointer position falls inside a circle or a turned rectangle placed by a
 * transform's world position.
 */
#include "engine/gui/KS_HOTSPOT.h"

#include <algorithm>
#include <cmath>

bool KS_HOTSPOT::HitTest(float x, float y) const {
    if ((shape != kCircle && shape != kRectangle) || transform == nullptr) return false;
    const KS_TRANSFORM3 w = transform->GetWorld();
    const float X = w.position.x;
    const float Y = w.position.y;
    if (shape == kCircle) {
        const float r = a;
        // The bounding box rejects distant points before the square root. With radius 20 around
        // (100, 100), the point (115, 115) passes here but fails below, at a distance of about
        // 21.2.
        if (x > X + r || x < X - r || y > Y + r || y < Y - r) return false;
        return std::sqrt((X - x) * (X - x) + (Y - y) * (Y - y)) < r;
    }
    const float sw = a * w.scale.x;
    const float sh = b * w.scale.y;
    const float g = std::max(sw, sh) / 2.0f;
    if (!(X - g < x && x < X + g && Y - g < y && y < Y + g)) return false;
    // The pointer is turned backwards about the position instead of turning the rectangle
    // forwards, so the final test can compare plain ranges.
    const float m = -w.rotation.z;
    float tx = x;
    float ty = y;
    if (m != 0.0f) {
        const float c = std::cos(m);
        const float s = std::sin(m);
        tx = X + (x - X) * c - (y - Y) * s;
        ty = Y + (y - Y) * c + (x - X) * s;
    }
    const float u = (X - tx + w.pivot.x) * w.scale.x;
    const float v = (Y - ty + w.pivot.y) * w.scale.y;
    return 0.0f < u && u < sw && 0.0f < v && v < sh;
}
