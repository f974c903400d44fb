#include "engine/render/KCRenderer.h"

#include "engine/render/recording/KCRecordingDevice.h"

namespace KEL {
KCRenderer* g_RendererInstance = nullptr;

namespace {
std::unique_ptr<KIRenderDevice> CreateRecording() { return std::make_unique<KCRecordingDevice>(); }
KS_RENDER_DEVICE_FACTORY g_RenderFactory = &CreateRecording;
}  // namespace

void SetRenderDeviceFactory(KS_RENDER_DEVICE_FACTORY factory) {
    g_RenderFactory = factory != nullptr ? factory : &CreateRecording;
}

std::unique_ptr<KIRenderDevice> CreateRenderDevice() { return g_RenderFactory(); }
}  // namespace KEL

KCRenderer::KCRenderer() { KEL::g_RendererInstance = this; }

KCRenderer::~KCRenderer() {
    if (KEL::g_RendererInstance == this) KEL::g_RendererInstance = nullptr;
}

int KCRenderer::Init(void* nativeWindow, float, float) {
    device = KEL::CreateRenderDevice();
    return device->Create(nativeWindow, width, height);
}

int KCRenderer::SetDisplayMode(int w, int h, bool fs, bool f) {
    width = w;
    height = h;
    fullscreen = fs;
    fit = f;
    return device ? device->Reset(w, h, fs) : -1;
}

int KCRenderer::BeginFrame() {
    if (!device || device->BeginScene() != 1) return 0;
    frameClosed = 0;
    return 1;
}

void KCRenderer::EndFrame() {
    if (device && frameClosed == 0) device->EndScene();
    frameClosed = 1;
}

void KCRenderer::Present() {
    if (device) device->Present();
}
