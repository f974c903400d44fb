#pragma once
// A look-at camera for pixel-exact 2D drawing of a logical screen.
#include "engine/core/KelTypes.h"
#include "engine/render/KS_MATRIX4.h"

class KCCamera {
public:
    KCCamera(int width, int height);
    // Eye over the centre of a width x height screen, at the distance where a
    // vertical field of view of pi/4 spans exactly the height.
    void Setup(int width, int height);
    // Orthonormalises the axes and rebuilds the view matrix from them.
    void Rebuild();

    KS_MATRIX4 view;
    KS_VECTOR3 eye;
    KS_VECTOR3 forward;
    KS_VECTOR3 up;
    KS_VECTOR3 right;
};
