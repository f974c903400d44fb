/*
 * Gathers meshes into shared vertex and index buffers, so that neighbours with equal state and
 * texture go to the device in one draw. ResetDevice brings device, buffers and states to a known
 * start; Init calls it first and BeginFrame repeats it after a size change or a loss. Between
 * BeginFrame and EndFrame, DrawMesh queues and Flush draws, and whatever changes texture, state or
 * camera must flush first. Other threads may create and destroy textures: the records change at
 * once under textureLock, while the device work waits for ProcessPendingTextures on the main
 * thread.
 */
#include "engine/render/KCRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KIWindowBackend.h"
#include "engine/render/KS_PARTICLE.h"
#include "engine/render/KelImage.h"
#include "engine/render/recording/KCRecordingDevice.h"

namespace KEL {
KCRenderer* g_RendererInstance = nullptr;

namespace {
std::unique_ptr<KIRenderDevice> CreateRecording() { return std::make_unique<KCRecordingDevice>(); }
KS_RENDER_DEVICE_FACTORY g_RenderFactory = &CreateRecording;

// Point sprites, and a kind not named here, are drawn as points.
KE_PRIMITIVE PrimitiveOf(unsigned kind) {
    if (kind == KIND_LINES) return KE_PRIMITIVE::LINES;
    if (kind == KIND_TRIANGLES) return KE_PRIMITIVE::TRIANGLES;
    return KE_PRIMITIVE::POINTS;
}
}  // namespace

// Null brings the recording device back. A renderer that already has its device keeps it; the
// change counts from the next CreateRenderDevice.
void SetRenderDeviceFactory(KS_RENDER_DEVICE_FACTORY factory) {
    g_RenderFactory = factory != nullptr ? factory : &CreateRecording;
}

std::unique_ptr<KIRenderDevice> CreateRenderDevice() { return g_RenderFactory(); }
}  // namespace KEL

using KEL::KE_DEVICE_STATE;
using KEL::KE_LOCK;

// The constructing thread is remembered as the main one, so build the renderer on the thread that
// owns the device. The newest renderer becomes the global instance.
KCRenderer::KCRenderer() : mainThread(std::this_thread::get_id()) { KEL::g_RendererInstance = this; }

KCRenderer::~KCRenderer() {
    {
        std::lock_guard<std::mutex> guard(textureLock);
        for (KS_TEXTURE* t : textures) {
            // A handle of 0 means the upload never reached the device, so there is only the record
            // to delete.
            if (t->texture != 0 && device) device->DestroyTexture(t->texture);
            delete t;
        }
        textures.clear();
        pendingUploads.clear();
        if (device) {
            // Handles given up by other threads whose records are already gone.
            for (KS_DEVICE_TEXTURE t : pendingDeletes) device->DestroyTexture(t);
        }
        pendingDeletes.clear();
    }
    // It was one of the records deleted above, so it is only cleared.
    defaultTexture = nullptr;
    delete cameraA;
    delete cameraB;
    // A renderer made later may have taken this place, and then it keeps it.
    if (KEL::g_RendererInstance == this) KEL::g_RendererInstance = nullptr;
}

int KCRenderer::Init(void* nativeWindow, float nearZ, float farZ) {
    windowHandle = nativeWindow;
    nearPlane = nearZ;
    farPlane = farZ;
    device = KEL::CreateRenderDevice();
    if (!device) return -1;
    logicalWidth = displayWidth = backBufferWidth = kLogicalWidth;
    logicalHeight = displayHeight = backBufferHeight = kLogicalHeight;
    fullscreen = false;
    fit = false;
    ResetDevice();
    // ResetDevice reports no result. If the device could not be created, this call gives null and
    // Init fails here.
    defaultTexture = CreateTexture(16, 16);
    if (defaultTexture == nullptr) return -1;
    UseCameraA();
    return 1;
}

