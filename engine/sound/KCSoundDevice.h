#pragma once
// The engine's sound device: the audio backend's device, context and
// listener, the list of streams the sound thread walks, and the sound lock.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/sound/KISoundBackend.h"

class KCSoundStream;

class KCSoundDevice {
public:
    // Takes its backend from the engine's sound backend factory.
    KCSoundDevice();
    explicit KCSoundDevice(std::unique_ptr<KEL::KISoundBackend> backend);
    ~KCSoundDevice();
    KCSoundDevice(const KCSoundDevice&) = delete;
    KCSoundDevice& operator=(const KCSoundDevice&) = delete;

    // Opens the default device and its context and sets the listener. 1, or
    // -1 when no device or no context can be had (the engine then runs
    // silent).
    int Open();
    // Releases every source and buffer still alive, then the context and the
    // device. The streams stay, silent; the device deletes those still in
    // its list when it is deleted.
    void Close();
    bool IsOpen() const { return device != nullptr; }

    // A new stream over data[0, size) (which must outlive it), added to the
    // list; null when the data is not a playable Ogg Vorbis file.
    KCSoundStream* CreateStream(const void* data, std::size_t size, int cntBuffers, bool wholeFile);
    // 1, or -1 when the stream is not in the list.
    int DestroyStream(KCSoundStream* stream);
    // One pass over every stream (the sound thread calls this under the lock).
    void UpdateStreams();

    // Streams that hold objects of this device's context; the device
    // releases them when it closes.
    void Attach(KCSoundStream* stream);
    void Detach(KCSoundStream* stream);

    std::unique_ptr<KEL::KISoundBackend> backend;
    void* device = nullptr;
    void* context = nullptr;
    float listenerPosition[3] = {1.0f, 1.0f, 1.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float listenerOrientation[6] = {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    int lastError = 0;
    std::vector<KCSoundStream*> streams;

private:
    std::vector<KCSoundStream*> attached;
};

namespace KEL {
// The sound lock: guards the stream list and every source and buffer
// operation. Re-entrant.
extern std::recursive_mutex g_SoundLock;
// The device streams open on: the last one constructed, null once deleted.
extern KCSoundDevice* g_SoundDeviceInstance;
// The sound thread: one pass over every stream under the sound lock, then
// 10 ms of sleep, until its stop flag is set.
int SoundThreadProc(void*);
}  // namespace KEL
