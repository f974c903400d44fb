#pragma once
// Helpers for the sound tests: Ogg files made by the synthesizer, a loopback
// device whose output the tests read, and measurements of that output.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KCSoundResources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ResourcesFolder.h"
#include "engine/sound/openal/KCOpenALBackend.h"
#include "tools/soundsynth/SoundSynth.h"

namespace KELTest {

constexpr int kLoopbackRate = 48000;

// The engine on the OpenAL backend; the source count is back to 0 at the end.
class OpenALEngineFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

// An Ogg Vorbis sine tone.
std::vector<unsigned char> ToneOgg(double frequency, double seconds, int channels = 1, int rate = kLoopbackRate);

// Sound files in a temporary resources folder, mounted as the main
// repository of a resource manager (the engine's while this lives) that
// converts them into streams of the current sound device.
class SoundFiles {
public:
    explicit SoundFiles(const std::map<std::string, std::vector<unsigned char>>& files);
    // Frees the streams nobody references (the device must still exist).
    ~SoundFiles();

    // References counted on the named file (0 when it holds no stream).
    int References(const char* name);

    ResourcesFolder folder;
    KCResourceManager manager;
    KCSoundResourceStreams streams{&manager};
};

// A device on OpenAL Soft's loopback driver; nothing plays until Render
// pulls the mix.
struct LoopbackRig {
    LoopbackRig();
    ~LoopbackRig();

    // Renders `seconds` of output in 10 ms steps, one pass over the streams
    // (what the sound thread does) before each step. Returns the mix as
    // mono floats in -1..1. Without passes the streams are left alone, as
    // when the sound thread is held up.
    std::vector<float> Render(double seconds, bool passes = true);
    // Renders until no stream in the list is marked playing (at most
    // `limit` seconds, then a little more so the tail is kept).
    std::vector<float> RenderUntilStopped(double limit);

    KEL::KCOpenALLoopback* loopback = nullptr;
    std::unique_ptr<KCSoundDevice> device;
};

// Where the output is above `fraction` of its peak: first and one past last
// sample (0, 0 when silent).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t Length() const { return end - begin; }
};
Span ActiveSpan(const std::vector<float>& mix, float fraction = 0.1f);
// How many samples are above `fraction` of the peak, counted in whole
// milliseconds that hold any.
double AudibleSeconds(const std::vector<float>& mix, float fraction = 0.1f);
// The longest run of samples inside the span below `fraction` of the peak.
std::size_t LongestQuietRun(const std::vector<float>& mix, Span span, float fraction = 0.1f);
// Frequency from the upward zero crossings inside [begin, end).
double Frequency(const std::vector<float>& mix, std::size_t begin, std::size_t end, int rate = kLoopbackRate);
// The mix holds one tone of `seconds` at `frequency`, with no quiet gap.
void ExpectTone(const std::vector<float>& mix, double seconds, double frequency);
float Peak(const std::vector<float>& mix, std::size_t begin = 0, std::size_t end = SIZE_MAX);
double Rms(const std::vector<float>& mix, std::size_t begin, std::size_t end);

}  // namespace KELTest