bool KCRenderer::CreateDevice() {
    if (device->Create(windowHandle, backBufferWidth, backBufferHeight) != 1) return false;
    deviceCreated = true;
    // Read once the device exists; ApplyState chooses the anisotropic filters by them.
    caps = device->Caps();
    return true;
}

// Creates the device the first time and resets it later, then makes the buffers and sets the
// states from the start. On an early return buffersReady stays false, which keeps DrawMesh from
// drawing and makes BeginFrame try again.
void KCRenderer::ResetDevice() {
    if (!device) return;
    if (buffersReady) {
        // The buffers are given back before the reset and made anew after it.
        device->ReleaseBuffers();
        buffersReady = false;
    }
    if (deviceCreated) {
        if (device->Reset(backBufferWidth, backBufferHeight, fullscreen) != 1) return;
    } else if (!CreateDevice()) {
        return;
    }
    if (!device->CreateBuffers(kVertexCapacity, kIndexCapacity, kPointCapacity)) return;
    buffersReady = true;
    // Meshes still queued were in the old buffers and are dropped.
    queuedVertices = 0;
    queuedIndices = 0;
    pointWritePosition = 0;

    // ApplyState compares with this value and mostly sends only the differences, so it has to
    // agree with the states set below. Change one and the other must follow.
    currentState = KEL::RS_ALPHA_BLEND | KEL::RS_CAMERA_A;
    device->SetState(KE_DEVICE_STATE::DEPTH_TEST, 0);
    device->SetState(KE_DEVICE_STATE::LIGHTING, 0);
    device->SetState(KE_DEVICE_STATE::ALPHA_BLEND, 1);
    device->SetState(KE_DEVICE_STATE::DEST_BLEND_ONE, 0);
    device->SetState(KE_DEVICE_STATE::MAG_FILTER, KEL::FILTER_POINT);
    device->SetState(KE_DEVICE_STATE::MIN_FILTER, KEL::FILTER_POINT);
    device->SetState(KE_DEVICE_STATE::POINT_SPRITES, 0);
    device->SetState(KE_DEVICE_STATE::ADDRESS_U, 0);
    device->SetState(KE_DEVICE_STATE::ADDRESS_V, 0);
    device->SetState(KE_DEVICE_STATE::ANTIALIAS, 0);
    currentTexture = nullptr;
    device->BindTexture(0);

    const float pi = std::numbers::pi_v<float>;
    // The two half turns together keep x and negate y and z. At height 600 the screen plane lies
    // at z = -724 seen from the camera and comes to +724, in front of the left-handed projection,
    // and y grows downwards on the screen.
    view = KS_MATRIX4::RotationYawPitchRoll(pi, 0.0f, pi);
    device->SetTransform(KEL::KE_TRANSFORM::VIEW, view);

    UpdateLetterbox();
    UpdateProjection();
    // The callback runs last, when device, states and projection are ready for use.
    if (KEL::g_OnDeviceReset != nullptr && KEL::g_OnDeviceReset->fn != nullptr) KEL::CallSlot(KEL::g_OnDeviceReset);
}

void KCRenderer::SetDisplayMode(int width, int height, bool fs, bool f) {
    // The same mode again costs no reset.
    if (width == logicalWidth && height == logicalHeight && fs == fullscreen && f == fit) return;
    logicalWidth = backBufferWidth = width;
    logicalHeight = backBufferHeight = height;
    fullscreen = fs;
    fit = f;
    if (fullscreen) {
        // Full screen with fit fills the desktop and leaves the scaling to the letterbox; without
        // fit the back buffer keeps the logical size.
        if (fit && KEL::g_DesktopWidth > 0 && KEL::g_DesktopHeight > 0) {
            displayWidth = backBufferWidth = KEL::g_DesktopWidth;
            displayHeight = backBufferHeight = KEL::g_DesktopHeight;
        }
    } else {
        displayWidth = width;
        displayHeight = height;
    }
    // The size the window really has wins over the one asked for. The result is not needed, as the
    // reset follows in either case.
    FollowWindowSize();
    ResetDevice();
}

