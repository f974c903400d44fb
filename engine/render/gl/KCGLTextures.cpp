/*
 * Keeps GL's texture objects beside a table of their size, storage and contents version. Add only
 * reserves a name; storage is made by Specify, reached from Update with an image or from Bind when
 * a draw comes first. bound_ mirrors what GL has bound to unit 0 and lets Bind skip repeats, so
 * binds made elsewhere on that unit would break it.
 */
#include "engine/render/gl/KCGLTextures.h"

#include <vector>

namespace KEL {
namespace {

// The storage an image needs to sample to the same straight-alpha texels.
enum class KE_TEXELS { RGBA, WHITE_ALPHA, GREY_ALPHA };

// The first coloured pixel settles it as RGBA. Otherwise the image is white only if every pixel is
// 255: a single grey of 254 makes it GREY_ALPHA.
KE_TEXELS TexelsOf(const std::uint8_t* rgba, std::size_t count) {
    bool white = true;
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        if (rgba[0] != rgba[1] || rgba[1] != rgba[2]) return KE_TEXELS::RGBA;
        white = white && rgba[0] == 255;
    }
    return white ? KE_TEXELS::WHITE_ALPHA : KE_TEXELS::GREY_ALPHA;
}

}  // namespace

void KCGLTextures::Create() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    // There is just one level, and without this limit GL's default minifying filter, which expects
    // mipmaps, would treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // White samples as 1 in every channel, so the shader's multiplication leaves the vertex colour
    // unchanged.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    bound_ = white_;
}

void KCGLTextures::Release() {
    for (const auto& [name, texture] : textures_) glDeleteTextures(1, &name);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = bound_ = 0;
}

KS_DEVICE_TEXTURE KCGLTextures::Add(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    // Storage comes with the first image (of the format it needs); a texture
    // drawn before any is given empty storage then.
    textures_[name] = {++lastVersion_, width, height, 0};
    return name;
}

void KCGLTextures::Specify(GLuint name, KS_GL_TEXTURE& texture, int texelBytes, const void* texels) {
    // The swizzle rebuilds four channels from the stored ones: in row 1 a byte of 128 samples as
    // white with alpha of about 0.5. Rows are indexed by bytes a texel, except that 4 uses row 3.
    static constexpr struct {
        GLint internalFormat;
        GLenum format;
        GLint swizzle[4];
    } kFormats[] = {
        {GL_R8, GL_RED, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},    // 0: empty, zero in every channel
        {GL_R8, GL_RED, {GL_ONE, GL_ONE, GL_ONE, GL_RED}},       // 1: white, alpha in red
        {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}},     // 2: grey in red, alpha in green
        {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    };
    const auto& f = kFormats[texelBytes == 4 ? 3 : texelBytes];
    glBindTexture(GL_TEXTURE_2D, name);
    bound_ = name;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte image 5 wide would be
    // read as if its rows were 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, texture.width, texture.height, 0, f.format, GL_UNSIGNED_BYTE,
                 texels);
    // Empty storage still takes one byte a texel, and a nonzero count keeps Bind from specifying
    // it again.
    texture.texelBytes = texelBytes == 0 ? 1 : texelBytes;
}

void KCGLTextures::Bind(std::uintptr_t texture) {
    const GLuint name = texture != 0 ? static_cast<GLuint>(texture) : white_;
    if (name == bound_) return;
    // The white texture is not in the table, so it falls through to the plain bind.
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.texelBytes == 0) {
        const std::vector<std::uint8_t> zeros(
            static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height), 0);
        Specify(name, it->second, 0, zeros.data());
        return;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    bound_ = name;
}

bool KCGLTextures::Update(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) {
    if (texture == 0 || rgba == nullptr) return false;
    const auto name = static_cast<GLuint>(texture);
    auto it = textures_.find(name);
    // The whole image is replaced: its size is the texture's.
    if (it == textures_.end() || width != it->second.width || height != it->second.height) return false;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const KE_TEXELS texels = TexelsOf(rgba, count);
    std::vector<std::uint8_t> packed;
    if (texels == KE_TEXELS::WHITE_ALPHA) {
        packed.resize(count);
        // Only alpha is kept, as the swizzle supplies the white: a 256 x 256 image takes 65536
        // bytes instead of 262144.
        for (std::size_t i = 0; i < count; ++i) packed[i] = rgba[i * 4 + 3];
        Specify(name, it->second, 1, packed.data());
    } else if (texels == KE_TEXELS::GREY_ALPHA) {
        packed.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            packed[i * 2] = rgba[i * 4];
            packed[i * 2 + 1] = rgba[i * 4 + 3];
        }
        Specify(name, it->second, 2, packed.data());
    } else {
        Specify(name, it->second, 4, rgba);
    }
    // The counter is shared by all textures and only rises, so no two uploads get the same
    // version.
    it->second.version = ++lastVersion_;
    return glGetError() == GL_NO_ERROR;
}

std::size_t KCGLTextures::Bytes(KS_DEVICE_TEXTURE texture) const {
    auto it = textures_.find(static_cast<GLuint>(texture));
    if (it == textures_.end()) return 0;
    const KS_GL_TEXTURE& t = it->second;
    return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * static_cast<std::size_t>(t.texelBytes);
}

std::uint64_t KCGLTextures::Version(std::uintptr_t texture) const {
    if (texture == 0) return 0;
    auto it = textures_.find(static_cast<GLuint>(texture));
    return it != textures_.end() ? it->second.version : 0;
}

void KCGLTextures::Destroy(KS_DEVICE_TEXTURE texture) {
    if (texture == 0) return;
    auto name = static_cast<GLuint>(texture);
    if (name == bound_) {
        // GL falls back to texture 0 when the bound one is deleted. Binding white first keeps
        // bound_ true, and a later texture that reuses this name is not mistaken for one already
        // bound.
        glBindTexture(GL_TEXTURE_2D, white_);
        bound_ = white_;
    }
    glDeleteTextures(1, &name);
    textures_.erase(name);
}

}  // namespace KEL
