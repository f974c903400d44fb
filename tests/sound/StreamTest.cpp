// Streams on OpenAL Soft's null driver, the decoder's memory callbacks, and
// data that is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <AL/alc.h>
#include <AL/efx.h>

#include "engine/core/KCAppSettings.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCThread.h"
#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KCSoundStream.h"
#include "tests/support/EngineFixture.h"
#include "tests/sound/SoundTestSupport.h"

namespace KELTest {
namespace {

TEST(OggMemoryTest, ReadsAndSeeksStayInsideTheBlock) {
    const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    KS_OGG_MEMORY memory{bytes, sizeof bytes, 0};
    unsigned char out[16] = {};

    EXPECT_EQ(KEL::OggRead(out, 1, 4, &memory), 4u);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(KEL::OggTell(&memory), 4);
    // Cut to what is left; items of two bytes count whole items only.
    EXPECT_EQ(KEL::OggRead(out, 2, 8, &memory), 3u);
    EXPECT_EQ(KEL::OggTell(&memory), 10);
    EXPECT_EQ(KEL::OggRead(out, 1, 8, &memory), 0u);
    EXPECT_EQ(KEL::OggRead(out, 0, 8, &memory), 0u);

    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::size_t from;
        std::int64_t offset;
        int whence;
        int result;
        long position;
    } cases[] = {
        {5, 3, SEEK_SET, 0, 3},     {5, 2, SEEK_CUR, 0, 7},      {5, -2, SEEK_END, 0, 8},
        {5, 11, SEEK_SET, 0, 10},   {5, -1, SEEK_SET, 0, 0},     {5, -9, SEEK_CUR, 0, 0},
        {5, 6, SEEK_CUR, 0, 10},    {5, 4, SEEK_END, 0, 10},     {5, kMax, SEEK_CUR, 0, 10},
        {5, kMin, SEEK_END, 0, 0},  {5, kMin, SEEK_CUR, 0, 0},   {5, 1, 7, -1, 5},
    };
    for (const Case& c : cases) {
        memory.position = c.from;
        EXPECT_EQ(KEL::OggSeek(&memory, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(KEL::OggTell(&memory), c.position) << c.offset << " " << c.whence;
    }
    EXPECT_EQ(KEL::OggClose(&memory), 0);
}

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(SoundStreamTest, DataThatIsNotAPlayableOggVorbisFileIsRefused) {
    KCSoundDevice device(KEL::CreateOpenALBackend());
    ASSERT_EQ(device.Open(), 1);
    const std::vector<unsigned char> tone = ToneOgg(440.0, 0.1);
    std::vector<unsigned char> truncated(tone.begin(), tone.begin() + 60);
    std::vector<unsigned char> corrupt = tone;
    for (std::size_t i = 30; i < 200; ++i) corrupt[i] ^= 0x5a;
    // Six channels, refused; a wave file is not Ogg at all.
    std::vector<unsigned char> surround = KelSynth::EncodeOgg(KelSynth::Tone(440.0, 0.1, 44100, 6));
    ASSERT_FALSE(surround.empty());
    std::vector<unsigned char> wave = Bytes(std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    wave.resize(64, 0);

    const std::vector<unsigned char>* refused[] = {&truncated, &corrupt, &surround, &wave};
    for (const auto* data : refused) {
        for (bool whole : {true, false}) {
            KCSoundStream stream;
            EXPECT_EQ(stream.Open(data->data(), data->size(), 1, whole), -112);
            EXPECT_FALSE(stream.Play());
            EXPECT_EQ(device.CreateStream(data->data(), data->size(), 1, whole), nullptr);
        }
    }
    KCSoundStream empty;
    EXPECT_EQ(empty.Open(nullptr, 0, 1, true), -112);
    EXPECT_TRUE(device.streams.empty());
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
}

TEST(SoundStreamTest, WholeFileDecodesEveryFrame) {
    const std::vector<unsigned char> ogg = ToneOgg(440.0, 0.3, 2, 22050);
    KCSoundStream stream;  // no device: decoding alone
    ASSERT_EQ(stream.Open(ogg.data(), ogg.size(), 1, true), 1);
    EXPECT_EQ(stream.Channels(), 2);
    EXPECT_EQ(stream.Rate(), 22050);
    // 0.3 s of 16-bit stereo, exactly.
    EXPECT_EQ(stream.ChunkSize(), 6615u * 4);
    EXPECT_EQ(stream.Decode(0), static_cast<int>(6615 * 4));
    EXPECT_EQ(stream.Decode(0), 0);
}

using NullDriverTest = OpenALEngineFixture;

TEST_F(NullDriverTest, EngineOpensTheDeviceAndTheSoundThreadPlaysStreamsToTheirEnd) {
    ::testing::internal::CaptureStderr();
    KEL::InitEngine("");  // no init callback: -108, the engine is up all the same
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("No sound device"), std::string::npos);
    KCSoundDevice* device = KEL::g_SoundDevice;
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->IsOpen());

    const std::vector<unsigned char> shortTone = ToneOgg(500.0, 0.1);
    const std::vector<unsigned char> longTone = ToneOgg(500.0, 0.7);  // two chunks
    KCSoundStream* whole = device->CreateStream(shortTone.data(), shortTone.size(), 1, true);
    KCSoundStream* streamed = device->CreateStream(longTone.data(), longTone.size(), 2, false);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(device->streams.size(), 2u);

    KCThread* thread = KEL::StartThread(&KEL::SoundThreadProc, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(whole->Play());
    EXPECT_TRUE(streamed->Play());
    EXPECT_TRUE(whole->Play());  // already playing
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 2);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((whole->IsMarkedPlaying() || streamed->IsMarkedPlaying()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    KEL::ForgetThread(thread);
    EXPECT_FALSE(whole->IsMarkedPlaying());
    EXPECT_FALSE(streamed->IsMarkedPlaying());
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);

    // Destroying stopped streams leaves the count alone; a stranger is -1.
    EXPECT_EQ(device->DestroyStream(whole), 1);
    EXPECT_EQ(device->DestroyStream(whole), -1);
    EXPECT_EQ(device->DestroyStream(nullptr), -1);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    // The streamed one is still in the list: the device deletes it.
}

// Waits (at most 10 s) until `done` holds; whether it did.
template <typename F>
bool Eventually(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(NullDriverTest, WithNothingPlayingTheDeviceStopsMixingAndAPlayResumesIt) {
    KCSoundDevice device;
    ASSERT_EQ(device.Open(), 1);
    const std::vector<unsigned char> tone = ToneOgg(500.0, 0.2);
    KCSoundStream* stream = device.CreateStream(tone.data(), tone.size(), 1, true);
    ASSERT_NE(stream, nullptr);
    KCThread* thread = KEL::StartThread(&KEL::SoundThreadProc, nullptr);
    EXPECT_TRUE(Eventually([&] { return device.IsPaused(); })) << "nothing plays: the device still mixes";
    ASSERT_TRUE(stream->Play());
    EXPECT_FALSE(device.IsPaused());
    EXPECT_TRUE(stream->IsPlaying());
    // Played to its end by the sound thread, then the device rests again.
    EXPECT_TRUE(Eventually([&] { return !stream->IsMarkedPlaying(); }));
    EXPECT_TRUE(Eventually([&] { return device.IsPaused(); }));
    const auto before = std::chrono::steady_clock::now();
    KEL::ForgetThread(thread);  // a resting thread still stops within its wait
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

// The engine's shutdown wakes a sound thread resting with nothing to play:
// the game's exit does not wait out the rest. The rest is lengthened to two
// minutes here, so a shutdown that did not wake the thread would take
// nearly all of them, however loaded the machine.
TEST_F(NullDriverTest, ShutdownWakesARestingSoundThread) {
    struct LongRest {
        int saved = KEL::g_SoundIdleRestMs.exchange(120000);
        ~LongRest() { KEL::g_SoundIdleRestMs = saved; }
    } longRest;
    KCAppSettings* app = KEL::InitAppSettings();
    KEL::g_SoundDevice = new KCSoundDevice;
    ASSERT_EQ(KEL::g_SoundDevice->Open(), 1);
    app->soundThread = KEL::StartThread(&KEL::SoundThreadProc, nullptr);
    ASSERT_NE(app->soundThread, nullptr);
    ASSERT_TRUE(Eventually([] { return KEL::g_SoundDevice->IsPaused(); }));
    const auto before = std::chrono::steady_clock::now();
    KEL::Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(60))
        << "the shutdown waited for the resting thread";
    EXPECT_EQ(app->soundThread, nullptr);
    EXPECT_EQ(KEL::g_SoundDevice, nullptr);
}

TEST_F(NullDriverTest, ABackgroundOpenIsWaitedForByTheStreamsAndTheClose) {
    KCSoundDevice device;
    std::atomic<int> reported{0};
    device.OpenInBackground([&](int result) { reported = result; });
    const std::vector<unsigned char> tone = ToneOgg(500.0, 0.1);
    KCSoundStream* stream = device.CreateStream(tone.data(), tone.size(), 1, true);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(reported.load(), 1);  // the stream waited for the device
    EXPECT_EQ(device.WaitForOpen(), 1);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(stream->Play());  // it has the device's context
    device.Close();
    EXPECT_FALSE(device.IsOpen());
}

// A sound file converted while the device still opens in the background (the
// loader reaching the sounds before the device is ready) waits for the open
// and gets its stream: the conversion holds the sound lock, which the open
// needs, so it must not wait for the open while it holds it. The race is
// run many times; each round is bounded, so a conversion and an open that
// wait for each other fail the test instead of hanging it.
TEST_F(NullDriverTest, ASoundConvertedWhileTheDeviceStillOpensWaitsForItAndGetsItsStream) {
    SoundFiles files({{"tone.ogg", ToneOgg(500.0, 0.1)}});
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        auto device = std::make_unique<KCSoundDevice>();
        device->OpenInBackground(nullptr);
        std::atomic<bool> converted{false};
        KCSoundStream* stream = nullptr;
        std::thread loader([&] {
            stream = files.streams.AcquireStream("tone.ogg", 1, true);
            converted = true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!converted && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        if (!converted) {
            loader.detach();
            device.release();  // still in use by the stuck threads
            FAIL() << "the conversion and the device's open wait for each other";
        }
        loader.join();
        ASSERT_NE(stream, nullptr);
        files.streams.ReleaseStream(stream);
        files.manager.FreeUnused();
        device.reset();
    }
}

TEST_F(NullDriverTest, TheContextFeedsNoEffectSendsAndPlaysAsManySourcesAsTheEngineAllows) {
    KCSoundDevice device;
    ASSERT_EQ(device.Open(), 1);
    auto* al = static_cast<ALCdevice*>(device.device);
    ALCint sends = -1;
    alcGetIntegerv(al, ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    EXPECT_EQ(sends, 0);  // OpenAL Soft's default is two per voice
    // Every source the engine may have: mono effects and stereo music.
    const std::vector<unsigned char> mono = ToneOgg(500.0, 0.3);
    const std::vector<unsigned char> stereo = ToneOgg(500.0, 0.3, 2);
    std::vector<KCSoundStream*> streams;
    for (int i = 0; i < KEL::kMaxSoundSources; ++i) {
        const std::vector<unsigned char>& tone = i < 2 ? stereo : mono;
        streams.push_back(device.CreateStream(tone.data(), tone.size(), 1, true));
        ASSERT_NE(streams.back(), nullptr);
        EXPECT_TRUE(streams.back()->Play()) << "source " << i;
    }
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), KEL::kMaxSoundSources);
    device.Close();
}

TEST_F(NullDriverTest, ClosingTheDeviceReleasesLiveSourcesAndLaterCallsAreHarmless) {
    KCSoundDevice device;
    ASSERT_EQ(device.Open(), 1);
    const std::vector<unsigned char> tone = ToneOgg(500.0, 0.5);
    KCSoundStream* listed = device.CreateStream(tone.data(), tone.size(), 1, false);
    KCSoundStream loose;
    ASSERT_EQ(loose.Open(tone.data(), tone.size(), 1, true), 1);
    ASSERT_TRUE(listed->Play());
    ASSERT_TRUE(loose.Play());
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 2);

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    EXPECT_FALSE(listed->IsMarkedPlaying());
    EXPECT_FALSE(listed->Play());
    listed->Stop();
    listed->Update();
    listed->SetGain(0.5f);
    EXPECT_FALSE(loose.Play());
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    EXPECT_EQ(device.DestroyStream(listed), 1);
}

}  // namespace
}  // namespace KELTest
