#include "engine/render/gl/KCGLDevice.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace KEL {
namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_corner;
uniform mat4 u_matrix;
uniform vec2 u_pixel;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 p = vec4(a_position, 1.0) * u_matrix;
    p.xy += a_corner * u_pixel * p.w;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    v_color = a_color;
    v_uv = a_uv;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        std::fprintf(stderr, "GL shader: %s\n", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum ModeOf(KE_PRIMITIVE kind) {
    switch (kind) {
        case KE_PRIMITIVE::POINTS: return GL_POINTS;
        case KE_PRIMITIVE::LINES: return GL_LINES;
        case KE_PRIMITIVE::TRIANGLES: return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

int VerticesPer(KE_PRIMITIVE kind) {
    switch (kind) {
        case KE_PRIMITIVE::POINTS: return 1;
        case KE_PRIMITIVE::LINES: return 2;
        case KE_PRIMITIVE::TRIANGLES: return 3;
    }
    return 3;
}

GLint FilterOf(unsigned filter) { return filter == FILTER_POINT ? GL_NEAREST : GL_LINEAR; }

}  // namespace

std::unique_ptr<KIRenderDevice> CreateGLDevice() { return std::make_unique<KCGLDevice>(); }

KCGLDevice::~KCGLDevice() { Release(); }

void KCGLDevice::Release() {
    if (context_ == nullptr) return;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    ReleaseBuffers();
    if (program_) glDeleteProgram(program_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (white_) glDeleteTextures(1, &white_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
}

int KCGLDevice::Create(void* nativeWindow, int width, int height) {
    if (nativeWindow == nullptr || width <= 0 || height <= 0) return -1;
    window_ = static_cast<SDL_Window*>(nativeWindow);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (context == nullptr) {
        std::fprintf(stderr, "No OpenGL 3.3 context: %s\n", SDL_GetError());
        return -1;
    }
    context_ = context;
    SDL_GL_MakeCurrent(window_, context);
    if (epoxy_gl_version() < 33) {
        std::fprintf(stderr, "OpenGL 3.3 is needed, the driver gives %d.%d\n", epoxy_gl_version() / 10,
                     epoxy_gl_version() % 10);
        Release();
        return -1;
    }
    SDL_GL_SetSwapInterval(1);

    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) {
        Release();
        return -1;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        Release();
        return -1;
    }
    glUseProgram(program_);
    uMatrix_ = glGetUniformLocation(program_, "u_matrix");
    uPixel_ = glGetUniformLocation(program_, "u_pixel");
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    // Textures have no mipmaps, and without them anisotropic filtering only
    // multiplies the texture fetches (heavily on software rasterisers) for a
    // picture that linear filtering already gives; so none is offered, and
    // the renderer falls back to linear filtering.
    caps_ = {false, false, 1};
    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    SetState(KE_DEVICE_STATE::MAG_FILTER, FILTER_POINT);
    SetState(KE_DEVICE_STATE::MIN_FILTER, FILTER_POINT);
    SetState(KE_DEVICE_STATE::ADDRESS_U, 0);
    SetState(KE_DEVICE_STATE::ADDRESS_V, 0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    bound_ = white_;

    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glVertexAttrib2f(3, 0.0f, 0.0f);

    if (!MakeTarget(width, height)) {
        Release();
        return -1;
    }
    return 1;
}

bool KCGLDevice::MakeTarget(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (fbo_ == 0) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    width_ = width;
    height_ = height;
    depthDirty_ = true;
    target_ = fbo_;
    glViewport(0, 0, width, height);
    glUniform2f(uPixel_, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    return true;
}

int KCGLDevice::Reset(int width, int height, bool) {
    if (context_ == nullptr) return -1;
    return MakeTarget(width, height) ? 1 : -1;
}

bool KCGLDevice::CreateBuffers(int vertices, int indices, int points) {
    if (context_ == nullptr) return false;
    ReleaseBuffers();
    vertices_.assign(static_cast<std::size_t>(vertices), KS_VERTEX{});
    indices_.assign(static_cast<std::size_t>(indices), 0);
    points_.assign(static_cast<std::size_t>(points), KS_POINT_VERTEX{});

    glGenVertexArrays(1, &meshVao_);
    glGenBuffers(1, &meshVbo_);
    glGenBuffers(1, &meshIbo_);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    const GLsizei stride = sizeof(KS_VERTEX);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KS_VERTEX, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(KS_VERTEX, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KS_VERTEX, u)));

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    const GLsizei sstride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sstride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(SpriteVertex, cx)));
    spriteIndexCapacity_ = 0;
    glBindVertexArray(0);
    return true;
}

void KCGLDevice::ReleaseBuffers() {
    GLuint arrays[] = {meshVao_, spriteVao_};
    for (GLuint a : arrays) {
        if (a) glDeleteVertexArrays(1, &a);
    }
    GLuint buffers[] = {meshVbo_, meshIbo_, spriteVbo_, spriteIbo_};
    for (GLuint b : buffers) {
        if (b) glDeleteBuffers(1, &b);
    }
    meshVao_ = meshVbo_ = meshIbo_ = 0;
    spriteVao_ = spriteVbo_ = spriteIbo_ = 0;
    vertices_.clear();
    indices_.clear();
    points_.clear();
}

// The buffers are written on the CPU and handed to GL whole at the draw that
// reads them: every batch starts with a discard, so a draw's data is always
// the range from 0 that it names, uploaded into a fresh (orphaned) store.
// Orphaning is what keeps an earlier draw's data intact: GL gives the old
// store to the draws already issued, so no fence or wait is needed (on a
// software rasteriser a fence would also end its scene at every draw).
KS_VERTEX* KCGLDevice::LockVertices(int first, int count, KE_LOCK) {
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > vertices_.size()) {
        return nullptr;
    }
    return vertices_.data() + first;
}

