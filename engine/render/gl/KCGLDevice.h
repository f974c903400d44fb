#pragma once
// The OpenGL 3.3 core render device, on an SDL window: one shader pair
// (KCGLProgram), the row-major matrix chain applied as v * M, filtering and
// wrapping on a sampler object, textures in KCGLTextures. A back buffer of
// the window's size is the window's own; any other size (a full-screen
// desktop the window does not cover yet, a high-density display) draws into
// a framebuffer object that is scaled onto the window at present; so does a
// scene that tests depth when the window has no depth buffer.
//
// A scene is recorded (KCGLRecorder) and drawn when it ends, in one upload of
// its vertices. A scene whose picture is the one already on screen is not
// drawn nor presented again: the window keeps showing it, which on a software
// rasteriser saves the whole frame's fill. A scene that differs is drawn only
// within the rectangles of its damage (KCGLDamage), one pass clipped to each
// with the commands that reach into it, when the buffer it is drawn into still holds the scene before it: the framebuffer
// object always does, the window's back buffer when the presenter
// (KCGLPresenter) says so. The window's contents being lost (ContentsLost), a
// new back buffer size, and a texture changed while a scene is open make the
// next scene draw in full.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/KIRenderDevice.h"
#include "engine/render/gl/KCGLDamage.h"
#include "engine/render/gl/KCGLFrame.h"
#include "engine/render/gl/KCGLPresenter.h"
#include "engine/render/gl/KCGLProgram.h"
#include "engine/render/gl/KCGLRecorder.h"
#include "engine/render/gl/KCGLTextures.h"
#include "engine/render/gl/KIGLWindowBuffer.h"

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
    void ContentsLost() override;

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
    // texels (see KCGLTextures).
    bool UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) override;
    void DestroyTexture(KS_DEVICE_TEXTURE texture) override;
    // The bytes a texture's pixels take in GL's storage (0 for an unknown one).
    std::size_t TextureBytes(KS_DEVICE_TEXTURE texture) const { return textures_.Bytes(texture); }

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
    // Presents through buffer instead of the window system's own; given
    // before Create, Create keeps it.
    void UseWindowBuffer(std::unique_ptr<KIGLWindowBuffer> buffer);

private:
    bool MakeTarget(int width, int height);
    bool MakeFramebufferObject();
    void ReleaseFramebufferObject();
    // Ends the recording of the open scene: draws what is not drawn yet
    // unless the picture is on screen (and force is false).
    void Resolve(bool force);
    // Hands the scene's vertices to GL; false when every recorded command
    // is drawn already.
    bool UploadPending();
    // Draws the recorded commands not drawn yet.
    void ExecutePending();
    // Whether the buffer drawn into holds the scene on screen.
    bool TargetHoldsShown() const;
    // Draws the recorded scene within each rectangle of the damage in turn
    // (they are disjoint, so every pixel is drawn once, as a full redraw
    // draws it): each pass clipped to its rectangle, with the commands that
    // reach into it.
    void ExecuteWithin(const KS_GL_DAMAGE& damage);
    // After a draw was recorded: draws it now outside a scene, and sends a
    // scene that tests depth away from a window without a depth buffer.
    void Recorded();
    // The open scene, nothing of it drawn yet, is drawn into the
    // framebuffer object.
    void RetargetToFramebufferObject();
    void Execute(const KS_GL_COMMAND& command);
    void ApplyStates(const KS_GL_DRAW_STATES& states);
    void ClearNow(KS_COLOR color, float depth);
    // Before a texture changes: the recorded draws that read it must be
    // drawn with its old contents.
    void TextureChanging();
    void Release();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // The window's size as the window system had it when its contents were
    // last lost or the back buffer last took a size.
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    KS_DEVICE_CAPS caps_;

    KCGLProgram program_;
    KCGLTextures textures_;
    KCGLPresenter presenter_;
    std::unique_ptr<KIGLWindowBuffer> givenBuffer_;  // a test's, until Create takes it
    GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    GLuint sampler_ = 0;
    GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLuint target_ = 0;  // the framebuffer of this frame: 0 the window's, or fbo_

    int spriteIndexCapacity_ = 0;  // sprites covered by the sprite index buffer
    KCGLRecorder recorder_{textures_};  // the scene being recorded, and the one on screen

    // The states GL has, while drawing.
    KS_GL_DRAW_STATES glStates_;
    bool glStatesKnown_ = false;

    bool inScene_ = false;
    bool resolved_ = false;
    bool presentPending_ = false;
    bool redrawAll_ = true;
    KS_SCENE_COUNTS sceneCounts_;
    bool lastSceneUnchanged_ = false;
    bool damageTracking_ = true;
    KS_GL_DAMAGE presentDamage_;  // what the scene to present changed
    std::vector<KS_GL_RECT> commandBoxes_;  // where each command of a partial redraw draws

    // The depth buffer needs clearing only after a draw with the depth test
    // on (or a different clear depth) since the last clear of all of it.
    bool depthDirty_ = true;
    float clearedDepth_ = 1.0f;
    bool scissored_ = false;  // drawing is clipped to part of the buffer
    bool windowHasDepth_ = true;  // the window's back buffer has a depth buffer
    bool depthWanted_ = false;    // a draw tested depth: scenes need a depth buffer
};

std::unique_ptr<KIRenderDevice> CreateGLDevice();

}  // namespace KEL
