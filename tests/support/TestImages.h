#pragma once
// Images made inside tests: PNG bytes from RGBA8 pixels.
#include <cstdint>
#include <vector>

namespace KELTest {

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace KELTest
