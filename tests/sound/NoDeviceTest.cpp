// The engine without a sound device: OpenAL Soft asked for a driver that does
// not exist opens nothing. The warning is shown, then every sound call is
// harmless and silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/KCThread.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundResources.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/sound/KCSoundStream.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace KELTest {
namespace {

// Before OpenAL Soft reads its configuration (its first device call).
const bool g_NoDriver = setenv("ALSOFT_DRIVERS", "kelvane-no-such-driver", 1) == 0;

class NoDeviceTest : public OpenALEngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_NoDriver);
        OpenALEngineFixture::SetUp();
    }
};

TEST_F(NoDeviceTest, EngineWarnsAndRunsSilent) {
    const std::vector<unsigned char> tone = ToneOgg(440.0, 0.1);
    ResourcesFolder folder;
    folder.Write("beep.ogg", std::string(tone.begin(), tone.end()));
    ::testing::internal::CaptureStderr();
    KEL::InitEngine("");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning: No sound device has been detected. The game will continue without audio.\n"),
              std::string::npos)
        << err;
    KCSoundDevice* device = KEL::g_SoundDevice;
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsOpen());

    // Streams are still made, but never sound.
    KCSoundStream* whole = device->CreateStream(tone.data(), tone.size(), 1, true);
    KCSoundStream* streamed = device->CreateStream(tone.data(), tone.size(), 1, false);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(device->CreateStream("not ogg", 7, 1, true), nullptr);
    EXPECT_EQ(device->streams.size(), 2u);

    KCThread* thread = KEL::StartThread(&KEL::SoundThreadProc, nullptr);
    for (KCSoundStream* s : {whole, streamed}) {
        EXPECT_FALSE(s->Play());
        EXPECT_FALSE(s->IsMarkedPlaying());
        EXPECT_FALSE(s->IsPlaying());
        s->SetGain(0.5f);
        s->Update();
        s->Stop();
    }
    device->UpdateStreams();
    KEL::ForgetThread(thread);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);

    // The sound manager's calls succeed with nothing to hear; its streams
    // come from the engine's resource manager.
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    KCSoundResourceStreams source(KEL::g_ResourceManager);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<sound><group name='sounds'><s name='beep' path='beep.ogg' streamed='true'/></group>"
        "<group name='music'><s name='a' path='beep.ogg'/></group></sound>"));
    KCSoundManager manager;
    EXPECT_EQ(manager.Load(doc.child("sound")), 1);
    for (auto& [name, group] : manager.groups) EXPECT_EQ(group->AcquireSounds(source), 1);
    EXPECT_EQ(manager.PlaySound("beep"), 1);
    EXPECT_EQ(manager.FindGroup("music")->Play(), 1);
    manager.FindGroup("music")->SetVolume(0.3f);
    manager.enabled = true;
    manager.interval = 0.0f;
    manager.Update();
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    EXPECT_NE(manager.FindGroup("sounds")->Find("beep")->stream, nullptr);
    for (auto& [name, group] : manager.groups) EXPECT_EQ(group->ReleaseSounds(source), 1);
    KEL::g_ResourceManager->FreeUnused();

    EXPECT_EQ(device->DestroyStream(whole), 1);
}

TEST_F(NoDeviceTest, DeviceWithoutABackendDoesNotOpen) {
    KEL::SetSoundBackendFactory(nullptr);
    KCSoundDevice device;
    EXPECT_EQ(device.Open(), -1);
    EXPECT_FALSE(device.IsOpen());
    device.Close();
}

}  // namespace
}  // namespace KELTest
