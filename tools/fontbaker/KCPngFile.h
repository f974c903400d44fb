#pragma once
// Writes an RGBA8 image as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace KELTools {

class KCPngFile {
public:
    // False when the file cannot be written or the pixels do not match the size.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba);
};

}  // namespace KELTools
