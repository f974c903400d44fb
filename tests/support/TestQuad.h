#pragma once
// The four vertices of an axis-aligned rectangle with the whole texture,
// top-left first and clockwise on screen, for tests that draw by hand.
#include "engine/render/KelRenderTypes.h"

namespace KELTest {

struct TestQuad {
    KS_VERTEX v[4];
    TestQuad(float x, float y, float w, float h, KS_COLOR color = 0xFFFFFFFF) {
        const float xs[4] = {x, x + w, x + w, x};
        const float ys[4] = {y, y, y + h, y + h};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].color = color;
            v[i].u = i == 1 || i == 2 ? 1.0f : 0.0f;
            v[i].v = i >= 2 ? 1.0f : 0.0f;
        }
    }
};

}  // namespace KELTest
