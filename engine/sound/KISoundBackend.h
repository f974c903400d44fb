#pragma once
// The seam between the engine's sound device and streams and the audio API.
// Shaped like the calls they make: one device with one context, sources that
// play either one bound buffer or a queue of buffers. The OpenAL backend plays
// for real; without a backend the game runs silent.
#include <memory>

namespace KEL {

class KISoundBackend {
public:
    virtual ~KISoundBackend() = default;

    // Device and context. Handles are opaque; null means none.
    virtual void* OpenDevice() = 0;
    virtual void CloseDevice(void* device) = 0;
    virtual void* CreateContext(void* device) = 0;
    virtual void DestroyContext(void* context) = 0;
    virtual void MakeContextCurrent(void* context) = 0;
    virtual void* CurrentContext() = 0;
    // Stops (true) or resumes (false) the device's mixing while nothing
    // plays; a backend that cannot does nothing.
    virtual void PauseDevice(void* device, bool paused) {
        (void)device;
        (void)paused;
    }
    // The device's pending error (0: none), cleared by reading.
    virtual int DeviceError(void* device) = 0;

    virtual void SetListener(const float position[3], const float velocity[3], const float orientation[6]) = 0;

    // The pending error of the current context (0: none), cleared by reading.
    virtual int Error() = 0;

    virtual unsigned GenSource() = 0;
    virtual void DeleteSource(unsigned source) = 0;
    virtual unsigned GenBuffer() = 0;
    virtual void DeleteBuffer(unsigned buffer) = 0;
    // 16-bit signed PCM, interleaved when stereo.
    virtual void BufferData(unsigned buffer, int channels, const void* pcm, int bytes, int rate) = 0;

    // Binds one buffer to the source (0 unbinds).
    virtual void BindBuffer(unsigned source, unsigned buffer) = 0;
    virtual void QueueBuffer(unsigned source, unsigned buffer) = 0;
    // Takes the oldest processed buffer off the queue (0 when none).
    virtual unsigned UnqueueBuffer(unsigned source) = 0;
    virtual int BuffersProcessed(unsigned source) = 0;
    virtual int BuffersQueued(unsigned source) = 0;

    virtual void Play(unsigned source) = 0;
    virtual void Stop(unsigned source) = 0;
    virtual bool IsPlaying(unsigned source) = 0;
    virtual void SetGain(unsigned source, float gain) = 0;
};

using KS_SOUND_BACKEND_FACTORY = std::unique_ptr<KISoundBackend> (*)();

// The factory a new KCSoundDevice takes its backend from; without one (the
// default) the device never opens and the engine runs silent.
void SetSoundBackendFactory(KS_SOUND_BACKEND_FACTORY factory);
std::unique_ptr<KISoundBackend> CreateSoundBackend();

}  // namespace KEL
