#pragma once
// A render device that draws nothing and records every call, so tests can
// assert on what the renderer asked for. It can also play a lost device, a
// failing reset and failing texture creation.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/KIRenderDevice.h"

namespace KEL {

struct KS_RECORDED_LOCK {
    char buffer = 'v';  // 'v' vertices, 'i' indices, 'p' points
    int first = 0;
    int count = 0;
    KE_LOCK lock = KE_LOCK::DISCARD;
};

struct KS_RECORDED_DRAW {
    KE_PRIMITIVE kind = KE_PRIMITIVE::TRIANGLES;
    int primitiveCount = 0;
    bool indexed = false;
    bool points = false;       // from the point buffer
    int first = 0;             // first point (point draws)
    int vertexCount = 0;       // vertices the draw may read (mesh draws)
    KS_DEVICE_TEXTURE texture = 0;
    std::array<unsigned, static_cast<int>(KE_DEVICE_STATE::COUNT)> states{};
    KS_MATRIX4 world, view, projection;
    // Copies of what the draw reads (only while captureData is set).
    std::vector<KS_VERTEX> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<KS_POINT_VERTEX> pointData;

    unsigned State(KE_DEVICE_STATE s) const { return states[static_cast<int>(s)]; }
};

class KCRecordingDevice final : public KIRenderDevice {
public:
    KCRecordingDevice();
    ~KCRecordingDevice() override;

    int Create(void* nativeWindow, int width, int height) override;
    int Reset(int width, int height, bool fullscreen) override;
    KE_DEVICE_STATUS Status() override { return status; }
    KS_DEVICE_CAPS Caps() override { return caps; }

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
    // What LastSceneUnchanged answers: a test stands in for a device that
    // found every scene's picture already on screen.
    bool LastSceneUnchanged() const override { return scenesUnchanged; }

    KS_DEVICE_TEXTURE CreateTexture(int width, int height) override;
    bool UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) override;
    void DestroyTexture(KS_DEVICE_TEXTURE texture) override;

    // The recording device most recently created.
    static KCRecordingDevice* Current();

    // Where device coordinates of a point land on a back buffer of
    // width x height: p x world x view x projection, divided by w.
    void ToPixel(const KS_RECORDED_DRAW& draw, float x, float y, float z, float* px, float* py) const;
    unsigned State(KE_DEVICE_STATE s) const { return states[static_cast<int>(s)]; }

    struct TextureRecord {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    std::vector<std::string> log;  // lifecycle calls and state changes
    std::vector<KS_RECORDED_LOCK> locks;
    std::vector<KS_RECORDED_DRAW> draws;
    std::map<KS_DEVICE_TEXTURE, TextureRecord> textures;
    std::array<unsigned, static_cast<int>(KE_DEVICE_STATE::COUNT)> states{};
    KS_MATRIX4 world, view, projection;
    KS_DEVICE_TEXTURE bound = 0;
    KS_COLOR clearColor = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int presents = 0;
    bool buffersLive = false;

    // Knobs for tests.
    bool verbose = true;       // false: record draws only (for benchmarks)
    bool captureData = true;   // copy vertices and indices into each draw
    bool failCreate = false;
    bool failReset = false;
    bool failBeginScene = false;
    bool failTextures = false;
    bool scenesUnchanged = false;
    int clearResult = 1;
    KE_DEVICE_STATUS status = KE_DEVICE_STATUS::READY;
    KS_DEVICE_CAPS caps{true, true, 16};

private:
    void RecordLock(char buffer, int first, int count, KE_LOCK lock);
    KS_RECORDED_DRAW& NewDraw(KE_PRIMITIVE kind, int primitiveCount);

    std::vector<KS_VERTEX> vertexBuffer;
    std::vector<std::uint16_t> indexBuffer;
    std::vector<KS_POINT_VERTEX> pointBuffer;
    KS_DEVICE_TEXTURE nextTexture = 1;
};

const char* DeviceStateName(KE_DEVICE_STATE state);

}  // namespace KEL