// Takes over the window's mode and drawing area and tells whether anything differs, so that
// BeginFrame resets only then.
bool KCRenderer::FollowWindowSize() {
    KCSystemWindow* window = KEL::g_SystemWindow;
    // Only the window this renderer was made for counts; another system window must not change its
    // size.
    if (window == nullptr || !window->HasWindow() || window->backend->NativeHandle() != windowHandle) return false;
    bool changed = window->fullscreen != fullscreen;
    fullscreen = window->fullscreen;
    // Full screen without fit draws the logical screen unscaled.
    if (fullscreen && !fit) return changed;
    int w = 0, h = 0;
    window->GetDisplayArea(&w, &h);
    // An area without width or height keeps the last size, since no back buffer can be made from
    // it.
    if (w <= 0 || h <= 0) return changed;
    if (w != displayWidth || h != displayHeight || w != backBufferWidth || h != backBufferHeight) changed = true;
    displayWidth = backBufferWidth = w;
    displayHeight = backBufferHeight = h;
    return changed;
}

void KCRenderer::FollowWindowContents() {
    KCSystemWindow* window = KEL::g_SystemWindow;
    if (window == nullptr || !window->HasWindow() || window->backend->NativeHandle() != windowHandle) return;
    // Compared with the value seen last, so several losses between two frames reach the device as
    // one.
    if (window->contentsLost == contentsLostSeen) return;
    contentsLostSeen = window->contentsLost;
    if (device && deviceCreated) device->ContentsLost();
}

void KCRenderer::UpdateLetterbox() {
    letterbox.SetIdentity();
    if ((fullscreen && !fit) || logicalWidth <= 0 || logicalHeight <= 0) return;
    if (displayWidth == logicalWidth && displayHeight == logicalHeight) return;
    const float c = static_cast<float>(displayWidth) / static_cast<float>(logicalWidth);
    const float d = static_cast<float>(displayHeight) / static_cast<float>(logicalHeight);
    if (c > d) {
        letterbox.m[0][0] = d / c;
    } else if (c < d) {
        letterbox.m[1][1] = c / d;
    }
}

void KCRenderer::UpdateProjection() {
    const float pi = std::numbers::pi_v<float>;
    const float w = static_cast<float>(logicalWidth);
    const float h = static_cast<float>(logicalHeight);
    // A far plane of 0 asks for one to be chosen: height 600 gives about 1451, just over twice the
    // eye's distance of 724.
    if (farPlane == 0.0f) farPlane = (h + 1.0f) / std::tan(pi / 8.0f);
    // The cameras see exactly h units at the screen plane; an aspect of w / h
    // makes that w units across, so logical pixels land on device pixels and
    // textures drawn at their size are not filtered across texels.
    projection = letterbox * KS_MATRIX4::PerspectiveFovLH(pi / 4.0f, w / h, 0.1f, farPlane);
    if (cameraA == nullptr) {
        cameraA = new KCCamera(logicalWidth, logicalHeight);
    } else {
        // Set up in place and not replaced, because activeCamera may point at this object.
        cameraA->Setup(logicalWidth, logicalHeight);
    }
    if (cameraB == nullptr) {
        cameraB = new KCCamera(logicalWidth, logicalHeight);
    } else {
        cameraB->Setup(logicalWidth, logicalHeight);
    }
    if (activeCamera == nullptr) activeCamera = cameraA;
    if (device) device->SetTransform(KEL::KE_TRANSFORM::PROJECTION, projection);
}

void KCRenderer::UseCameraA() {
    // The queued meshes belong to the camera in force until now, and LoadCurrentView reads
    // activeCamera only when they are drawn.
    Flush();
    if (cameraA == nullptr) UpdateProjection();
    activeCamera = cameraA;
    if (device) device->SetTransform(KEL::KE_TRANSFORM::PROJECTION, projection);
}

