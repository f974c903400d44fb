#pragma once
// The OpenGL 3.3 core render device, on an SDL window: one shader pair, the
// row-major matrix chain applied as v * M, vertex colours read as BGRA bytes,
// filtering and wrapping on a sampler object. A back buffer of the window's
// size is the window's own; any other size (a full-screen desktop the window
// does not cover yet, a high-density display) draws into a framebuffer object
// that is scaled onto the window at present.
//
// A scene is recorded (KCGLFrame) and drawn when it ends, in one upload of
// its vertices. A scene whose picture is the one already on screen is not
// drawn nor presented again: the window keeps showing it, which on a software
// rasteriser saves the whole frame's fill. A scene that differs is drawn only
// within its damage (KCGLDamage) when the buffer it is drawn into still holds
// the scene before it: the framebuffer object always does; the window's back
// buffer does when the window system says its age is 1, or when the frame
// before was presented by copying its damage onto the window
// (GLX_MESA_copy_sub_buffer, taken on software rasterisers only), which
// leaves the back buffer as it was. The window being exposed, resized or
// shown, a new back buffer, and a texture changed while a scene is open make
// the next scene draw in full.
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/KIRenderDevice.h"
#include "engine/render/gl/KCGLDamage.h"
#include "engine/render/gl/KCGLFrame.h"
#include "engine/render/gl/KCGLWindowBuffer.h"

struct SDL_Window;
union SDL_Event;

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
    void EndScene() override;
    int Clear(KS_COLOR color, float depth) override;
    void Present() override;

    KS_DEVICE_TEXTURE CreateTexture(int width, int height) override;
    // Stores the image in the smallest format that samples to the same
    // texels: white with coverage in alpha (glyph atlases) as one byte a
    // texel, greys with alpha as two, anything else as RGBA8.
    bool UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) override;
    void DestroyTexture(KS_DEVICE_TEXTURE texture) override;
    // The bytes a texture's pixels take in GL's storage (0 for an unknown one).
    std::size_t TextureBytes(KS_DEVICE_TEXTURE texture) const;

    // The back buffer as RGBA8, row 0 on top (before the frame is presented):
    // the open scene is drawn first, even when its picture is on screen.
    std::vector<std::uint8_t> ReadBackBuffer();
    // Scenes drawn and scenes left undrawn (their picture was on screen);
    // of those drawn, the ones drawn only within their damage.
    struct KS_SCENE_COUNTS {
        std::uint64_t drawn = 0;
        std::uint64_t unchanged = 0;
        std::uint64_t partial = 0;
    };
    KS_SCENE_COUNTS SceneCounts() const { return sceneCounts_; }
    bool LastSceneUnchanged() const override { return lastSceneUnchanged_; }
    // Waits until every GL command issued so far has finished.
    void Finish();
    void SetVsync(bool on);
    // Makes this device's context current on the calling thread.
    void MakeCurrent();
    int Width() const { return width_; }
    int Height() const { return height_; }
    // On (the default), a changed scene is drawn only within its damage
    // where the buffer allows; off, every changed scene is drawn in full.
    void SetDamageTracking(bool on) { damageTracking_ = on; }

private:
    bool MakeTarget(int width, int height);
    bool MakeFramebufferObject();
    void ReleaseFramebufferObject();
    // The command every draw starts from: the current states, matrix and
    // texture.
    KS_GL_COMMAND DrawBase();
    // Ends the recording of the open scene: draws what is not drawn yet
    // unless the picture is on screen (and force is false).
    void Resolve(bool force);
    // Draws the recorded commands from executed_ on.
    void ExecutePending();
    // Whether the buffer drawn into holds the scene on screen (shown_).
    bool TargetHoldsShown() const;
    // Draws the whole recorded scene, clipped to the damage.
    void ExecuteWithin(const KS_GL_DAMAGE& damage);
    void PresentByCopy();
    void Execute(const KS_GL_COMMAND& command);
    void ApplyStates(const KS_GL_DRAW_STATES& states);
    void ClearNow(KS_COLOR color, float depth);
    // Before a texture changes: the recorded draws that read it must be
    // drawn with its old contents.
    void TextureChanging();
    struct KS_GL_TEXTURE;
    // Gives the bound-to-be texture new storage of texelBytes a texel (0:
    // empty, transparent black) holding texels, and binds it.
    void Specify(GLuint name, KS_GL_TEXTURE& texture, int texelBytes, const void* texels);
    // Empty storage for a texture drawn before any image was given to it.
    void GiveStorage(GLuint name);
    void Release();
    static int WindowEvent(void* device, SDL_Event* event);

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
    GLuint glTexture_ = 0;  // the texture GL has bound

    // What the caller locks and fills.
    std::vector<KS_VERTEX> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<KS_POINT_VERTEX> points_;
    std::vector<KS_GL_SPRITE_VERTEX> sprites_;
    int spriteIndexCapacity_ = 0;  // sprites covered by the sprite index buffer

    // The states the next draw records.
    KS_MATRIX4 world_, view_, projection_;
    KS_MATRIX4 matrix_;
    bool matrixDirty_ = true;
    KS_GL_DRAW_STATES states_;
    bool pointSprites_ = false;
    std::uintptr_t texture_ = 0;
    // Each texture's contents version, raised at every upload, its size and
    // the bytes a texel takes in its storage (0: none yet).
    struct KS_GL_TEXTURE {
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        int texelBytes = 0;
    };
    std::unordered_map<GLuint, KS_GL_TEXTURE> textures_;
    std::uint64_t lastVersion_ = 0;

    // The states GL has, while drawing.
    KS_GL_DRAW_STATES glStates_;
    bool glStatesKnown_ = false;
    KS_MATRIX4 glMatrix_;
    bool glMatrixKnown_ = false;

    KCGLFrame frame_;  // the scene being recorded
    KCGLFrame shown_;  // the scene on screen
    std::size_t executed_ = 0;  // commands of frame_ drawn so far
    bool inScene_ = false;
    bool resolved_ = false;
    bool presentPending_ = false;
    std::atomic<bool> redrawAll_{true};
    KS_SCENE_COUNTS sceneCounts_;
    bool lastSceneUnchanged_ = false;
    bool damageTracking_ = true;
    KCGLWindowBuffer windowBuffer_;
    KS_GL_DAMAGE presentDamage_;   // what the scene to present changed
    bool backHoldsShown_ = false;  // the window's back buffer holds shown_
    bool frontStale_ = false;      // the window misses a scene drawn since

    // The depth buffer needs clearing only after a draw with the depth test
    // on (or a different clear depth) since the last clear.
    bool depthDirty_ = true;
    float clearedDepth_ = 1.0f;
};

std::unique_ptr<KIRenderDevice> CreateGLDevice();

}  // namespace KEL
