#pragma once
// A render device that draws nothing and records every call, so tests can
// assert on what the renderer asked for.
#include <string>
#include <vector>

#include "engine/render/KIRenderDevice.h"

namespace KEL {

class KCRecordingDevice final : public KIRenderDevice {
public:
    KCRecordingDevice();
    ~KCRecordingDevice() override;

    int Create(void* nativeWindow, int width, int height) override;
    int Reset(int width, int height, bool fullscreen) override;
    int BeginScene() override;
    void EndScene() override;
    void Present() override;

    // The recording device of the most recently created renderer.
    static KCRecordingDevice* Current();

    std::vector<std::string> log;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    int presents = 0;
    bool failBeginScene = false;  // simulates a lost device
};

}  // namespace KEL
