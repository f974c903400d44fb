#include "engine/render/KelImage.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace KEL {

bool DecodeImage(const void* bytes, std::size_t size, KS_IMAGE* image) {
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h,
                                          &channels, 4);
    if (data == nullptr) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(data);
        return false;
    }
    image->width = w;
    image->height = h;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    image->pixels.assign(data, data + count);
    stbi_image_free(data);
    return true;
}

}  // namespace KEL
