#pragma once
// The engine's only way to put pixels on the screen. Meshes are transformed
// on the CPU by the world matrix and batched into one dynamic vertex buffer
// and one index buffer; a draw call is issued per run of equal state word and
// texture. Device-independent: the device behind KIRenderDevice does the
// drawing.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/KCCamera.h"
#include "engine/render/KIRenderDevice.h"
#include "engine/render/KS_MATRIX4.h"
#include "engine/render/KelRenderTypes.h"

struct KS_PARTICLE;

class KCRenderer {
public:
    static constexpr int kVertexCapacity = 8192;
    static constexpr int kIndexCapacity = (kVertexCapacity - 2) * 3;  // 24570
    static constexpr int kPointCapacity = 4096;
    static constexpr int kPointBatch = 512;
    static constexpr int kLogicalWidth = 1024;
    static constexpr int kLogicalHeight = 768;

    KCRenderer();
    ~KCRenderer();
    KCRenderer(const KCRenderer&) = delete;
    KCRenderer& operator=(const KCRenderer&) = delete;

    // Creates the device for the window through the first reset and the
    // default texture. 1 on success, -1 on failure.
    int Init(void* nativeWindow, float nearPlane, float farPlane);
    void SetDisplayMode(int width, int height, bool fullscreen, bool fit);
    // 1 frame begun; -1 not possible now (already in a frame, no device, device
    // lost, clear failed); -110 the device was reset during this call; 0 the
    // device refused to begin the scene.
    int BeginFrame();
    // Flushes, ends the scene and presents: 0, or -1 when no frame was begun.
    int EndFrame();
    int Clear();

    // Appends a mesh to the batch; a null state draws nothing. Meshes larger
    // than the buffers, or whose indices reach past their vertices, are refused.
    void DrawMesh(const KS_VERTEX* vertices, KS_TEXTURE* texture, const KS_RENDER_STATE* state, int vertexCount,
                  const std::uint16_t* indices, int indexCount);
    // Draws a list of particles as point sprites (the caller flushes first).
    void DrawPointSprites(const KS_PARTICLE* first, KS_TEXTURE* texture, const KS_RENDER_STATE* state);
    void Flush();
    // Applies a state word to the device; false when it equals the current one.
    bool ApplyState(KS_RENDER_STATE state);
    void UseCameraA();

    KS_TEXTURE* CreateTexture(int width, int height);
    // A texture of one colour (0xAARRGGBB) in every texel.
    KS_TEXTURE* CreateTexture(int width, int height, KS_COLOR fill);
    // Decodes an image file (PNG, JPEG, BMP, TGA); the default texture when it
    // cannot be loaded, and for an empty name.
    KS_TEXTURE* LoadTexture(const std::string& fileName);
    KS_TEXTURE* LoadTextureFromMemory(const void* bytes, std::size_t size);
    bool DestroyTexture(KS_TEXTURE* texture);
    // 1 when the texture is a real one (not null, not the default) and was
    // destroyed; else -1.
    int ReleaseTexture(KS_TEXTURE* texture);
    // Uploads the textures made on other threads (the main thread, every frame).
    void ProcessPendingTextures();
    std::size_t PendingTextureCount();
    std::size_t TextureCount();

    void ResetDevice();
    void UpdateLetterbox();
    // Takes the display and back-buffer size (and the full-screen flag) from
    // the system window the renderer draws into; true when they changed.
    // Nothing without that window (tests drive the renderer alone).
    bool FollowWindowSize();
    void UpdateProjection();

    KEL::KIRenderDevice* Device() { return device.get(); }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }

    KS_RENDER_STATE currentState = 0;
    KS_TEXTURE* currentTexture = nullptr;
    int vertexCapacity = kVertexCapacity;
    int pointCapacity = kPointCapacity;
    KS_TEXTURE* defaultTexture = nullptr;
    int frameClosed = 1;
    void* windowHandle = nullptr;
    KS_COLOR clearColor = 0xff444444;
    // The last frame ended was not drawn: its picture was already on screen.
    bool lastFrameUnchanged = false;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    KS_MATRIX4 world;
    KS_MATRIX4 projection;
    KS_MATRIX4 letterbox;
    KS_MATRIX4 view;  // the fixed turn that makes screen y grow downwards
    KCCamera* activeCamera = nullptr;
    KCCamera* cameraB = nullptr;
    KCCamera* cameraA = nullptr;
    int pointWritePosition = 0;
    int queuedVertices = 0;
    int queuedIndices = 0;
    std::unique_ptr<KEL::KIRenderDevice> device;
    bool deviceCreated = false;
    bool buffersReady = false;
    KEL::KS_DEVICE_CAPS caps;
    bool fullscreen = false;
    bool fit = false;
    int logicalWidth = 0;
    int logicalHeight = 0;
    int displayWidth = 0;
    int displayHeight = 0;
    int backBufferWidth = 0;
    int backBufferHeight = 0;

private:
    struct PendingUpload {
        KS_TEXTURE* record;
        std::vector<std::uint8_t> pixels;  // empty: a zero-filled texture
    };

    bool CreateDevice();
    // Tells the device when the system window lost its pixels since the
    // last frame.
    void FollowWindowContents();
    // Makes the device object of a record now (main thread) or queues it.
    KS_TEXTURE* MakeTexture(int width, int height, std::vector<std::uint8_t> pixels);
    void LoadCurrentView();
    // Binds the texture when the state word has the textured bit and there is
    // one, else none; the current texture follows.
    void BindFor(KS_RENDER_STATE state, KS_TEXTURE* texture);

    std::uint64_t contentsLostSeen = 0;
    std::thread::id mainThread;
    std::mutex textureLock;  // guards textures, pendingUploads, pendingDeletes
    std::set<KS_TEXTURE*> textures;
    std::vector<PendingUpload> pendingUploads;
    std::vector<KS_DEVICE_TEXTURE> pendingDeletes;
};

namespace KEL {
extern KCRenderer* g_RendererInstance;
}
