#pragma once
// The engine's sound device: the audio backend, the stream list and the sound
// lock that the sound thread takes for each pass.
#include <mutex>
#include <vector>

class KCSoundStream;

class KCSoundDevice {
public:
    KCSoundDevice();
    ~KCSoundDevice();
    KCSoundDevice(const KCSoundDevice&) = delete;
    KCSoundDevice& operator=(const KCSoundDevice&) = delete;

    // 1, or -1 when no device opens.
    int Open();
    void Close();
    bool IsOpen() const { return open; }
    // One pass over every stream (the sound thread calls this under the lock).
    void UpdateStreams();

    bool open = false;
    std::vector<KCSoundStream*> streams;
};

namespace KEL {
// The sound lock: the only lock the engine's own code takes around streams.
extern std::recursive_mutex g_SoundLock;
// The sound thread: one pass over every stream under the sound lock, then
// 10 ms of sleep, until its stop flag is set.
int SoundThreadProc(void*);
}  // namespace KEL