std::uint16_t* KCGLDevice::LockIndices(int first, int count, KE_LOCK) {
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > indices_.size()) {
        return nullptr;
    }
    return indices_.data() + first;
}

KS_POINT_VERTEX* KCGLDevice::LockPoints(int first, int count, KE_LOCK) {
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > points_.size()) {
        return nullptr;
    }
    return points_.data() + first;
}

void KCGLDevice::SetState(KE_DEVICE_STATE state, unsigned value) {
    if (context_ == nullptr) return;
    switch (state) {
        case KE_DEVICE_STATE::ALPHA_BLEND:
            if (value) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            break;
        case KE_DEVICE_STATE::DEST_BLEND_ONE:
            glBlendFunc(GL_SRC_ALPHA, value ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            break;
        case KE_DEVICE_STATE::DEPTH_TEST:
            depthTest_ = value != 0;
            if (value) {
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            break;
        case KE_DEVICE_STATE::LIGHTING:
            break;  // no lights are ever set, so the unlit colour is drawn
        case KE_DEVICE_STATE::MAG_FILTER:
        case KE_DEVICE_STATE::MIN_FILTER: {
            (state == KE_DEVICE_STATE::MAG_FILTER ? magFilter_ : minFilter_) = value;
            glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, FilterOf(magFilter_));
            glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, FilterOf(minFilter_));
            break;
        }
        case KE_DEVICE_STATE::POINT_SPRITES:
            pointSprites_ = value != 0;
            break;
        case KE_DEVICE_STATE::ADDRESS_U:
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, value ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            break;
        case KE_DEVICE_STATE::ADDRESS_V:
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, value ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            break;
        case KE_DEVICE_STATE::ANTIALIAS:
            if (value) {
                glEnable(GL_LINE_SMOOTH);
            } else {
                glDisable(GL_LINE_SMOOTH);
            }
            break;
        case KE_DEVICE_STATE::COUNT:
            break;
    }
}

void KCGLDevice::SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix) {
    switch (which) {
        case KE_TRANSFORM::WORLD: world_ = matrix; break;
        case KE_TRANSFORM::VIEW: view_ = matrix; break;
        case KE_TRANSFORM::PROJECTION: projection_ = matrix; break;
    }
    matrixDirty_ = true;
}

void KCGLDevice::UploadMatrix() {
    if (!matrixDirty_) return;
    const KS_MATRIX4 m = world_ * view_ * projection_;
    glUniformMatrix4fv(uMatrix_, 1, GL_TRUE, &m.m[0][0]);
    matrixDirty_ = false;
}

void KCGLDevice::BindTexture(KS_DEVICE_TEXTURE texture) {
    const GLuint name = texture != 0 ? static_cast<GLuint>(texture) : white_;
    if (name == bound_ || context_ == nullptr) return;
    glBindTexture(GL_TEXTURE_2D, name);
    bound_ = name;
}

void KCGLDevice::UseMeshStream(int vertexCount, int indexCount) {
    UploadMatrix();
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * static_cast<GLsizeiptr>(sizeof(KS_VERTEX)),
                 vertices_.data(), GL_STREAM_DRAW);
    if (indexCount > 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * 2, indices_.data(),
                     GL_STREAM_DRAW);
    }
}

