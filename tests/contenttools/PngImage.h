#pragma once
// A decoded image for checks on built art: RGBA8 texels, row by row.
#include <cstdint>
#include <string>
#include <vector>

namespace KELTest {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // False when the file is missing or not a decodable image.
    bool Load(const std::string& path);
    std::uint8_t Alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3];
    }
};

}  // namespace KELTest
