/*
 * Decodes an image file into RGBA8 texels, using a copy of stb_image that is static to this source
 * file.
 */
#include "tests/contenttools/PngImage.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace KELTest {

bool PngImage::Load(const std::string& path) {
    int channels = 0;
    // The final 4 requests four channels whatever the file holds; the byte count below relies on
    // it.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace KELTest