// Returns 1 when a frame is open, 0 when the device would not start a scene, -110 when this call
// went into creating or resetting the device, and -1 when nothing can be drawn now or a frame is
// already open. Draw and call EndFrame only after 1; otherwise the frame stays closed.
int KCRenderer::BeginFrame() {
    // Done before the tests below, so textures from other threads move on even when no frame can
    // start.
    if (IsMainThread()) ProcessPendingTextures();
    if (frameClosed == 0 || !device) return -1;
    // The window was resized or changed mode: the back buffer takes its new
    // size and the letterbox fits the logical screen into it.
    if (deviceCreated && FollowWindowSize()) ResetDevice();
    FollowWindowContents();
    if (!deviceCreated) {
        ResetDevice();
        return deviceCreated ? -110 : -1;
    }
    switch (device->Status()) {
        case KEL::KE_DEVICE_STATUS::LOST:
            // A lost device cannot be reset yet; a later frame asks again.
            return -1;
        case KEL::KE_DEVICE_STATUS::NEEDS_RESET:
            ResetDevice();
            return -110;
        case KEL::KE_DEVICE_STATUS::READY:
            break;
    }
    if (!buffersReady) {
        // A reset that failed earlier: try again before drawing anything.
        ResetDevice();
        return -110;
    }
    if (device->BeginScene() != 1) return 0;
    if (Clear() != 1) {
        // The scene was begun, so it is ended before giving up.
        device->EndScene();
        return -1;
    }
    frameClosed = 0;
    return 1;
}

int KCRenderer::EndFrame() {
    if (frameClosed != 0) return -1;
    // The last batch has nothing after it that would push it out.
    if (queuedVertices > 0) Flush();
    device->EndScene();
    device->Present();
    lastFrameUnchanged = device->LastSceneUnchanged();
    frameClosed = 1;
    return 0;
}

int KCRenderer::Clear() { return device && deviceCreated ? device->Clear(clearColor, 1.0f) : -1; }

// Copies the mesh into the current batch with its positions already moved by `world`, so meshes
// with different placements can share one draw. A mesh that cannot be drawn is left out without a
// report, and the batch stays as it was.
void KCRenderer::DrawMesh(const KS_VERTEX* vertices, KS_TEXTURE* texture, const KS_RENDER_STATE* state, int vertexCount,
                          const std::uint16_t* indices, int indexCount) {
    if (state == nullptr || !buffersReady) return;
    // A mesh larger than the whole buffer would not fit even after a flush.
    if (vertices == nullptr || vertexCount <= 0 || vertexCount > kVertexCapacity) return;
    if (indexCount < 0 || indexCount > kIndexCapacity || (indexCount > 0 && indices == nullptr)) return;
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) return;  // would draw another mesh's vertices, or none
    }
    const KS_RENDER_STATE s = *state;
    // A batch is drawn either indexed or not, so a mesh of the other form
    // starts a new one.
    const bool otherForm = queuedVertices > 0 && ((queuedIndices > 0) != (indexCount > 0));
    if (!KEL::RenderStateEquals(s, currentState) || texture != currentTexture ||
        queuedVertices + vertexCount > vertexCapacity || queuedIndices + indexCount > kIndexCapacity || otherForm) {
        // The order matters: the old batch must go out while its texture and state are still in
        // force.
        Flush();
        BindFor(s, texture);
        ApplyState(s);
    }

    // An empty batch may throw the old buffer contents away; a later mesh promises to leave the
    // queued vertices alone.
    KS_VERTEX* out = device->LockVertices(queuedVertices, vertexCount,
                                          queuedVertices == 0 ? KE_LOCK::DISCARD : KE_LOCK::NO_OVERWRITE);
    if (out == nullptr) return;
    const auto& m = world.m;
    for (int i = 0; i < vertexCount; ++i) {
        const KS_VERTEX& v = vertices[i];
        KS_VERTEX& o = out[i];
        // Colour and texture coordinates go over unchanged; only the position is replaced below.
        o = v;
        o.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
        o.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
        o.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    }
    device->UnlockVertices();

    if (indexCount > 0) {
        std::uint16_t* idx = device->LockIndices(queuedIndices, indexCount,
                                                 queuedIndices == 0 ? KE_LOCK::DISCARD : KE_LOCK::NO_OVERWRITE);
        // Neither count has grown yet, so the vertices just written stay outside the batch and the
        // next mesh overwrites them.
        if (idx == nullptr) return;
        const auto base = static_cast<std::uint16_t>(queuedVertices);
        // Indices count from the mesh's own first vertex and are moved to its place in the batch:
        // with 8 vertices queued, 0, 1, 2 become 8, 9, 10. The sum must fit 16 bits, so the vertex
        // capacity may not exceed 65536.
        for (int i = 0; i < indexCount; ++i) idx[i] = static_cast<std::uint16_t>(indices[i] + base);
        device->UnlockIndices();
        queuedIndices += indexCount;
    }
    queuedVertices += vertexCount;
}

