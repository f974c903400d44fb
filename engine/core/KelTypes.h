#pragma once
// The engine's small value types.
#include <cstdint>

struct KS_VECTOR2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct KS_VECTOR3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Packed colour 0xAARRGGBB.
using KS_COLOR = std::uint32_t;

// Colour as four floats from 0 to 1.
struct KS_COLORf {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};
