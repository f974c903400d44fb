#pragma once
// The seam between KCRenderer and the graphics API, shaped like the calls the
// renderer makes: the GL device draws for real, the recording device logs
// every call for tests.
#include <cstdint>
#include <memory>

#include "engine/render/KS_MATRIX4.h"
#include "engine/render/KelRenderTypes.h"

namespace KEL {

// What a frame may do now.
enum class KE_DEVICE_STATUS { READY, LOST, NEEDS_RESET };

// Device states the renderer sets one by one when they change.
enum class KE_DEVICE_STATE {
    ALPHA_BLEND,      // 0 off, 1 on (source factor: source alpha)
    DEST_BLEND_ONE,   // 0 inverse source alpha, 1 one (additive)
    DEPTH_TEST,       // 0 off, 1 on (less or equal)
    LIGHTING,         // 0 off, 1 on
    MAG_FILTER,       // KE_FILTER
    MIN_FILTER,       // KE_FILTER
    POINT_SPRITES,    // 0 off, 1 on
    ADDRESS_U,        // 0 clamp, 1 wrap
    ADDRESS_V,        // 0 clamp, 1 wrap
    ANTIALIAS,        // 0 off, 1 multisample and smooth lines
    COUNT
};

enum KE_FILTER : unsigned { FILTER_POINT = 0, FILTER_LINEAR = 1, FILTER_ANISOTROPIC = 2 };

enum class KE_TRANSFORM { WORLD, VIEW, PROJECTION };

enum class KE_PRIMITIVE { POINTS, LINES, TRIANGLES };

// How a dynamic buffer range is locked: DISCARD gives a fresh buffer (the
// previous contents may still be drawing), NO_OVERWRITE promises not to touch
// what was written since the last discard.
enum class KE_LOCK { DISCARD, NO_OVERWRITE };

struct KS_DEVICE_CAPS {
    bool anisotropicMag = false;
    bool anisotropicMin = false;
    unsigned maxAnisotropy = 1;
};

class KIRenderDevice {
public:
    virtual ~KIRenderDevice() = default;

    // Attaches to the native window (null when headless) with a back buffer
    // of width x height. 1 on success.
    virtual int Create(void* nativeWindow, int width, int height) = 0;
    // Resizes the back buffer for the presentation. 1 on success; the dynamic
    // buffers must be released before and created again after.
    virtual int Reset(int width, int height, bool fullscreen) = 0;
    virtual KE_DEVICE_STATUS Status() = 0;
    virtual KS_DEVICE_CAPS Caps() = 0;

    // The dynamic buffers: mesh vertices, 16-bit indices, point sprites.
    virtual bool CreateBuffers(int vertices, int indices, int points) = 0;
    virtual void ReleaseBuffers() = 0;
    virtual KS_VERTEX* LockVertices(int first, int count, KE_LOCK lock) = 0;
    virtual void UnlockVertices() = 0;
    virtual std::uint16_t* LockIndices(int first, int count, KE_LOCK lock) = 0;
    virtual void UnlockIndices() = 0;
    virtual KS_POINT_VERTEX* LockPoints(int first, int count, KE_LOCK lock) = 0;
    virtual void UnlockPoints() = 0;

    virtual void SetState(KE_DEVICE_STATE state, unsigned value) = 0;
    // A point p is drawn at p x world x view x projection.
    virtual void SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix) = 0;
    // Binds a texture to unit 0; 0 draws untextured (vertex colour only).
    virtual void BindTexture(KS_DEVICE_TEXTURE texture) = 0;

    // Draws primitives from the mesh vertex buffer: indexed over vertices
    // 0 .. vertexCount - 1 from index 0, or non-indexed from vertex 0.
    virtual void DrawIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount) = 0;
    virtual void Draw(KE_PRIMITIVE kind, int primitiveCount) = 0;
    // Draws count points of the point buffer from first (sprites when enabled).
    virtual void DrawPoints(int first, int count) = 0;

    virtual int BeginScene() = 0;
    virtual void EndScene() = 0;
    // Clears the back buffer to the colour and the depth buffer; 1 on success.
    virtual int Clear(KS_COLOR color, float depth) = 0;
    virtual void Present() = 0;
    // Whether the last scene ended was left undrawn because its picture was
    // already on screen (a device that always draws: false).
    virtual bool LastSceneUnchanged() const { return false; }
    // The window's pixels are gone or stale, or its size changed (exposed,
    // resized, shown): the next scene is drawn and shown whole.
    virtual void ContentsLost() {}

    // A width x height RGBA8 texture, zero-filled; 0 on failure.
    virtual KS_DEVICE_TEXTURE CreateTexture(int width, int height) = 0;
    // Replaces the whole image with straight-alpha RGBA8 pixels, row 0 on top.
    virtual bool UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) = 0;
    virtual void DestroyTexture(KS_DEVICE_TEXTURE texture) = 0;
};

using KS_RENDER_DEVICE_FACTORY = std::unique_ptr<KIRenderDevice> (*)();

// The factory KCRenderer uses; the recording device unless one is set.
void SetRenderDeviceFactory(KS_RENDER_DEVICE_FACTORY factory);
std::unique_ptr<KIRenderDevice> CreateRenderDevice();

}  // namespace KEL
