/*
 * Makes Ogg tones, plays them through a loopback device and measures the mix, so tests can check
 * what would be heard without sound hardware. SoundFiles puts encoded bytes in a folder and serves
 * them through its own resource manager, which it installs as the global one. LoopbackRig opens
 * the device and renders it in 10 ms steps to mono samples, which the measuring functions take;
 * ExpectTone combines several of them. Build the rig before SoundFiles and let it live longer,
 * because the SoundFiles destructor collects streams that belong to the device.
 */
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/resources/KCResource.h"
#include "engine/sound/KCSoundStream.h"

namespace KELTest {

std::vector<unsigned char> ToneOgg(double frequency, double seconds, int channels, int rate) {
    return KelSynth::EncodeOgg(KelSynth::Tone(frequency, seconds, rate, channels));
}

void OpenALEngineFixture::SetUp() {
    EngineFixture::SetUp();
    KEL::SetSoundBackendFactory(&KEL::CreateOpenALBackend);
}

void OpenALEngineFixture::TearDown() {
    EngineFixture::TearDown();
    KEL::SetSoundBackendFactory(nullptr);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
}

SoundFiles::SoundFiles(const std::map<std::string, std::vector<unsigned char>>& files) {
    for (const auto& [name, bytes] : files) folder.Write(name, std::string(bytes.begin(), bytes.end()));
    KEL::g_ResourceManager = &manager;
    EXPECT_EQ(KEL::LoadRepository(""), 1);
    EXPECT_TRUE(KEL::RegisterSoundStreamKind());
}

// Only unreferenced streams are collected, so release them first. The global pointer is cleared
// only if it still points here, which leaves a manager installed later in place.
SoundFiles::~SoundFiles() {
    manager.FreeUnused();
    if (KEL::g_ResourceManager == &manager) KEL::g_ResourceManager = nullptr;
}

// Gives 0 for an unknown name and for a file not converted to a sound, as well as for a sound
// nobody holds.
int SoundFiles::References(const char* name) {
    KCResource* record = manager.Find(name);
    return record != nullptr && record->kind == KCResource::kKindSound ? record->refCount : 0;
}

LoopbackRig::LoopbackRig() {
    auto backend = std::make_unique<KEL::KCOpenALLoopback>(kLoopbackRate);
    // Taken before the move: the device owns the backend from then on, and this pointer only
    // borrows it.
    loopback = backend.get();
    device = std::make_unique<KCSoundDevice>(std::move(backend));
    EXPECT_EQ(device->Open(), 1);
}

LoopbackRig::~LoopbackRig() = default;

std::vector<float> LoopbackRig::Render(double seconds, bool passes) {
    constexpr int kStep = kLoopbackRate / 100;
    std::vector<float> mix;
    std::vector<std::int16_t> frames(kStep * 2);
    // Rounded because 0.29 * 100.0 comes out just below 29 and a plain cast would lose a step.
    const auto steps = static_cast<int>(std::lround(seconds * 100.0));
    for (int i = 0; i < steps; ++i) {
        // Without passes no stream is refilled, which imitates a stalled sound thread.
        if (passes) device->UpdateStreams();
        if (!loopback->RenderSamples(frames.data(), kStep)) break;
        // Averages left and right and scales to -1..1: two samples of -32768 give -65536 / 65536 =
        // -1.
        for (int f = 0; f < kStep; ++f) mix.push_back((frames[f * 2] + frames[f * 2 + 1]) / 65536.0f);
    }
    return mix;
}

std::vector<float> LoopbackRig::RenderUntilStopped(double limit) {
    std::vector<float> mix;
    auto anyPlaying = [this] {
        return std::any_of(device->streams.begin(), device->streams.end(),
                           [](KCSoundStream* s) { return s->IsMarkedPlaying(); });
    };
    // The limit ends the loop if a stream never stops. The tail rendered afterwards catches sound
    // still on its way out.
    for (double t = 0; t < limit && anyPlaying(); t += 0.01) {
        std::vector<float> step = Render(0.01);
        mix.insert(mix.end(), step.begin(), step.end());
    }
    std::vector<float> tail = Render(0.05);
    mix.insert(mix.end(), tail.begin(), tail.end());
    return mix;
}

float Peak(const std::vector<float>& mix, std::size_t begin, std::size_t end) {
    float peak = 0.0f;
    for (std::size_t i = begin; i < std::min(end, mix.size()); ++i) peak = std::max(peak, std::fabs(mix[i]));
    return peak;
}

// Quiet stretches inside the span do not end it; LongestQuietRun finds those. A silent mix returns
// the span untouched.
Span ActiveSpan(const std::vector<float>& mix, float fraction) {
    const float threshold = Peak(mix) * fraction;
    Span span;
    if (threshold <= 0.0f) return span;
    bool found = false;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) <= threshold) continue;
        if (!found) span.begin = i;
        found = true;
        span.end = i + 1;
    }
    return span;
}

double AudibleSeconds(const std::vector<float>& mix, float fraction) {
    const float threshold = Peak(mix) * fraction;
    constexpr std::size_t kMs = kLoopbackRate / 1000;
    std::size_t audible = 0;
    // Judged by each millisecond's peak, not by single samples, so a tone's zero crossings do not
    // count as silence. A partial last millisecond is dropped.
    for (std::size_t ms = 0; ms + kMs <= mix.size(); ms += kMs) {
        if (Peak(mix, ms, ms + kMs) > threshold) ++audible;
    }
    return static_cast<double>(audible) / 1000.0;
}

std::size_t LongestQuietRun(const std::vector<float>& mix, Span span, float fraction) {
    const float threshold = Peak(mix) * fraction;
    std::size_t longest = 0, run = 0;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        run = std::fabs(mix[i]) <= threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double Frequency(const std::vector<float>& mix, std::size_t begin, std::size_t end, int rate) {
    std::size_t first = 0, last = 0, count = 0;
    end = std::min(end, mix.size());
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (mix[i - 1] < 0.0f && mix[i] >= 0.0f) {
            if (count == 0) first = i;
            last = i;
            ++count;
        }
    }
    if (count < 2) return 0.0;
    // N upward crossings enclose N - 1 periods: 11 crossings over 480 samples at 48000 Hz give 10
    // * 48000 / 480 = 1000 Hz.
    return static_cast<double>(count - 1) * rate / static_cast<double>(last - first);
}

void ExpectTone(const std::vector<float>& mix, double seconds, double frequency) {
    Span span = ActiveSpan(mix);
    EXPECT_NEAR(span.Length() / static_cast<double>(kLoopbackRate), seconds, 0.004);
    EXPECT_NEAR(Frequency(mix, span.begin, span.end), frequency, frequency * 0.006);
    EXPECT_LT(LongestQuietRun(mix, span), static_cast<std::size_t>(kLoopbackRate / 1000));
}

double Rms(const std::vector<float>& mix, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    end = std::min(end, mix.size());
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(mix[i]) * mix[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

}  // namespace KELTest
