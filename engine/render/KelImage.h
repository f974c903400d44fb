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

// False when the bytes are not an image this decoder reads.
bool DecodeImage(const void* bytes, std::size_t size, KS_IMAGE* image);

}  // namespace KEL
