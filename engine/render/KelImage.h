#pragma once
// Image files (PNG, JPEG, BMP, TGA) decoded to straight-alpha RGBA8.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KEL {

struct KS_IMAGE {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, row 0 on top
};

// The largest picture decoded: 8192 pixels a side, 4096 x 4096 in all (64 MiB
// of pixels).
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 4096LL * 4096LL;

// False when the bytes are not an image this decoder reads (PNG, JPEG, BMP
// or TGA), or claim a picture larger than the limits.
bool DecodeImage(const void* bytes, std::size_t size, KS_IMAGE* image);

}  // namespace KEL