void KCRenderer::BindFor(KS_RENDER_STATE state, KS_TEXTURE* texture) {
    if ((state & KEL::RS_TEXTURED) != 0 && texture != nullptr) {
        KS_DEVICE_TEXTURE handle = texture->texture;
        // An upload still queued from another thread draws as the default texture.
        if (handle == 0 && defaultTexture != nullptr) handle = defaultTexture->texture;
        device->BindTexture(handle);
        currentTexture = texture;
    } else {
        device->BindTexture(0);
        currentTexture = nullptr;
    }
}

// The vertices are in world space already, which leaves the WORLD slot free for the camera's
// matrix; the VIEW slot holds the fixed turn set in ResetDevice.
void KCRenderer::LoadCurrentView() {
    device->SetTransform(KEL::KE_TRANSFORM::WORLD, activeCamera != nullptr ? activeCamera->view : KS_MATRIX4{});
}

// Draws the queue with currentState and the bound texture, so it has to run before either changes.
// The queue is empty afterwards, even if it held too little for one primitive.
void KCRenderer::Flush() {
    if (queuedVertices == 0) return;
    const unsigned kind = KEL::RenderStateKind(currentState);
    // Primitives are counted from the indices when there are some: a quad's 6 indices make 6 / 3 =
    // 2 triangles, though it has 4 vertices.
    const int n = queuedIndices > 0 ? queuedIndices : queuedVertices;
    int count = 0;
    if (kind == KEL::KIND_LINES) {
        count = n / 2;
    } else if (kind == KEL::KIND_TRIANGLES) {
        count = n / 3;
    } else if (kind == KEL::KIND_POINTS || kind == KEL::KIND_POINT_SPRITES) {
        count = n;
    }
    if (count > 0) {
        LoadCurrentView();
        if (queuedIndices > 0) {
            device->DrawIndexed(KEL::PrimitiveOf(kind), queuedVertices, count);
        } else {
            device->Draw(KEL::PrimitiveOf(kind), count);
        }
    }
    queuedVertices = 0;
    queuedIndices = 0;
}

