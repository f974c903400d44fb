/*
 * Keeps an audio device open and feeds its playing streams from a sound thread. Opening gets a
 * device and a context from the backend; a pass of the thread updates the listed streams, then
 * rests for a time taken from their chunk sizes, or pauses the device and sleeps until
 * WakeSoundThread when nothing plays. The recursive g_SoundLock guards the stream lists and the
 * pause state. A background open takes that lock too, so waiting for it has to come before
 * locking.
 */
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

// Null brings back the factory that gives no backend, with which Open returns -1. The device's
// default constructor calls the factory, so a change reaches only devices made later.
void SetSoundBackendFactory(KS_SOUND_BACKEND_FACTORY factory) {
    g_SoundBackendFactory = factory != nullptr ? factory : &NoBackend;
}

std::unique_ptr<KISoundBackend> CreateSoundBackend() { return g_SoundBackendFactory(); }

namespace {
std::condition_variable_any g_SoundWake;
bool g_SoundWoken = false;  // under g_SoundLock
}  // namespace

std::atomic<int> g_SoundIdleRestMs{1000};

void WakeSoundThread() {
    std::lock_guard<std::recursive_mutex> lock(g_SoundLock);
    // The flag stays set after the notify, so a wake that comes while the thread is busy or
    // resting still ends its next wait at once.
    g_SoundWoken = true;
    g_SoundWake.notify_all();
}

int SoundThreadProc(void*) {
    while (!ThreadShouldStop()) {
        int rest = KCSoundDevice::kMinPassRest;
        {
            KCSoundDevice* sound = g_SoundDeviceInstance;
            // The device may still be opening (holding the lock meanwhile).
            if (sound != nullptr) sound->WaitForOpen();
            std::unique_lock<std::recursive_mutex> lock(g_SoundLock, std::try_to_lock);
            if (!lock.owns_lock()) lock.lock();
            sound = g_SoundDeviceInstance;
            const bool open = sound != nullptr && sound->device != nullptr;
            if (open && !sound->streams.empty()) sound->UpdateStreams();
            if (!open || !sound->AnyPlaying()) {
                // Nothing to feed: the device stops mixing and this thread
                // sleeps until a stream starts (Play wakes it). The wait has
                // a short limit while no device is open, for a device made
                // after this check, and a long one as a safety net.
                if (open) sound->SetPaused(true);
                // The wait gives back one level of the recursive lock, and this thread holds just
                // one here, so other threads can get in while it sleeps.
                g_SoundWake.wait_for(lock, std::chrono::milliseconds(open ? g_SoundIdleRestMs.load() : 100),
                                     [] { return g_SoundWoken || ThreadShouldStop(); });
                g_SoundWoken = false;
                continue;
            }
            rest = sound->PassRestMs();
        }
        // Real time, not the engine clock: a fake clock must not spin this loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(rest));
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
    Close();  // waits for a background open
    Lock lock(KEL::g_SoundLock);
    // The list owns what is left in it.
    for (KCSoundStream* stream : streams) delete stream;
    streams.clear();
    // A device constructed later may have taken the global over; it then stays.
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
    // Set only once both exist, so a failed open leaves both members null.
    device = opened;
    context = created;
    backend->MakeContextCurrent(context);
    backend->SetListener(listenerPosition, listenerVelocity, listenerOrientation);
    lastError = backend->DeviceError(device);
    return 1;
}

void KCSoundDevice::OpenInBackground(std::function<void(int)> done) {
    if (opening.valid() || device != nullptr) return;
    // The callback runs before the shared result is ready, so it must not call WaitForOpen, IsOpen
    // or Close, which would wait for the very thread they run on.
    opening = std::async(std::launch::async, [this, done = std::move(done)] {
                  const int result = Open();
                  if (done) done(result);
                  return result;
              }).share();
}

int KCSoundDevice::WaitForOpen() const { return opening.valid() ? opening.get() : 0; }

int KCSoundDevice::PassRestMs() const {
    Lock lock(KEL::g_SoundLock);
    int rest = kMaxPassRest;
    for (const KCSoundStream* s : streams) {
        if (s->IsWholeFile() || !s->IsMarkedPlaying() || s->Rate() <= 0 || s->Channels() <= 0) continue;
        // Bytes over bytes per second, at two bytes a sample: a 16384-byte stereo chunk at 44100
        // Hz lasts about 92.9 ms and gives a rest of 18 ms. In mono at 22050 Hz it lasts about
        // 371.5 ms, and the 50 ms limit applies.
        const double chunkMs = 1000.0 * static_cast<double>(s->ChunkSize()) / (2.0 * s->Channels() * s->Rate());
        rest = std::min(rest, static_cast<int>(chunkMs / 5.0));
    }
    return std::max(rest, kMinPassRest);
}

bool KCSoundDevice::AnyPlaying() const {
    Lock lock(KEL::g_SoundLock);
    return std::any_of(streams.begin(), streams.end(), [](const KCSoundStream* s) { return s->IsMarkedPlaying(); });
}

void KCSoundDevice::SetPaused(bool pause) {
    Lock lock(KEL::g_SoundLock);
    if (device == nullptr || paused == pause) return;
    backend->PauseDevice(device, pause);
    paused = pause;
}

bool KCSoundDevice::IsPaused() const {
    Lock lock(KEL::g_SoundLock);
    return paused;
}

void KCSoundDevice::Close() {
    // Waits before locking: the background open needs the same lock, and holding it here would
    // block both threads.
    WaitForOpen();
    Lock lock(KEL::g_SoundLock);
    paused = false;
    // Walks a copy, since an entry removed from attached during the loop would invalidate its
    // iterators. The streams let go here, while the context still exists.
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
    // Opened before the lock is taken, because a stream being opened waits for a background open
    // that needs this lock. On failure the unique_ptr deletes the stream.
    if (stream->Open(data, size, cntBuffers, wholeFile) != 1) return nullptr;
    Lock lock(KEL::g_SoundLock);
    streams.push_back(stream.get());
    return stream.release();
}

int KCSoundDevice::DestroyStream(KCSoundStream* stream) {
    Lock lock(KEL::g_SoundLock);
    auto it = std::find(streams.begin(), streams.end(), stream);
    // The pointer is only compared until it is found in the list, so a null or unlisted one gives
    // -1 without being followed.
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
