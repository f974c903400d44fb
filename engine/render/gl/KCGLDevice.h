#pragma once
// The OpenGL 3.3 core render device, on an SDL window: one shader pair, the
// row-major matrix chain applied as v * M, vertex colours read as BGRA bytes,
// filtering and wrapping on a sampler object. A back buffer of the window's
// size is the window's own; any other size (a full-screen desktop the window
// does not cover yet, a high-density display) draws into a framebuffer object
// that is scaled onto the window at present.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/KIRenderDevice.h"

struct SDL_Window;

namespace KEL {

class KCGLDevice final : public KIRenderDevice {
public:
    KCGLDevice() = default;
    ~KCGLDevice() override;
    KCGLDevice(const KCGLDevice&) = delete;
    KCGLDevice& operator=(const KCGLDevice&) = delete;

    // nativeWindow is the SDL_Window* (created with SDL_WINDOW_OPENGL); -1
    // without one or when no GL 3.3 context can be made on it.
    int Create(void* nativeWindow, int width, int height) override;
    int Reset(int width, int height, bool fullscreen) override;
    KE_DEVICE_STATUS Status() override { return KE_DEVICE_STATUS::READY; }  // GL never loses its device
    KS_DEVICE_CAPS Caps() override { return caps_; }

    bool CreateBuffers(int vertices, int indices, int points) override;
    void ReleaseBuffers() override;
    KS_VERTEX* LockVertices(int first, int count, KE_LOCK lock) override;
    void UnlockVertices() override {}
    std::uint16_t* LockIndices(int first, int count, KE_LOCK lock) override;
    void UnlockIndices() override {}
    KS_POINT_VERTEX* LockPoints(int first, int count, KE_LOCK lock) override;
    void UnlockPoints() override {}

    void SetState(KE_DEVICE_STATE state, unsigned value) override;
    void SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix) override;
    void BindTexture(KS_DEVICE_TEXTURE texture) override;

    void DrawIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount) override;
    void Draw(KE_PRIMITIVE kind, int primitiveCount) override;
    void DrawPoints(int first, int count) override;

    int BeginScene() override;
    void EndScene() override {}
    int Clear(KS_COLOR color, float depth) override;
    void Present() override;

    KS_DEVICE_TEXTURE CreateTexture(int width, int height) override;
    bool UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) override;
    void DestroyTexture(KS_DEVICE_TEXTURE texture) override;

    // The back buffer as RGBA8, row 0 on top (before the frame is presented).
    std::vector<std::uint8_t> ReadBackBuffer();
    // Waits until every GL command issued so far has finished.
    void Finish();
    void SetVsync(bool on);
    // Makes this device's context current on the calling thread.
    void MakeCurrent();
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct SpriteVertex {
        float x, y, z;
        std::uint32_t color;
        float u, v;
        float cx, cy;  // corner offset in back-buffer pixels
    };

    bool MakeTarget(int width, int height);
    void UploadMatrix();
    void UseMeshStream(int vertexCount, int indexCount);
    void Drew() { depthDirty_ = depthDirty_ || depthTest_; }
    void Release();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    KS_DEVICE_CAPS caps_;

    GLuint program_ = 0;
    GLint uMatrix_ = -1;
    GLint uPixel_ = -1;
    GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    GLuint sampler_ = 0;
    GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLuint white_ = 0;
    GLuint target_ = 0;  // the framebuffer of this frame: 0 the window's, or fbo_
    GLuint bound_ = 0;

    std::vector<KS_VERTEX> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<KS_POINT_VERTEX> points_;
    std::vector<SpriteVertex> sprites_;
    int spriteIndexCapacity_ = 0;  // sprites covered by the sprite index buffer

    KS_MATRIX4 world_, view_, projection_;
    bool matrixDirty_ = true;
    unsigned magFilter_ = FILTER_POINT, minFilter_ = FILTER_POINT;
    bool pointSprites_ = false;
    // The depth buffer needs clearing only after a draw with the depth test
    // on (or a different clear depth) since the last clear.
    bool depthTest_ = false;
    bool depthDirty_ = true;
    float clearedDepth_ = 1.0f;
};

std::unique_ptr<KIRenderDevice> CreateGLDevice();

}  // namespace KEL
