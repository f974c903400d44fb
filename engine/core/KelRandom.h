#pragma once
// The engine-wide linear congruential generator: x = x * 1664525 + 1013904223.
#include <cstdint>

namespace KEL {

extern std::uint32_t g_RandomState;

// Steps the state and returns the new one.
std::uint32_t NextRandom();
// A float in [lo, hi]: lo + (hi - lo) * ((state >> 16) / 65535).
float RandomFloat(float lo, float hi);
// An index into a list of n > 0 elements: state modulo n (0 when n is 0).
std::uint32_t RandomIndex(std::uint32_t n);
// Reseeds the generator.
void SeedRandom(std::uint32_t seed);

}  // namespace KEL
