#pragma once
// The engine's sound device: the audio backend's device, context and
// listener, the list of streams the sound thread walks, and the sound lock.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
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
    // Opens the device as Open does, on a thread of its own, so that what
    // comes after (the window's first frame) does not wait for the audio
    // driver. `done` runs on that thread with Open's result. Everything that
    // needs the device waits for the open first: a stream being opened, the
    // close, IsOpen.
    void OpenInBackground(std::function<void(int)> done);
    // Waits for an open begun by OpenInBackground; its result, or 0 when no
    // open was begun that way.
    int WaitForOpen() const;
    // Releases every source and buffer still alive, then the context and the
    // device. The streams stay, silent; the device deletes those still in
    // its list when it is deleted.
    void Close();
    // Waits for a background open first.
    bool IsOpen() const {
        WaitForOpen();
        return device != nullptr;
    }
    // Whether any stream of the list is marked playing (under the sound lock).
    bool AnyPlaying() const;
    // How long the sound thread may rest after a pass while streams play: a
    // fifth of the shortest chunk a playing stream refills (the other queued
    // chunk plays meanwhile), at most kMaxPassRest (a finished whole-file
    // sound gives its source back by then), never below kMinPassRest.
    static constexpr int kMinPassRest = 10;
    static constexpr int kMaxPassRest = 50;
    int PassRestMs() const;
    // Stops the device's mixing while nothing plays (the sound thread does
    // when it finds no stream playing) and resumes it (a stream about to
    // play does).
    void SetPaused(bool paused);
    bool IsPaused() const;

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
    std::shared_future<int> opening;
    bool paused = false;
};

namespace KEL {
// The sound lock: guards the stream list and every source and buffer
// operation. Re-entrant.
extern std::recursive_mutex g_SoundLock;
// The device streams open on: the last one constructed, null once deleted.
extern KCSoundDevice* g_SoundDeviceInstance;
// The sound thread: one pass over every stream under the sound lock, then
// 10 ms of sleep, until its stop flag is set. While no stream is playing it
// sleeps until one starts (WakeSoundThread) or its stop flag is set.
int SoundThreadProc(void*);
// The longest rest of a sound thread with nothing to play and an open
// device, in milliseconds (a safety net: a starting stream or a stop wakes
// it at once). Tests lengthen it to tell a woken thread from one that
// rested to the end.
extern std::atomic<int> g_SoundIdleRestMs;
// Wakes the sound thread: a stream started playing, or the thread is asked
// to stop (set its stop flag first).
void WakeSoundThread();
}  // namespace KEL
