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

    // 0xAARRGGBB; each channel 255 at or above 1, 0 at or below 0 (and for
    // NaN), otherwise value x 255 + 0.5 truncated.
    std::uint32_t ToARGB() const {
        auto channel = [](float v) -> std::uint32_t {
            if (v >= 1.0f) return 255u;
            if (!(v > 0.0f)) return 0u;
            return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
        };
        return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
};
