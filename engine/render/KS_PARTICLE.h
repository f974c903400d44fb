#pragma once
// One particle of a particle system; its first five fields are laid out as a
// KS_POINT_VERTEX, which the renderer copies when it draws point sprites.
#include "engine/core/KelTypes.h"

struct KS_PARTICLE {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float size = 0.0f;
    KS_COLOR color = 0;
    float life = 1.0f;
    float lifetime = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    KS_PARTICLE* next = nullptr;
    KS_PARTICLE* previous = nullptr;
};
