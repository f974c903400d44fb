#include "engine/render/KelImage.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace KEL {

namespace {

// The decoder library reads more formats than the data uses; these are
// refused by their signatures before it sees them.
bool IsUnreadFormat(const unsigned char* bytes, std::size_t size) {
    static constexpr struct {
        const char* signature;
        std::size_t length;
    } kSignatures[] = {
        {"GIF8", 4},                // GIF
        {"8BPS", 4},                // Photoshop
        {"\x53\x80\xF6\x34", 4},    // Softimage PIC
        {"P5", 2},                  // PGM
        {"P6", 2},                  // PPM
        {"#?RADIANCE", 10},         // HDR
        {"#?RGBE", 6},              // HDR
    };
    for (const auto& s : kSignatures) {
        if (size >= s.length && std::memcmp(bytes, s.signature, s.length) == 0) return true;
    }
    return false;
}

bool FitsTheLimits(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
           static_cast<long long>(w) * h <= kMaxImagePixels;
}

}  // namespace

bool DecodeImage(const void* bytes, std::size_t size, KS_IMAGE* image) {
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    const auto* data = static_cast<const stbi_uc*>(bytes);
    if (IsUnreadFormat(data, size)) return false;
    // The size the header claims, checked before any pixel is allocated: a
    // few bytes may claim a picture of gigabytes.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || !FitsTheLimits(w, h)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (pixels == nullptr) return false;
    if (!FitsTheLimits(w, h)) {
        stbi_image_free(pixels);
        return false;
    }
    image->width = w;
    image->height = h;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    image->pixels.assign(pixels, pixels + count);
    stbi_image_free(pixels);
    return true;
}

}  // namespace KEL
