// Image files (the textures and splash pictures of the data) from untrusted
// bytes: decoding gives either nothing or a picture whose pixels fill its
// size exactly, and a texture made from it on the recording device goes
// again without trace.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/KCRenderer.h"
#include "engine/render/KelImage.h"
#include "fuzz/FuzzRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KEL::KS_IMAGE image;
    if (!KEL::DecodeImage(data, size, &image)) return 0;
    if (image.width <= 0 || image.height <= 0) std::abort();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        std::abort();
    }
    KCRenderer& renderer = KELFuzz::RecordingRenderer();
    KS_TEXTURE* texture = renderer.LoadTextureFromMemory(data, size);
    if (texture == nullptr || texture == renderer.defaultTexture) std::abort();
    if (texture->width != image.width || texture->height != image.height) std::abort();
    if (!renderer.DestroyTexture(texture)) std::abort();
    return 0;
}