void KCGLDevice::DrawIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount) {
    const int indexCount = primitiveCount * VerticesPer(kind);
    if (meshVao_ == 0 || primitiveCount <= 0 || vertexCount <= 0 ||
        static_cast<std::size_t>(vertexCount) > vertices_.size() ||
        static_cast<std::size_t>(indexCount) > indices_.size()) {
        return;
    }
    UseMeshStream(vertexCount, indexCount);
    glDrawRangeElements(ModeOf(kind), 0, static_cast<GLuint>(vertexCount - 1), indexCount, GL_UNSIGNED_SHORT, nullptr);
    Drew();
}

void KCGLDevice::Draw(KE_PRIMITIVE kind, int primitiveCount) {
    const int vertexCount = primitiveCount * VerticesPer(kind);
    if (meshVao_ == 0 || primitiveCount <= 0 || static_cast<std::size_t>(vertexCount) > vertices_.size()) return;
    UseMeshStream(vertexCount, 0);
    glDrawArrays(ModeOf(kind), 0, vertexCount);
    Drew();
}

void KCGLDevice::DrawPoints(int first, int count) {
    if (spriteVao_ == 0 || count <= 0 || first < 0 ||
        static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > points_.size()) {
        return;
    }
    // Each point becomes a quad of its size in pixels around its centre
    // (GL drivers cap the size of real points).
    sprites_.resize(static_cast<std::size_t>(count) * 4);
    static const float corners[4][4] = {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {-0.5f, -0.5f, 0, 1}};
    for (int i = 0; i < count; ++i) {
        const KS_POINT_VERTEX& p = points_[static_cast<std::size_t>(first + i)];
        for (int k = 0; k < 4; ++k) {
            SpriteVertex& s = sprites_[static_cast<std::size_t>(i * 4 + k)];
            s = {p.x, p.y, p.z, p.color, corners[k][2], corners[k][3], corners[k][0] * p.size, corners[k][1] * p.size};
            if (!pointSprites_) s.u = s.v = 0.0f;
        }
    }
    UploadMatrix();
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites_.size() * sizeof(SpriteVertex)), sprites_.data(),
                 GL_STREAM_DRAW);
    if (count > spriteIndexCapacity_) {
        std::vector<std::uint16_t> idx(static_cast<std::size_t>(count) * 6);
        for (int i = 0; i < count; ++i) {
            const auto b = static_cast<std::uint16_t>(i * 4);
            const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                           b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
            std::memcpy(&idx[static_cast<std::size_t>(i) * 6], quad, sizeof quad);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        spriteIndexCapacity_ = count;
    }
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
    Drew();
}

int KCGLDevice::BeginScene() {
    if (context_ == nullptr) return 0;
    // A back buffer of the window's size is the window's own: no copy at
    // present. Any other size draws into the framebuffer object.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const GLuint target = dw == width_ && dh == height_ ? 0 : fbo_;
    if (target != target_) depthDirty_ = true;
    target_ = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, width_, height_);
    return 1;
}

int KCGLDevice::Clear(KS_COLOR color, float depth) {
    if (context_ == nullptr) return -1;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glDepthMask(GL_TRUE);
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 24) & 0xFF) / 255.0f);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depthDirty_ || depth != clearedDepth_) {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        depthDirty_ = false;
        clearedDepth_ = depth;
    }
    glClear(mask);
    return 1;
}

void KCGLDevice::Present() {
    if (context_ == nullptr) return;
    if (target_ != 0) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

KS_DEVICE_TEXTURE KCGLDevice::CreateTexture(int width, int height) {
    if (context_ == nullptr || width <= 0 || height <= 0) return 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    glBindTexture(GL_TEXTURE_2D, bound_);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

bool KCGLDevice::UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) {
    if (context_ == nullptr || texture == 0 || rgba == nullptr) return false;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, bound_);
    return glGetError() == GL_NO_ERROR;
}

void KCGLDevice::DestroyTexture(KS_DEVICE_TEXTURE texture) {
    if (context_ == nullptr || texture == 0) return;
    auto name = static_cast<GLuint>(texture);
    if (name == bound_) BindTexture(0);
    glDeleteTextures(1, &name);
}

std::vector<std::uint8_t> KCGLDevice::ReadBackBuffer() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    if (context_ == nullptr) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    if (target_ == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

void KCGLDevice::Finish() {
    if (context_ != nullptr) glFinish();
}

void KCGLDevice::MakeCurrent() {
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void KCGLDevice::SetVsync(bool on) {
    if (context_ != nullptr) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace KEL
