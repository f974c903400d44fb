#include "engine/sound/KCSoundDevice.h"

#include "engine/core/KelEngine.h"
#include "engine/platform/KCThread.h"
#include <chrono>
#include <thread>

namespace KEL {
std::recursive_mutex g_SoundLock;

int SoundThreadProc(void*) {
    while (!ThreadShouldStop()) {
        KCSoundDevice* device = g_SoundDevice;
        if (device != nullptr && device->IsOpen()) {
            std::unique_lock<std::recursive_mutex> lock(g_SoundLock, std::try_to_lock);
            if (!lock.owns_lock()) lock.lock();
            if (!device->streams.empty()) device->UpdateStreams();
        }
        // Real time, not the engine clock: a fake clock must not spin this loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
}  // namespace KEL

KCSoundDevice::KCSoundDevice() = default;

KCSoundDevice::~KCSoundDevice() { Close(); }

int KCSoundDevice::Open() { return -1; }

void KCSoundDevice::Close() { open = false; }

void KCSoundDevice::UpdateStreams() {}
