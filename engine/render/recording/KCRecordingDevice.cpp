/*
 * Plays a GPU with plain memory: locks hand out pointers into vectors, and the state, transform
 * and bind calls overwrite the current values. A draw call then snapshots those values, and the
 * buffer contents it would read, into draws, so later changes do not alter an earlier record.
 * Lifecycle calls append a word to log in the order they arrive, and the fail flags make chosen
 * calls report failure. CreateBuffers must run before the locks, which return null while
 * buffersLive is false, and ReleaseBuffers must run before a Reset can succeed.
 */
#include "engine/render/recording/KCRecordingDevice.h"

#include <atomic>

namespace KEL {
namespace {
std::atomic<KCRecordingDevice*> g_CurrentRecording{nullptr};

// Primitives are separate lists, not strips, so 4 triangles read 4 * 3 = 12 entries.
int VerticesPer(KE_PRIMITIVE kind) {
    switch (kind) {
        case KE_PRIMITIVE::POINTS: return 1;
        case KE_PRIMITIVE::LINES: return 2;
        case KE_PRIMITIVE::TRIANGLES: return 3;
    }
    return 1;
}
}  // namespace

const char* DeviceStateName(KE_DEVICE_STATE state) {
    // Indexed by the enum's numeric value, so the order must follow KE_DEVICE_STATE, and a state
    // added there needs a string here or the lookup reads past the array.
    static const char* const names[] = {"alpha_blend", "dest_blend_one", "depth_test", "lighting", "mag_filter",
                                        "min_filter",  "point_sprites",  "address_u",  "address_v", "antialias"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < static_cast<int>(KE_DEVICE_STATE::COUNT) ? names[i] : "?";
}

KCRecordingDevice::KCRecordingDevice() { g_CurrentRecording.store(this); }

KCRecordingDevice::~KCRecordingDevice() {
    // The exchange clears the pointer only while it still names this device: if B was created
    // after A, destroying A leaves Current() at B. It needs a modifiable variable because it
    // writes the value found there on a mismatch.
    KCRecordingDevice* self = this;
    g_CurrentRecording.compare_exchange_strong(self, nullptr);
}

KCRecordingDevice* KCRecordingDevice::Current() { return g_CurrentRecording.load(); }

int KCRecordingDevice::Create(void*, int w, int h) {
    log.push_back("create");
    // The attempt is already in log here; a failed create leaves width and height as they were.
    if (failCreate) return -1;
    width = w;
    height = h;
    return 1;
}

int KCRecordingDevice::Reset(int w, int h, bool fs) {
    log.push_back("reset");
    if (buffersLive || failReset) {
        // Reset fails while default-pool buffers are alive, as the real API does.
        status = KE_DEVICE_STATUS::NEEDS_RESET;
        return -1;
    }
    // Reached only on success, so a failed reset keeps the old size and mode.
    width = w;
    height = h;
    fullscreen = fs;
    status = KE_DEVICE_STATUS::READY;
    return 1;
}

bool KCRecordingDevice::CreateBuffers(int vertices, int indices, int points) {
    log.push_back("buffers");
    // Counts are elements, not bytes. Assigning replaces the old contents with zeroed entries and
    // may move the storage, so pointers from earlier locks must not be used afterwards.
    vertexBuffer.assign(static_cast<std::size_t>(vertices), KS_VERTEX{});
    indexBuffer.assign(static_cast<std::size_t>(indices), 0);
    pointBuffer.assign(static_cast<std::size_t>(points), KS_POINT_VERTEX{});
    buffersLive = true;
    return true;
}

void KCRecordingDevice::ReleaseBuffers() {
    log.push_back("release buffers");
    // Only the flag drops. The vectors keep their contents, but locks are refused until
    // CreateBuffers runs again.
    buffersLive = false;
}

void KCRecordingDevice::RecordLock(char buffer, int first, int count, KE_LOCK lock) {
    // Runs before the range check in each Lock method, so refused locks are recorded too.
    if (verbose) locks.push_back({buffer, first, count, lock});
}

KS_VERTEX* KCRecordingDevice::LockVertices(int first, int count, KE_LOCK lock) {
    RecordLock('v', first, count, lock);
    // The range may end exactly at the buffer's end: with 100 vertices, first 90 and count 10
    // passes, while count 11 gives null. The lock mode is only recorded; a discard does not clear
    // anything.
    if (!buffersLive || first < 0 || count < 0 || static_cast<std::size_t>(first + count) > vertexBuffer.size()) {
        return nullptr;
    }
    return vertexBuffer.data() + first;
}

std::uint16_t* KCRecordingDevice::LockIndices(int first, int count, KE_LOCK lock) {
    RecordLock('i', first, count, lock);
    if (!buffersLive || first < 0 || count < 0 || static_cast<std::size_t>(first + count) > indexBuffer.size()) {
        return nullptr;
    }
    return indexBuffer.data() + first;
}

KS_POINT_VERTEX* KCRecordingDevice::LockPoints(int first, int count, KE_LOCK lock) {
    RecordLock('p', first, count, lock);
    if (!buffersLive || first < 0 || count < 0 || static_cast<std::size_t>(first + count) > pointBuffer.size()) {
        return nullptr;
    }
    return pointBuffer.data() + first;
}

void KCRecordingDevice::SetState(KE_DEVICE_STATE state, unsigned value) {
    states[static_cast<int>(state)] = value;
    if (verbose) log.push_back(std::string(DeviceStateName(state)) + "=" + std::to_string(value));
}

void KCRecordingDevice::SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix) {
    switch (which) {
        case KE_TRANSFORM::WORLD: world = matrix; break;
        case KE_TRANSFORM::VIEW: view = matrix; break;
        case KE_TRANSFORM::PROJECTION: projection = matrix; break;
    }
}

void KCRecordingDevice::BindTexture(KS_DEVICE_TEXTURE texture) {
    bound = texture;
    if (verbose) log.push_back("bind " + std::to_string(texture));
}

KS_RECORDED_DRAW& KCRecordingDevice::NewDraw(KE_PRIMITIVE kind, int primitiveCount) {
    // The reference points into the draws vector and is good only until the next draw is added, so
    // callers fill it in at once.
    KS_RECORDED_DRAW& d = draws.emplace_back();
    d.kind = kind;
    d.primitiveCount = primitiveCount;
    d.texture = bound;
    d.states = states;
    d.world = world;
    d.view = view;
    d.projection = projection;
    return d;
}

void KCRecordingDevice::DrawIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount) {
    KS_RECORDED_DRAW& d = NewDraw(kind, primitiveCount);
    d.indexed = true;
    d.vertexCount = vertexCount;
    if (captureData) {
        // Mesh draws read from the start of both buffers, wherever the last lock began. The caller
        // keeps vertexCount and the index count within the buffer sizes.
        d.vertices.assign(vertexBuffer.begin(), vertexBuffer.begin() + vertexCount);
        d.indices.assign(indexBuffer.begin(), indexBuffer.begin() + primitiveCount * VerticesPer(kind));
    }
}

