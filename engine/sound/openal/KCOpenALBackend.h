#pragma once
// The OpenAL backend of the sound device: the default device of OpenAL Soft
// (whichever driver ALSOFT_DRIVERS picks), or its loopback device, which
// renders the mix into memory on request.
#include <memory>

#include "engine/sound/KISoundBackend.h"

namespace KEL {

class KCOpenALBackend : public KISoundBackend {
public:
    void* OpenDevice() override;
    void CloseDevice(void* device) override;
    void* CreateContext(void* device) override;
    void DestroyContext(void* context) override;
    void MakeContextCurrent(void* context) override;
    void* CurrentContext() override;
    void PauseDevice(void* device, bool paused) override;
    int DeviceError(void* device) override;
    void SetListener(const float position[3], const float velocity[3], const float orientation[6]) override;
    int Error() override;
    unsigned GenSource() override;
    void DeleteSource(unsigned source) override;
    unsigned GenBuffer() override;
    void DeleteBuffer(unsigned buffer) override;
    void BufferData(unsigned buffer, int channels, const void* pcm, int bytes, int rate) override;
    void BindBuffer(unsigned source, unsigned buffer) override;
    void QueueBuffer(unsigned source, unsigned buffer) override;
    unsigned UnqueueBuffer(unsigned source) override;
    int BuffersProcessed(unsigned source) override;
    int BuffersQueued(unsigned source) override;
    void Play(unsigned source) override;
    void Stop(unsigned source) override;
    bool IsPlaying(unsigned source) override;
    void SetGain(unsigned source, float gain) override;
};

// OpenAL Soft's loopback device (ALC_SOFT_loopback): nothing reaches a sound
// card; RenderSamples pulls the mixed output, 16-bit stereo at `rate`.
class KCOpenALLoopback : public KCOpenALBackend {
public:
    explicit KCOpenALLoopback(int rate) : rate(rate) {}

    void* OpenDevice() override;
    void* CreateContext(void* device) override;
    void CloseDevice(void* device) override;

    // Renders `frames` stereo frames (2 x int16 each) of the mix. False
    // without an open loopback device.
    bool RenderSamples(short* out, int frames);

    const int rate;

private:
    void* device = nullptr;
};

std::unique_ptr<KISoundBackend> CreateOpenALBackend();

}  // namespace KEL
