/*
 * Draws numbers from one global 32-bit state that each call advances, so the same seed and call
 * order repeat the same sequence.
 */
#include "engine/core/KelRandom.h"

namespace KEL {

std::uint32_t g_RandomState = 0;

std::uint32_t NextRandom() {
    // Unsigned overflow wraps, which supplies the modulo 2^32.
    g_RandomState = g_RandomState * 1664525u + 1013904223u;
    return g_RandomState;
}

float RandomFloat(float lo, float hi) {
    std::uint32_t s = NextRandom();
    return lo + (hi - lo) * (static_cast<float>(s >> 16) / 65535.0f);
}

std::uint32_t RandomIndex(std::uint32_t n) {
    std::uint32_t s = NextRandom();
    // The state has advanced even when n is 0.
    return n == 0 ? 0 : s % n;
}

void SeedRandom(std::uint32_t seed) { g_RandomState = seed; }

}  // namespace KEL
