// Sound files converted into streams by the resource manager.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace KELTest
