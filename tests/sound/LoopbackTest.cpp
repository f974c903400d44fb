// What the listener hears: the loopback device's mix of played streams.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/KCFrameTimer.h"
#include "engine/sound/KCSoundStream.h"
#include "tests/sound/SoundTestSupport.h"

namespace KELTest {
namespace {

class LoopbackTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0); }
};

TEST_F(LoopbackTest, TonesPlayThroughAtTheirFrequencyForTheirLength) {
    struct Case {
        double frequency;
        double seconds;
        int channels;
        bool wholeFile;
    } cases[] = {
        {1000.0, 0.2, 1, true},
        // Mono 16-bit at 48 kHz: four full 48000-byte chunks and part of a
        // fifth. A lost first or last chunk would take 0.5 s away; a late
        // refill shows as a quiet gap.
        {600.0, 2.3, 1, false},
        {750.0, 0.7, 2, false},
        {440.0, 0.3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frequency << " Hz, " << c.channels << " channels, whole " << c.wholeFile);
        LoopbackRig rig;
        const std::vector<unsigned char> ogg = ToneOgg(c.frequency, c.seconds, c.channels);
        KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, c.wholeFile);
        ASSERT_NE(stream, nullptr);
        ASSERT_TRUE(stream->Play());
        ExpectTone(rig.RenderUntilStopped(c.seconds + 2.0), c.seconds, c.frequency);
        // The pass after the end freed the source.
        EXPECT_FALSE(stream->IsMarkedPlaying());
        EXPECT_FALSE(stream->HasSource());
    }
}

TEST_F(LoopbackTest, ADecoderIsOpenOnlyWhileItsSoundNeedsIt) {
    // A sound that never plays holds no decoder; its first play is heard
    // whole and from the start, and so is the next one.
    for (bool wholeFile : {true, false}) {
        SCOPED_TRACE(wholeFile ? "whole file" : "streamed");
        LoopbackRig rig;
        const double seconds = wholeFile ? 0.4 : 1.3;
        const std::vector<unsigned char> ogg = ToneOgg(880.0, seconds);
        KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, wholeFile);
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(stream->HasDecoder());
        EXPECT_NEAR(stream->TotalSeconds(), seconds, 0.01);
        for (int play = 0; play < 2; ++play) {
            ASSERT_TRUE(stream->Play());
            // A whole file is in its buffer by now; a stream decodes on.
            EXPECT_EQ(stream->HasDecoder(), !wholeFile);
            ExpectTone(rig.RenderUntilStopped(seconds + 2.0), seconds, 880.0);
            EXPECT_FALSE(stream->HasDecoder());
        }
    }
}

// A file whose first half is a low tone and second half a high one, so the
// first samples heard tell where playing started.
std::vector<unsigned char> TwoToneOgg() {
    KelSynth::Pcm low = KelSynth::Tone(400.0, 0.6, kLoopbackRate);
    KelSynth::Pcm high = KelSynth::Tone(1200.0, 0.6, kLoopbackRate);
    low.samples.insert(low.samples.end(), high.samples.begin(), high.samples.end());
    return KelSynth::EncodeOgg(low);
}

TEST_F(LoopbackTest, StreamStartsFromTheBeginningAfterStopAndAfterItsEnd) {
    LoopbackRig rig;
    const std::vector<unsigned char> ogg = TwoToneOgg();
    KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, false);
    ASSERT_NE(stream, nullptr);

    ASSERT_TRUE(stream->Play());
    std::vector<float> first = rig.Render(0.9);
    EXPECT_NEAR(Frequency(first, 4800, 24000), 400.0, 5.0);
    EXPECT_NEAR(Frequency(first, 33600, 43200), 1200.0, 10.0);

    // Stopped in the high half, played again: the low half comes first.
    stream->Stop();
    ASSERT_TRUE(stream->Play());
    std::vector<float> again = rig.Render(0.3);
    EXPECT_NEAR(Frequency(again, 2400, 12000), 400.0, 5.0);

    // Played to its end, played again: the low half comes first.
    rig.RenderUntilStopped(5.0);
    EXPECT_FALSE(stream->IsMarkedPlaying());
    ASSERT_TRUE(stream->Play());
    std::vector<float> after = rig.Render(1.25);
    Span span = ActiveSpan(after);
    EXPECT_NEAR(Frequency(after, span.begin + 2400, span.begin + 24000), 400.0, 5.0);
    EXPECT_NEAR(span.Length() / double(kLoopbackRate), 1.2, 0.004);
    stream->Stop();
}

TEST_F(LoopbackTest, StreamHeldUpUntilItRanDryPlaysOnWithoutRepeating) {
    LoopbackRig rig;
    const std::vector<unsigned char> ogg = ToneOgg(700.0, 1.5);  // three chunks
    KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, false);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play());
    KEL::g_FrameDelta = 0.01f;  // frames go by, so a dry source may be restarted
    std::vector<float> mix = rig.Render(0.1);
    // No passes for 1.1 s: both queued buffers play out and the source stops.
    std::vector<float> stalled = rig.Render(1.1, false);
    mix.insert(mix.end(), stalled.begin(), stalled.end());
    EXPECT_TRUE(stream->IsMarkedPlaying());
    std::vector<float> rest = rig.RenderUntilStopped(5.0);
    mix.insert(mix.end(), rest.begin(), rest.end());
    KEL::g_FrameDelta = 0.0f;

    // The pause is heard, but every chunk once: nothing lost, nothing twice.
    EXPECT_FALSE(stream->IsMarkedPlaying());
    EXPECT_NEAR(AudibleSeconds(mix), 1.5, 0.01);
    EXPECT_NEAR(Frequency(mix, 2400, 45600), 700.0, 5.0);
}

TEST_F(LoopbackTest, SeventeenthSoundIsRefusedAndPlaysOnceASourceIsFree) {
    LoopbackRig rig;
    const std::vector<unsigned char> shortTone = ToneOgg(800.0, 0.05);
    const std::vector<unsigned char> longTone = ToneOgg(300.0, 0.5);
    std::vector<KCSoundStream*> streams;
    for (int i = 0; i < KEL::kMaxSoundSources; ++i) {
        streams.push_back(rig.device->CreateStream(shortTone.data(), shortTone.size(), 1, i % 2 == 0));
        ASSERT_TRUE(streams.back()->Play());
    }
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 16);

    KCSoundStream* extra = rig.device->CreateStream(longTone.data(), longTone.size(), 1, false);
    EXPECT_FALSE(extra->Play());
    EXPECT_FALSE(extra->IsMarkedPlaying());
    EXPECT_FALSE(extra->HasSource());
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 16);

    // The sixteen end and free their sources; the refused one can play now.
    rig.RenderUntilStopped(1.0);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    ASSERT_TRUE(extra->Play());
    ExpectTone(rig.RenderUntilStopped(2.0), 0.5, 300.0);
}

}  // namespace
}  // namespace KELTest