// Sends the device what differs between the two states and returns whether there was a change.
bool KCRenderer::ApplyState(KS_RENDER_STATE next) {
    if (KEL::RenderStateEquals(next, currentState) || !device) return false;
    // What is queued was meant for the old state.
    Flush();
    const KS_RENDER_STATE old = currentState;
    // A bit is set here exactly where old and new state differ.
    const KS_RENDER_STATE diff = old ^ next;
    if ((diff & (KEL::RS_BLEND_OFF | KEL::RS_ALPHA_BLEND)) != 0) {
        // Blending needs its own bit set and the off bit clear; either one can turn it off.
        const bool blend = (next & KEL::RS_BLEND_OFF) == 0 && (next & KEL::RS_ALPHA_BLEND) != 0;
        device->SetState(KE_DEVICE_STATE::ALPHA_BLEND, blend ? 1 : 0);
    }
    if ((diff & KEL::RS_ADDITIVE) != 0) device->SetState(KE_DEVICE_STATE::DEST_BLEND_ONE, (next & KEL::RS_ADDITIVE) ? 1 : 0);
    if ((diff & KEL::RS_DEPTH_TEST) != 0) device->SetState(KE_DEVICE_STATE::DEPTH_TEST, (next & KEL::RS_DEPTH_TEST) ? 1 : 0);
    if ((diff & KEL::RS_LIGHTING) != 0) device->SetState(KE_DEVICE_STATE::LIGHTING, (next & KEL::RS_LIGHTING) ? 1 : 0);
    const unsigned filter = KEL::RenderStateFilter(next);
    if ((diff & KEL::RS_FILTER_MASK) != 0 && filter <= 3) {
        if (filter == 2) {
            device->SetState(KE_DEVICE_STATE::MAG_FILTER, KEL::FILTER_LINEAR);
            device->SetState(KE_DEVICE_STATE::MIN_FILTER, KEL::FILTER_LINEAR);
        } else if (filter == 3) {
            // Each direction falls back to linear by itself when the device lacks anisotropic
            // filtering for it.
            device->SetState(KE_DEVICE_STATE::MAG_FILTER, caps.anisotropicMag ? KEL::FILTER_ANISOTROPIC : KEL::FILTER_LINEAR);
            device->SetState(KE_DEVICE_STATE::MIN_FILTER, caps.anisotropicMin ? KEL::FILTER_ANISOTROPIC : KEL::FILTER_LINEAR);
        } else if (KEL::RenderStateFilter(old) > 1) {
            device->SetState(KE_DEVICE_STATE::MAG_FILTER, KEL::FILTER_POINT);
            device->SetState(KE_DEVICE_STATE::MIN_FILTER, KEL::FILTER_POINT);
        }
    }
    if ((diff & KEL::RS_KIND_MASK) != 0) {
        device->SetState(KE_DEVICE_STATE::POINT_SPRITES, KEL::RenderStateKind(next) == KEL::KIND_POINT_SPRITES ? 1 : 0);
    }
    if ((diff & KEL::RS_CAMERA_A) != 0) {
        if ((next & KEL::RS_CAMERA_A) != 0) {
            // Also flushes and sends the projection, as the branch for the other camera does by
            // hand.
            UseCameraA();
        } else {
            Flush();
            activeCamera = cameraB;
            device->SetTransform(KEL::KE_TRANSFORM::PROJECTION, projection);
        }
    }
    // These three are sent at each change of state, without looking at the differences.
    device->SetState(KE_DEVICE_STATE::ADDRESS_U, (next & KEL::RS_WRAP_U) ? 1 : 0);
    device->SetState(KE_DEVICE_STATE::ADDRESS_V, (next & KEL::RS_WRAP_V) ? 1 : 0);
    device->SetState(KE_DEVICE_STATE::ANTIALIAS, (next & KEL::RS_ANTIALIAS) ? 1 : 0);
    currentState = next;
    return true;
}

