/*
 * Passes the sound device's calls on to OpenAL almost one for one; the plain backend keeps no
 * state, so device and context travel through the caller as opaque handles. A device is opened
 * first, a context is created on it and made current, and after that the source, buffer and
 * listener calls act on whichever context is current. Calls without a result report no failure
 * themselves: the error stays pending until Error or DeviceError reads it. The loopback variant
 * changes only how the device and context are made, and remembers its device so that it can pull
 * the mix into the caller's memory.
 */
#include "engine/sound/openal/KCOpenALBackend.h"

#include <algorithm>
#include <iterator>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/sound/KCSoundStream.h"

namespace KEL {

namespace {
ALCdevice* AsDevice(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* AsContext(void* context) { return static_cast<ALCcontext*>(context); }

// What the engine plays at once: at most kMaxSoundSources sources, a couple
// of them stereo (music), and no effect sends. OpenAL Soft sizes every mixing
// voice for the sends it may feed (two by default), and its context holds a
// few hundred voices, so asking for none saves most of a megabyte; newer
// versions also size their voice pool by the source counts.
constexpr ALCint kStereoSources = 2;
// Name and value pairs without the closing 0 that OpenAL expects: each CreateContext copies them
// into a larger zeroed array, which lets the loopback put its own pairs in front.
constexpr ALCint kContextAttributes[] = {
    ALC_MONO_SOURCES, kMaxSoundSources - kStereoSources, ALC_STEREO_SOURCES, kStereoSources,
    ALC_MAX_AUXILIARY_SENDS, 0,
};

// A failed query leaves the 0 in place, so a bad source reads as having no buffers and as not
// playing.
int SourceInt(unsigned source, ALenum what) {
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}
}  // namespace

void* KCOpenALBackend::OpenDevice() { return alcOpenDevice(nullptr); }

void KCOpenALBackend::CloseDevice(void* device) {
    if (device != nullptr) alcCloseDevice(AsDevice(device));
}

void* KCOpenALBackend::CreateContext(void* device) {
    // The one extra element stays 0 and ends the list: six values here make an array of seven.
    ALCint attributes[std::size(kContextAttributes) + 1] = {};
    std::copy(std::begin(kContextAttributes), std::end(kContextAttributes), attributes);
    return alcCreateContext(AsDevice(device), attributes);
}

void KCOpenALBackend::DestroyContext(void* context) {
    if (context != nullptr) alcDestroyContext(AsContext(context));
}

void KCOpenALBackend::MakeContextCurrent(void* context) { alcMakeContextCurrent(AsContext(context)); }

void* KCOpenALBackend::CurrentContext() { return alcGetCurrentContext(); }

void KCOpenALBackend::PauseDevice(void* device, bool paused) {
    // The device's mixer runs even with no source playing (a null or a
    // loopback driver mixes silence on a timer): paused, it sleeps.
    if (device == nullptr || !alcIsExtensionPresent(AsDevice(device), "ALC_SOFT_pause_device")) return;
    using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
    // Both entry points take just the device, so one function type serves for pausing and
    // resuming; the flag picks the name.
    auto fn = reinterpret_cast<PauseFn>(
        alcGetProcAddress(AsDevice(device), paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn != nullptr) fn(AsDevice(device));
}

int KCOpenALBackend::DeviceError(void* device) { return alcGetError(AsDevice(device)); }

void KCOpenALBackend::SetListener(const float position[3], const float velocity[3], const float orientation[6]) {
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_VELOCITY, velocity);
    alListenerfv(AL_ORIENTATION, orientation);
}

int KCOpenALBackend::Error() { return alGetError(); }

unsigned KCOpenALBackend::GenSource() {
    // OpenAL writes no name when it fails, so the caller gets 0 and the reason stays pending for
    // Error. GenBuffer works the same way.
    ALuint source = 0;
    alGenSources(1, &source);
    return source;
}

void KCOpenALBackend::DeleteSource(unsigned source) {
    ALuint id = source;
    alDeleteSources(1, &id);
}

unsigned KCOpenALBackend::GenBuffer() {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    return buffer;
}

void KCOpenALBackend::DeleteBuffer(unsigned buffer) {
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
}

void KCOpenALBackend::BufferData(unsigned buffer, int channels, const void* pcm, int bytes, int rate) {
    // Every channel count but 1 is taken as stereo, where a frame is 4 bytes. OpenAL copies the
    // samples during the call, so the caller may reuse or free `pcm` afterwards.
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm, bytes, rate);
}

void KCOpenALBackend::BindBuffer(unsigned source, unsigned buffer) {
    // OpenAL refuses this on a playing or paused source, so stop it first. Binding 0 also empties
    // a queue, including buffers not yet processed.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

void KCOpenALBackend::QueueBuffer(unsigned source, unsigned buffer) {
    ALuint id = buffer;
    alSourceQueueBuffers(source, 1, &id);
}

unsigned KCOpenALBackend::UnqueueBuffer(unsigned source) {
    // With nothing processed the call fails and `id` keeps its 0. That failure also leaves an
    // error pending, so asking BuffersProcessed first keeps it out of the next Error result.
    ALuint id = 0;
    alSourceUnqueueBuffers(source, 1, &id);
    return id;
}

int KCOpenALBackend::BuffersProcessed(unsigned source) { return SourceInt(source, AL_BUFFERS_PROCESSED); }

int KCOpenALBackend::BuffersQueued(unsigned source) { return SourceInt(source, AL_BUFFERS_QUEUED); }

void KCOpenALBackend::Play(unsigned source) { alSourcePlay(source); }

void KCOpenALBackend::Stop(unsigned source) { alSourceStop(source); }

// Paused, stopped and never started sources all give false. So does a source whose queue ran dry,
// since OpenAL stops it then; it needs another Play once buffers are queued.
bool KCOpenALBackend::IsPlaying(unsigned source) { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }

void KCOpenALBackend::SetGain(unsigned source, float gain) { alSourcef(source, AL_GAIN, gain); }

std::unique_ptr<KISoundBackend> CreateOpenALBackend() { return std::make_unique<KCOpenALBackend>(); }

// Loopback: the extension's entry points are looked up at run time.
namespace {
// Looks the name up without a device, since the first use comes before one is open. The result is
// null when the library lacks the function, so callers test it.
template <typename Fn>
Fn LoopbackFn(const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(nullptr, name));
}
}  // namespace

void* KCOpenALLoopback::OpenDevice() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    auto open = LoopbackFn<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    if (open == nullptr) return nullptr;
    // Kept besides being returned, because RenderSamples gets no device argument.
    device = open(nullptr);
    return device;
}

void* KCOpenALLoopback::CreateContext(void* dev) {
    // Room for three format pairs (6 values), the shared list and the closing 0: with its six
    // values that makes 13. The format set here is the one RenderSamples delivers, so its `short`
    // stereo buffer depends on these pairs.
    ALCint attributes[std::size(kContextAttributes) + 7] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, rate,
    };
    std::copy(std::begin(kContextAttributes), std::end(kContextAttributes), attributes + 6);
    return alcCreateContext(AsDevice(dev), attributes);
}

void KCOpenALLoopback::CloseDevice(void* dev) {
    // Forgotten before it is closed, so a later RenderSamples returns false instead of using a
    // dead handle. Closing some other device leaves the remembered one alone.
    if (dev == device) device = nullptr;
    KCOpenALBackend::CloseDevice(dev);
}

bool KCOpenALLoopback::RenderSamples(short* out, int frames) {
    if (device == nullptr) return false;
    auto render = LoopbackFn<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    if (render == nullptr) return false;
    // Writes two samples per frame: 480 frames fill 960 shorts, which `out` must have room for.
    render(AsDevice(device), out, frames);
    return true;
}

}  // namespace KEL
