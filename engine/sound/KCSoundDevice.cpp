#include "engine/sound/KCSoundDevice.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/platform/KCThread.h"
#include "engine/sound/KCSoundStream.h"

namespace KEL {
std::recursive_mutex g_SoundLock;
KCSoundDevice* g_SoundDeviceInstance = nullptr;

namespace {
std::unique_ptr<KISoundBackend> NoBackend() { return nullptr; }
KS_SOUND_BACKEND_FACTORY g_SoundBackendFactory = &NoBackend;
}  // namespace

void SetSoundBackendFactory(KS_SOUND_BACKEND_FACTORY factory) {
    g_SoundBackendFactory = factory != nullptr ? factory : &NoBackend;
}

std::unique_ptr<KISoundBackend> CreateSoundBackend() { return g_SoundBackendFactory(); }

int SoundThreadProc(void*) {
    while (!ThreadShouldStop()) {
        {
            std::unique_lock<std::recursive_mutex> lock(g_SoundLock, std::try_to_lock);
            if (!lock.owns_lock()) lock.lock();
            KCSoundDevice* sound = g_SoundDeviceInstance;
            if (sound != nullptr && sound->IsOpen() && !sound->streams.empty()) sound->UpdateStreams();
        }
        // Real time, not the engine clock: a fake clock must not spin this loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
}  // namespace KEL

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}  // namespace

KCSoundDevice::KCSoundDevice() : KCSoundDevice(KEL::CreateSoundBackend()) {}

KCSoundDevice::KCSoundDevice(std::unique_ptr<KEL::KISoundBackend> b) : backend(std::move(b)) {
    Lock lock(KEL::g_SoundLock);
    KEL::g_SoundDeviceInstance = this;
}

KCSoundDevice::~KCSoundDevice() {
    Close();
    Lock lock(KEL::g_SoundLock);
    // The list owns what is left in it.
    for (KCSoundStream* stream : streams) delete stream;
    streams.clear();
    if (KEL::g_SoundDeviceInstance == this) KEL::g_SoundDeviceInstance = nullptr;
}

int KCSoundDevice::Open() {
    if (device != nullptr) return 1;
    if (!backend) return -1;
    Lock lock(KEL::g_SoundLock);
    void* opened = backend->OpenDevice();
    if (opened == nullptr) return -1;
    void* created = backend->CreateContext(opened);
    lastError = backend->DeviceError(opened);
    if (created == nullptr) {
        backend->CloseDevice(opened);
        return -1;
    }
    device = opened;
    context = created;
    backend->MakeContextCurrent(context);
    backend->SetListener(listenerPosition, listenerVelocity, listenerOrientation);
    lastError = backend->DeviceError(device);
    return 1;
}

void KCSoundDevice::Close() {
    Lock lock(KEL::g_SoundLock);
    std::vector<KCSoundStream*> alive = attached;
    for (KCSoundStream* stream : alive) stream->Detach();
    attached.clear();
    if (device == nullptr) return;
    backend->MakeContextCurrent(nullptr);
    backend->DestroyContext(context);
    backend->CloseDevice(device);
    context = nullptr;
    device = nullptr;
}

KCSoundStream* KCSoundDevice::CreateStream(const void* data, std::size_t size, int cntBuffers, bool wholeFile) {
    auto stream = std::make_unique<KCSoundStream>();
    if (stream->Open(data, size, cntBuffers, wholeFile) != 1) return nullptr;
    Lock lock(KEL::g_SoundLock);
    streams.push_back(stream.get());
    return stream.release();
}

int KCSoundDevice::DestroyStream(KCSoundStream* stream) {
    Lock lock(KEL::g_SoundLock);
    auto it = std::find(streams.begin(), streams.end(), stream);
    if (stream == nullptr || it == streams.end()) return -1;
    streams.erase(it);
    delete stream;
    return 1;
}

void KCSoundDevice::UpdateStreams() {
    Lock lock(KEL::g_SoundLock);
    for (KCSoundStream* stream : streams) stream->Update();
}

void KCSoundDevice::Attach(KCSoundStream* stream) {
    Lock lock(KEL::g_SoundLock);
    attached.push_back(stream);
}

void KCSoundDevice::Detach(KCSoundStream* stream) {
    Lock lock(KEL::g_SoundLock);
    attached.erase(std::remove(attached.begin(), attached.end(), stream), attached.end());
}