// Writes the list in batches into a point buffer used as a ring and draws each batch at once,
// outside the mesh queue.
void KCRenderer::DrawPointSprites(const KS_PARTICLE* first, KS_TEXTURE* texture, const KS_RENDER_STATE* state) {
    if (state == nullptr || !buffersReady) return;
    // The sprites bypass the queue, so what was queued earlier is drawn first. ApplyState alone
    // would flush only if the state differed.
    Flush();
    ApplyState(*state);
    BindFor(currentState, texture);
    if (pointWritePosition >= pointCapacity) pointWritePosition = 0;
    auto lock = [&] {
        return device->LockPoints(pointWritePosition, kPointBatch,
                                  pointWritePosition == 0 ? KE_LOCK::DISCARD : KE_LOCK::NO_OVERWRITE);
    };
    auto advance = [&] {
        // Moves on by a whole batch even after a short one, so each lock starts on a batch
        // boundary. The capacity has to be a multiple of kPointBatch, or the last lock would reach
        // past the end.
        pointWritePosition += kPointBatch;
        if (pointWritePosition >= pointCapacity) pointWritePosition = 0;
    };
    KS_POINT_VERTEX* out = lock();
    if (out == nullptr) return;
    int written = 0;
    for (const KS_PARTICLE* p = first; p != nullptr; p = p->next) {
        KS_POINT_VERTEX& o = out[written];
        o.x = p->x;
        o.y = p->y;
        o.z = p->z;
        world.TransformPoint(&o.x, &o.y, &o.z);
        // The size is taken as it is; `world` moves the position only.
        o.size = p->size;
        o.color = p->color;
        if (++written == kPointBatch) {
            // The buffer is unlocked before it is drawn from, and locked again at the next place
            // for the rest.
            device->UnlockPoints();
            LoadCurrentView();
            device->DrawPoints(pointWritePosition, kPointBatch);
            advance();
            written = 0;
            out = lock();
            // Batches drawn so far stay on the screen; the rest of the list is dropped.
            if (out == nullptr) return;
        }
    }
    device->UnlockPoints();
    if (written > 0) {
        LoadCurrentView();
        device->DrawPoints(pointWritePosition, written);
    }
    // An empty list also gets here: it used up a lock and draws nothing.
    advance();
}

// On the main thread the device texture is made at once and a failure gives null. On another
// thread the record comes back with handle 0 and the pixels wait in pendingUploads, so a later
// failure on the device is not reported to the caller.
KS_TEXTURE* KCRenderer::MakeTexture(int width, int height, std::vector<std::uint8_t> pixels) {
    auto* record = new KS_TEXTURE{0, width, height};
    if (IsMainThread()) {
        if (!deviceCreated) {
            delete record;
            return nullptr;
        }
        record->texture = device->CreateTexture(width, height);
        if (record->texture == 0) {
            delete record;
            return nullptr;
        }
        if (!pixels.empty()) device->UpdateTexture(record->texture, pixels.data(), width, height);
        // The lock covers only the shared set; the device calls above stay on the main thread and
        // need none.
        std::lock_guard<std::mutex> guard(textureLock);
        textures.insert(record);
        return record;
    }
    std::lock_guard<std::mutex> guard(textureLock);
    pendingUploads.push_back({record, std::move(pixels)});
    textures.insert(record);
    return record;
}

KS_TEXTURE* KCRenderer::CreateTexture(int width, int height) {
    if (width <= 0 || height <= 0 || !device) return nullptr;
    return MakeTexture(width, height, {});
}

KS_TEXTURE* KCRenderer::CreateTexture(int width, int height, KS_COLOR fill) {
    if (width <= 0 || height <= 0 || !device) return nullptr;
    // A colour is 0xAARRGGBB and the texel bytes are R, G, B, A: 0xFF112233 becomes 0x11, 0x22,
    // 0x33, 0xFF.
    const std::uint8_t texel[4] = {static_cast<std::uint8_t>(fill >> 16), static_cast<std::uint8_t>(fill >> 8),
                                   static_cast<std::uint8_t>(fill), static_cast<std::uint8_t>(fill >> 24)};
    // Multiplied as size_t, since width * height * 4 could overflow an int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = texel[i % 4];
    return MakeTexture(width, height, std::move(pixels));
}

