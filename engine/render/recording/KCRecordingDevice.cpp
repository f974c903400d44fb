#include "engine/render/recording/KCRecordingDevice.h"

#include <atomic>

namespace KEL {
namespace {
std::atomic<KCRecordingDevice*> g_CurrentRecording{nullptr};
}

KCRecordingDevice::KCRecordingDevice() { g_CurrentRecording.store(this); }

KCRecordingDevice::~KCRecordingDevice() {
    KCRecordingDevice* self = this;
    g_CurrentRecording.compare_exchange_strong(self, nullptr);
}

KCRecordingDevice* KCRecordingDevice::Current() { return g_CurrentRecording.load(); }

int KCRecordingDevice::Create(void*, int w, int h) {
    width = w;
    height = h;
    log.push_back("create");
    return 1;
}

int KCRecordingDevice::Reset(int w, int h, bool fs) {
    width = w;
    height = h;
    fullscreen = fs;
    log.push_back("reset");
    return 1;
}

int KCRecordingDevice::BeginScene() {
    if (failBeginScene) return 0;
    log.push_back("begin");
    return 1;
}

void KCRecordingDevice::EndScene() { log.push_back("end"); }

void KCRecordingDevice::Present() {
    ++presents;
    log.push_back("present");
}

}  // namespace KEL