void KCRecordingDevice::Draw(KE_PRIMITIVE kind, int primitiveCount) {
    KS_RECORDED_DRAW& d = NewDraw(kind, primitiveCount);
    d.vertexCount = primitiveCount * VerticesPer(kind);
    if (captureData) d.vertices.assign(vertexBuffer.begin(), vertexBuffer.begin() + d.vertexCount);
}

void KCRecordingDevice::DrawPoints(int first, int count) {
    KS_RECORDED_DRAW& d = NewDraw(KE_PRIMITIVE::POINTS, count);
    d.points = true;
    d.first = first;
    // Unlike mesh draws, point draws start at first; vertexCount stays 0 for them.
    if (captureData) d.pointData.assign(pointBuffer.begin() + first, pointBuffer.begin() + first + count);
}

int KCRecordingDevice::BeginScene() {
    // A refused scene leaves no "begin" in log, unlike Create and Reset, which log the attempt.
    if (failBeginScene) return 0;
    log.push_back("begin");
    return 1;
}

void KCRecordingDevice::EndScene() { log.push_back("end"); }

int KCRecordingDevice::Clear(KS_COLOR color, float) {
    clearColor = color;
    log.push_back("clear");
    return clearResult;
}

void KCRecordingDevice::Present() {
    ++presents;
    log.push_back("present");
}

KS_DEVICE_TEXTURE KCRecordingDevice::CreateTexture(int w, int h) {
    // 0 is the failure value, which is why ids start at 1; destroying a texture does not give its
    // id back.
    if (failTextures) return 0;
    KS_DEVICE_TEXTURE id = nextTexture++;
    textures[id] = {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0)};
    return id;
}

bool KCRecordingDevice::UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int w, int h) {
    auto it = textures.find(texture);
    if (it == textures.end() || it->second.width != w || it->second.height != h) return false;
    // The length comes from the stored texture, so rgba must hold width * height * 4 bytes: 24 for
    // a 2 x 3 texture.
    it->second.pixels.assign(rgba, rgba + it->second.pixels.size());
    return true;
}

void KCRecordingDevice::DestroyTexture(KS_DEVICE_TEXTURE texture) { textures.erase(texture); }

void KCRecordingDevice::ToPixel(const KS_RECORDED_DRAW& draw, float x, float y, float z, float* px, float* py) const {
    // Points are row vectors, so the matrices multiply left to right and the translation sits in
    // row 3. The y axis is flipped because pixel rows count downwards: on an 800 x 600 buffer, cx
    // / cw = 0 and cy / cw = 1 land at (400, 0). The point's cw must not be 0.
    const KS_MATRIX4 m = draw.world * draw.view * draw.projection;
    const float cx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const float cy = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    const float cw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    *px = (cx / cw + 1.0f) * 0.5f * static_cast<float>(width);
    *py = (1.0f - cy / cw) * 0.5f * static_cast<float>(height);
}

}  // namespace KEL