KS_TEXTURE* KCRenderer::LoadTexture(const std::string& fileName) {
    if (fileName.empty()) return defaultTexture;
    std::ifstream in(fileName, std::ios::binary);
    std::vector<char> bytes;
    // A file that cannot be opened leaves the bytes empty, and LoadTextureFromMemory decides what
    // the caller gets.
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return LoadTextureFromMemory(bytes.data(), bytes.size());
}

// Gives the default texture when decoding or creating fails, so the result can be shared with
// other callers; ReleaseTexture refuses to destroy that one.
KS_TEXTURE* KCRenderer::LoadTextureFromMemory(const void* bytes, std::size_t size) {
    KEL::KS_IMAGE image;
    if (KEL::DecodeImage(bytes, size, &image) && device) {
        KS_TEXTURE* t = MakeTexture(image.width, image.height, std::move(image.pixels));
        if (t != nullptr) return t;
    }
    if (defaultTexture != nullptr) return defaultTexture;
    KEL::ShowMessageBox("error", "defaultTexture not exist!!!");
    // Last resort without a default texture: a record with handle 0, so the caller still gets a
    // pointer. It is kept in `textures` and can be released like the others.
    auto* record = new KS_TEXTURE{0, image.width, image.height};
    std::lock_guard<std::mutex> guard(textureLock);
    textures.insert(record);
    return record;
}

bool KCRenderer::DestroyTexture(KS_TEXTURE* texture) {
    if (texture == nullptr) return false;
    if (texture == currentTexture && IsMainThread()) {
        // Queued meshes still draw with this texture, so they go out before its handle is
        // destroyed.
        Flush();
        currentTexture = nullptr;
    }
    std::lock_guard<std::mutex> guard(textureLock);
    auto it = textures.find(texture);
    // The search compares pointers only, so one that was destroyed before is answered with false
    // and not read.
    if (it == textures.end()) return false;
    textures.erase(it);
    // An upload still waiting holds this record and would write to it after the delete below.
    std::erase_if(pendingUploads, [texture](const PendingUpload& p) { return p.record == texture; });
    if (texture->texture != 0) {
        if (IsMainThread() && device) {
            device->DestroyTexture(texture->texture);
        } else {
            // The device belongs to the main thread; the handle waits there while the record is
            // deleted now.
            pendingDeletes.push_back(texture->texture);
        }
    }
    if (texture == defaultTexture) defaultTexture = nullptr;
    if (texture == currentTexture) currentTexture = nullptr;
    delete texture;
    return true;
}

int KCRenderer::ReleaseTexture(KS_TEXTURE* texture) {
    // Other callers may hold the default texture, and BindFor needs it for pending uploads.
    if (texture == nullptr || texture == defaultTexture) return -1;
    return DestroyTexture(texture) ? 1 : -1;
}

void KCRenderer::ProcessPendingTextures() {
    if (!IsMainThread() || !deviceCreated) return;
    std::lock_guard<std::mutex> guard(textureLock);
    for (KS_DEVICE_TEXTURE t : pendingDeletes) device->DestroyTexture(t);
    pendingDeletes.clear();
    for (PendingUpload& p : pendingUploads) {
        KS_TEXTURE* record = p.record;
        // If this fails the handle stays 0 and the texture keeps drawing as the default one. The
        // entry is removed all the same, so there is no second try.
        record->texture = device->CreateTexture(record->width, record->height);
        if (record->texture != 0 && !p.pixels.empty()) {
            device->UpdateTexture(record->texture, p.pixels.data(), record->width, record->height);
        }
    }
    pendingUploads.clear();
}

// Counts waiting uploads only, not handles waiting to be destroyed.
std::size_t KCRenderer::PendingTextureCount() {
    std::lock_guard<std::mutex> guard(textureLock);
    return pendingUploads.size();
}

// Counts records, including the default texture and those whose upload still waits.
std::size_t KCRenderer::TextureCount() {
    std::lock_guard<std::mutex> guard(textureLock);
    return textures.size();
}
