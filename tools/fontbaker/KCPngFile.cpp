/*
 * Checks that an RGBA8 buffer has exactly the bytes its size calls for, then has stb_image_write
 * encode it, compiled into this unit with static linkage.
 */
#include "tools/fontbaker/KCPngFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace KELTools {

bool KCPngFile::Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    // The casts widen the product beyond int. A shorter buffer would make the encoder read past
    // its end.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace KELTools
