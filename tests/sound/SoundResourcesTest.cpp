// Sound files converted into streams by the resource manager.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/resources/KCResource.h"
#include "engine/sound/KCSoundStream.h"
#include "tests/sound/SoundTestSupport.h"

namespace KELTest {
namespace {

TEST(SoundResourcesTest, FilesBecomeStreamsThatKeepTheirBytesUntilCollected) {
    LoopbackRig rig;
    SoundFiles files({{"tone.ogg", ToneOgg(800.0, 0.2)}, {"text.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'}}});

    KCSoundStream* first = files.streams.AcquireStream("tone.ogg", 1, true);
    KCSoundStream* second = files.streams.AcquireStream("tone.ogg", 2, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);  // converted once, with the first options
    EXPECT_TRUE(first->IsWholeFile());
    EXPECT_EQ(files.References("tone.ogg"), 2);
    EXPECT_EQ(rig.device->streams.size(), 1u);

    // Not a sound, or no such file: no stream, nothing counted.
    EXPECT_EQ(files.streams.AcquireStream("text.ogg", 1, true), nullptr);
    EXPECT_EQ(files.manager.Find("text.ogg")->kind, KCResource::kKindNone);
    EXPECT_EQ(files.streams.AcquireStream("missing.ogg", 1, true), nullptr);
    EXPECT_EQ(rig.device->streams.size(), 1u);

    // The stream plays from the bytes it kept.
    ASSERT_TRUE(first->Play());
    ExpectTone(rig.RenderUntilStopped(2.0), 0.2, 800.0);

    // Still referenced: a collection leaves it; then it goes through the device.
    files.streams.ReleaseStream(first);
    files.manager.FreeUnused();
    EXPECT_EQ(rig.device->streams.size(), 1u);
    files.streams.ReleaseStream(second);
    files.manager.FreeUnused();
    EXPECT_TRUE(rig.device->streams.empty());
    EXPECT_EQ(files.manager.Find("tone.ogg")->kind, KCResource::kKindNone);
}

TEST(SoundResourcesTest, ASoundThatCannotBeReadIsNamedOnceOnStderr) {
    LoopbackRig rig;
    SoundFiles files({{"beep.ogg", ToneOgg(600.0, 0.1)}, {"garbled.ogg", {'n', 'o', 'p', 'e'}}});
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"absent.ogg", "garbled.ogg", "beep.ogg"}) {
            if (KCSoundStream* stream = files.streams.AcquireStream(name, 1, true)) files.streams.ReleaseStream(stream);
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Kelvane: the sound \"absent.ogg\" cannot be read\n"
              "Kelvane: the sound \"garbled.ogg\" cannot be read\n");
    files.manager.FreeUnused();
}

// A sound damaged past its headers (cut short, bytes overwritten at its end or
// in its middle) is named once on stderr: at once when its end is gone, else
// when it first plays and its samples cannot all be decoded; it plays what it
// can and plays again without a second line. A sound of no samples at all is
// refused like an unreadable one.
TEST(SoundResourcesTest, ASoundThatCannotBeDecodedIsNamedOnceWhenFirstNeeded) {
    const std::vector<unsigned char> tone = ToneOgg(600.0, 3.0, 2, 44100);
    auto overwrite = [&tone](double from, double to) {
        std::vector<unsigned char> damaged = tone;
        std::mt19937 random(7);
        for (auto i = static_cast<std::size_t>(from * damaged.size()); i < to * damaged.size(); ++i) {
            damaged[i] = static_cast<unsigned char>(random());
        }
        return damaged;
    };
    const std::vector<unsigned char> cut(tone.begin(), tone.begin() + tone.size() / 2);
    LoopbackRig rig;
    SoundFiles files({{"whole.ogg", tone},
                      {"cut.ogg", cut},
                      {"end.ogg", overwrite(0.5, 1.0)},
                      {"middle.ogg", overwrite(0.4, 0.6)},
                      {"silent.ogg", ToneOgg(600.0, 0.0)}});
    testing::internal::CaptureStderr();
    std::string acquired;
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"whole.ogg", "cut.ogg", "end.ogg", "middle.ogg", "silent.ogg"}) {
            for (bool whole : {true, false}) {
                KCSoundStream* stream = files.streams.AcquireStream(name, 2, whole);
                if (stream == nullptr) continue;
                if (round == 0 && whole) acquired += std::string(name) + " ";
                stream->Play();
                rig.RenderUntilStopped(10.0);
                files.streams.ReleaseStream(stream);
                files.manager.FreeUnused();
            }
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(acquired, "whole.ogg middle.ogg ");
    EXPECT_EQ(err,
              "Kelvane: the sound \"cut.ogg\" cannot be read\n"
              "Kelvane: the sound \"end.ogg\" cannot be read\n"
              "Kelvane: the sound \"middle.ogg\" cannot be read\n"
              "Kelvane: the sound \"silent.ogg\" cannot be read\n");
}

}  // namespace
}  // namespace KELTest
