/*
 * Encodes pixels to PNG in memory: stb_image_write hands its output to a callback, which appends
 * it to the returned vector.
 */
#include "tests/support/TestImages.h"

#include <stb_image_write.h>

namespace KELTest {

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    // Rows are tightly packed (stride width * 4), so rgba must hold width * height * 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            auto* p = static_cast<std::uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace KELTest
