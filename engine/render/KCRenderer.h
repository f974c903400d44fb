#pragma once
// The engine's renderer: owns the render device and frames every draw step.
#include <memory>

#include "engine/render/KIRenderDevice.h"

class KCRenderer {
public:
    KCRenderer();
    ~KCRenderer();
    KCRenderer(const KCRenderer&) = delete;
    KCRenderer& operator=(const KCRenderer&) = delete;

    // Creates the device for the window. 1 on success.
    int Init(void* nativeWindow, float nearPlane, float farPlane);
    int SetDisplayMode(int width, int height, bool fullscreen, bool fit);
    // 1 when the frame can be drawn (a lost device answers otherwise).
    int BeginFrame();
    void EndFrame();
    void Present();

    KEL::KIRenderDevice* Device() { return device.get(); }

    std::unique_ptr<KEL::KIRenderDevice> device;
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool fit = false;
    int frameClosed = 1;
};

namespace KEL {
extern KCRenderer* g_RendererInstance;
}
