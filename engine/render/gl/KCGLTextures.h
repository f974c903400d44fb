#pragma once
// The GL device's textures: each one's storage, its size and a contents
// version raised at every upload (recorded draws compare it), and the one
// bound to texture unit 0. An image is stored in the smallest format that
// samples to the same texels: white with coverage in alpha (glyph atlases)
// as one byte a texel, greys with alpha as two, anything else as RGBA8.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/KIRenderDevice.h"

namespace KEL {

class KCGLTextures {
public:
    // Makes the 1 x 1 white texture that untextured draws sample, and binds it.
    void Create();
    // Deletes every texture.
    void Release();
    // A texture of that size without an image yet; 0 past the driver's
    // largest size or when GL gives none.
    KS_DEVICE_TEXTURE Add(int width, int height);
    // Replaces the whole image (width x height must be the texture's).
    bool Update(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height);
    void Destroy(KS_DEVICE_TEXTURE texture);
    // The bytes a texture's pixels take in GL's storage (0 for an unknown one).
    std::size_t Bytes(KS_DEVICE_TEXTURE texture) const;
    // The contents version of a texture (0 for none or an unknown one).
    std::uint64_t Version(std::uintptr_t texture) const;
    // Binds the texture to draw with (0: the white one). One drawn before
    // any image was given to it gets empty storage: transparent black.
    void Bind(std::uintptr_t texture);

private:
    struct KS_GL_TEXTURE {
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        int texelBytes = 0;  // 0: no storage yet
    };
    // Gives the texture new storage of texelBytes a texel (0: empty,
    // transparent black) holding texels, and binds it.
    void Specify(GLuint name, KS_GL_TEXTURE& texture, int texelBytes, const void* texels);

    std::unordered_map<GLuint, KS_GL_TEXTURE> textures_;
    std::uint64_t lastVersion_ = 0;
    GLuint white_ = 0;
    GLuint bound_ = 0;
};

}  // namespace KEL
