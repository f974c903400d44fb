// What the listener hears: the loopback device's mix of played streams.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/KCSoundStream.h"
#include "tests/sound/SoundTestSupport.h"

namespace KELTest {
namespace {

class LoopbackTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0); }
};

TEST_F(LoopbackTest, ToneDecodedWholeSoundsAtItsFrequencyForItsLength) {
    LoopbackRig rig;
    const std::vector<unsigned char> ogg = ToneOgg(1000.0, 0.2);
    KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, true);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play());
    std::vector<float> mix = rig.RenderUntilStopped(2.0);

    Span span = ActiveSpan(mix);
    ASSERT_GT(span.Length(), 0u);
    EXPECT_NEAR(span.Length() / double(kLoopbackRate), 0.2, 0.004);
    EXPECT_NEAR(Frequency(mix, span.begin, span.end), 1000.0, 5.0);
    EXPECT_LT(LongestQuietRun(mix, span), 48u);
    // The pass after the end freed the source.
    EXPECT_FALSE(stream->IsMarkedPlaying());
    EXPECT_FALSE(stream->HasSource());
}

TEST_F(LoopbackTest, StreamedFileOfSeveralChunksPlaysWholeWithoutGaps) {
    LoopbackRig rig;
    // 2.3 s of mono 16-bit at 48 kHz: four full 48000-byte chunks and part
    // of a fifth.
    const std::vector<unsigned char> ogg = ToneOgg(600.0, 2.3);
    KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, false);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Play());
    std::vector<float> mix = rig.RenderUntilStopped(5.0);

    Span span = ActiveSpan(mix);
    // A lost first or last chunk would take 0.5 s away; a gap shows as quiet.
    EXPECT_NEAR(span.Length() / double(kLoopbackRate), 2.3, 0.004);
    EXPECT_LT(LongestQuietRun(mix, span), 48u);
    EXPECT_NEAR(Frequency(mix, span.begin, span.end), 600.0, 3.0);
    EXPECT_FALSE(stream->IsMarkedPlaying());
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
    std::vector<float> mix = rig.RenderUntilStopped(2.0);
    Span span = ActiveSpan(mix);
    EXPECT_NEAR(span.Length() / double(kLoopbackRate), 0.5, 0.004);
    EXPECT_NEAR(Frequency(mix, span.begin, span.end), 300.0, 3.0);
}

TEST_F(LoopbackTest, StereoFileKeepsItsLengthAndPitch) {
    LoopbackRig rig;
    const std::vector<unsigned char> ogg = ToneOgg(750.0, 0.7, 2);
    KCSoundStream* stream = rig.device->CreateStream(ogg.data(), ogg.size(), 1, false);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Channels(), 2);
    ASSERT_TRUE(stream->Play());
    std::vector<float> mix = rig.RenderUntilStopped(3.0);
    Span span = ActiveSpan(mix);
    EXPECT_NEAR(span.Length() / double(kLoopbackRate), 0.7, 0.004);
    EXPECT_NEAR(Frequency(mix, span.begin, span.end), 750.0, 4.0);
}

}  // namespace
}  // namespace KELTest
