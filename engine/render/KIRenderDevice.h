#pragma once
// The seam between KCRenderer and the graphics API: the GL device draws for
// real, the recording device logs every call for tests.
#include <memory>

namespace KEL {

class KIRenderDevice {
public:
    virtual ~KIRenderDevice() = default;
    // Attaches to the native window (null when headless) with a back buffer
    // of width x height. 1 on success.
    virtual int Create(void* nativeWindow, int width, int height) = 0;
    // Resizes the back buffer and the presentation. 1 on success.
    virtual int Reset(int width, int height, bool fullscreen) = 0;
    // 1 when a frame can be drawn now.
    virtual int BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;
};

using KS_RENDER_DEVICE_FACTORY = std::unique_ptr<KIRenderDevice> (*)();

// The factory KCRenderer uses; the recording device unless one is set.
void SetRenderDeviceFactory(KS_RENDER_DEVICE_FACTORY factory);
std::unique_ptr<KIRenderDevice> CreateRenderDevice();

}  // namespace KEL
