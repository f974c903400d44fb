// The sound list, volumes, effects by name and the music playlist, heard
// through the loopback device.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KCFrameTimer.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/sound/KCSoundStream.h"
#include "tests/sound/SoundTestSupport.h"

namespace KELTest {
namespace {

// Track, anything and s elements are all read as sounds; what counts is their attributes. A
// missing path stays empty, "yes", "T" and "Y" all mean looped, and a cnt_buffers of "x" becomes
// 0.
TEST(SoundListTest, GroupsAndSoundsAreReadFromTheList) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<sound>
        <group name="music">
            <track name="b" path="data/music b.ogg" looped="yes" cnt_buffers="3"/>
            <track name="a" path="a.ogg" streamed="true" looped="0" cnt_buffers="12abc"/>
            <!-- comments are not sounds -->
            <anything name="c" looped="T" cnt_buffers="x"/>
            <track name="a" path="a2.ogg"/>
        </group>
        <group name="sounds"><s name="click" path="click.ogg" looped="t" streamed="1"/><s path="nameless.ogg"/></group>
        <group name="sounds"><s name="only" path="only.ogg" looped="false" streamed="no"/></group>
        <group><s name="x" looped="Y"/></group>
    </sound>)"));
    KCSoundManager manager;
    EXPECT_EQ(manager.FindGroup("music"), nullptr);
    ASSERT_EQ(manager.Load(doc.child("sound")), 1);
    // Four group elements make three groups: "music", the second "sounds", and the one without a
    // name, which is stored under the empty string.
    EXPECT_EQ(manager.groups.size(), 3u);

    struct Row {
        const char* group;
        const char* name;
        const char* path;
        bool looped;
        bool streamed;
        int cnt_buffers;
    } rows[] = {
        {"music", "a", "a2.ogg", false, false, 0},  // the repeated name replaced the first "a"
        {"music", "b", "data/music b.ogg", true, false, 3},
        {"music", "c", "", true, false, 0},
        {"sounds", "only", "only.ogg", false, false, 0},  // the second "sounds" group replaced the first
        {"", "x", "", true, false, 0},
    };
    for (const Row& r : rows) {
        KCSoundGroup* group = manager.FindGroup(r.group);
        ASSERT_NE(group, nullptr) << r.group;
        KS_SOUND* s = group->Find(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->name, r.name);
        EXPECT_EQ(s->path, r.path) << r.name;
        EXPECT_EQ(s->looped, r.looped) << r.name;
        EXPECT_EQ(s->streamed, r.streamed) << r.name;
        EXPECT_EQ(s->cnt_buffers, r.cnt_buffers) << r.name;
        // Loading the list only describes the sounds. Streams come later, from AcquireSounds.
        EXPECT_EQ(s->stream, nullptr);
        EXPECT_EQ(group->volume, 1.0f);
        EXPECT_FALSE(group->playing);
    }
    // Four elements but three names, since "a" occurs twice.
    EXPECT_EQ(manager.FindGroup("music")->sounds.size(), 3u);
    EXPECT_EQ(manager.FindGroup("sounds")->Find("click"), nullptr);
    EXPECT_EQ(manager.FindGroup("missing"), nullptr);
    EXPECT_EQ(manager.PlaySound("only"), -1);  // no stream acquired
    manager.Clear();
    EXPECT_TRUE(manager.groups.empty());
    EXPECT_EQ(manager.PlaySound("only"), -1);  // no group "sounds"
}

class SoundManagerTest : public ::testing::Test {
protected:
    // The sixteen fx files hold the same click under different names, so each becomes a stream of
    // its own and can hold a source of its own. Restarting one sound could not use up the sources.
    void SetUp() override {
        std::map<std::string, std::vector<unsigned char>> files;
        files["click.ogg"] = ToneOgg(1500.0, 0.05);
        files["hum.ogg"] = ToneOgg(500.0, 1.0);
        files["track_a.ogg"] = ToneOgg(400.0, 0.3);
        files["track_b.ogg"] = ToneOgg(900.0, 0.3);
        for (int i = 0; i < 16; ++i) files["fx" + std::to_string(i) + ".ogg"] = files["click.ogg"];
        sounds = std::make_unique<SoundFiles>(files);
    }

    // The order matters. The groups give back their references while they and the files still
    // exist; resetting the files then collects the unused streams, which needs the rig's device
    // alive. Only after that can the device's list be empty.
    void TearDown() override {
        for (auto& [name, group] : manager.groups) group->ReleaseSounds(sounds->streams);
        manager.Clear();
        sounds.reset();
        EXPECT_TRUE(rig.device->streams.empty());  // every stream went back through the device
        KEL::g_FrameDelta = 0.0f;
        EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    }

    // A failed ASSERT here leaves only this helper, not the test that called it. What
    // AcquireSounds returns is not checked.
    void Load(const std::string& list) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(list.c_str()));
        ASSERT_EQ(manager.Load(doc.first_child()), 1);
        for (auto& [name, group] : manager.groups) group->AcquireSounds(sounds->streams);
    }

    // Frames of the game at 0.5 s each: the playlist check every fifth.
    void Frames(int count) {
        // Half seconds add up exactly in floating point: with an interval of 2.5, four frames give
        // 2.0 and the fifth reaches 2.5.
        KEL::g_FrameDelta = 0.5f;
        for (int i = 0; i < count; ++i) manager.Update();
        KEL::g_FrameDelta = 0.0f;
    }

    // The group and the sound must both exist, as neither lookup is checked for null. The stream
    // itself may be null, as it is for a sound whose file is missing.
    KCSoundStream* Stream(const char* group, const char* name) { return manager.FindGroup(group)->Find(name)->stream; }

    // Declared first, so it is built before the files and destroyed after them and the manager:
    // streams never outlive their device.
    LoopbackRig rig;
    std::unique_ptr<SoundFiles> sounds;
    KCSoundManager manager;
};

// "b" stands before "a" so that playing in name order differs from playing in list order. "lost"
// names a file that SetUp does not write.
const char* kList = R"(<sound>
    <group name="sounds">
        <s name="click" path="click.ogg" streamed="true"/>
        <s name="hum" path="hum.ogg"/>
        <s name="lost" path="no such file.ogg"/>
    </group>
    <group name="music">
        <s name="b" path="track_b.ogg"/>
        <s name="a" path="track_a.ogg"/>
    </group>
</sound>)";

TEST_F(SoundManagerTest, EffectsPlayByNameOneSourceEach) {
    Load(kList);
    EXPECT_EQ(manager.PlaySound("nothing"), -1);
    EXPECT_EQ(manager.PlaySound("lost"), -1);
    EXPECT_EQ(Stream("sounds", "lost"), nullptr);
    // The one reference is the group's own, taken when it acquired its sounds.
    EXPECT_EQ(sounds->References("click.ogg"), 1);

    EXPECT_EQ(manager.PlaySound("click"), 1);
    EXPECT_EQ(manager.PlaySound("click"), 1);  // restarted, not layered
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 1);
    ExpectTone(rig.RenderUntilStopped(1.0), 0.05, 1500.0);

    // Muted: nothing plays, and that is no failure.
    manager.FindGroup("sounds")->SetVolume(0.0f);
    EXPECT_EQ(manager.PlaySound("click"), 1);
    // The source of the earlier play was freed when the tone ended, so 0 here means the muted call
    // took none.
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);

    // Released sounds hold no stream any more (a collection may free it),
    // and acquiring again gives them one.
    manager.FindGroup("sounds")->SetVolume(1.0f);
    EXPECT_EQ(manager.FindGroup("sounds")->ReleaseSounds(sounds->streams), 1);
    // Releasing only drops the count. The stream itself goes in the FreeUnused below, so the next
    // acquire has to convert the file again.
    EXPECT_EQ(sounds->References("click.ogg"), 0);
    EXPECT_EQ(manager.PlaySound("click"), -1);
    sounds->manager.FreeUnused();
    // Acquiring reports 1 even though "lost" in the same group still gets no stream.
    EXPECT_EQ(manager.FindGroup("sounds")->AcquireSounds(sounds->streams), 1);
    EXPECT_EQ(manager.PlaySound("click"), 1);
    ExpectTone(rig.RenderUntilStopped(1.0), 0.05, 1500.0);
}

TEST_F(SoundManagerTest, GroupVolumeIsTheGainOfItsSoundsNowAndWhenTheyStart) {
    Load(kList);
    // This local hides the fixture's member of the same name: here it is the group, not the files.
    KCSoundGroup* sounds = manager.FindGroup("sounds");
    ASSERT_EQ(manager.PlaySound("hum"), 1);
    std::vector<float> loud = rig.Render(0.2);
    sounds->SetVolume(0.25f);
    std::vector<float> quiet = rig.Render(0.2);
    // At 48 kHz the window runs from 0.05 s to 0.2 s of the rendering, which leaves out the onset
    // and any ramp after a change of gain.
    const double full = Rms(loud, 2400, 9600);
    // Keeps the ratios below meaningful: with a silent first rendering they would divide by almost
    // nothing.
    ASSERT_GT(full, 0.01);
    EXPECT_NEAR(Rms(quiet, 2400, 9600) / full, 0.25, 0.03);

    // Started again at the group's volume.
    ASSERT_EQ(manager.PlaySound("hum"), 1);
    std::vector<float> restarted = rig.Render(0.2);
    EXPECT_NEAR(Rms(restarted, 2400, 9600) / full, 0.25, 0.03);
    Stream("sounds", "hum")->Stop();
}

TEST_F(SoundManagerTest, PlaylistPlaysTracksInNameOrderAndWraps) {
    Load(kList);
    manager.interval = 2.5f;
    KCSoundGroup* music = manager.FindGroup("music");
    // Five frames would be exactly one interval. If time counted while the playlist is disabled,
    // the check would come too early in the four frames tested below.
    Frames(5);  // not enabled yet: nothing is checked
    EXPECT_EQ(music->Play(), 1);
    manager.enabled = true;
    ExpectTone(rig.RenderUntilStopped(2.0), 0.3, 400.0);  // "a"

    // The check comes every fifth frame of 0.5 s.
    Frames(4);
    EXPECT_FALSE(Stream("music", "b")->IsMarkedPlaying());
    Frames(1);
    EXPECT_TRUE(Stream("music", "b")->IsMarkedPlaying());
    // Still playing: the next check leaves it alone.
    Frames(5);
    // The whole 0.3 s of "b" is heard from its start, so the check before it neither cut the track
    // short nor moved on.
    ExpectTone(rig.RenderUntilStopped(2.0), 0.3, 900.0);

    Frames(5);
    EXPECT_TRUE(Stream("music", "a")->IsMarkedPlaying());  // wrapped to the first
    Stream("music", "a")->Stop();
}

// With a single track the next one after the last is the same track, so wrapping round must start
// it again rather than find nothing to play.
TEST_F(SoundManagerTest, OneTrackPlaylistStartsItsTrackAgain) {
    Load(R"(<sound><group name="music"><s name="only" path="track_a.ogg"/></group></sound>)");
    manager.enabled = true;
    manager.interval = 2.5f;
    KCSoundStream* track = Stream("music", "only");
    ASSERT_EQ(manager.FindGroup("music")->Play(), 1);
    rig.RenderUntilStopped(2.0);
    EXPECT_FALSE(track->IsMarkedPlaying());
    Frames(5);
    EXPECT_TRUE(track->IsMarkedPlaying());
    ExpectTone(rig.RenderUntilStopped(2.0), 0.3, 400.0);
}

TEST_F(SoundManagerTest, MutedPlaylistWaitsAndStartsTheNextTrackWhenTheVolumeReturns) {
    Load(kList);
    manager.enabled = true;
    manager.interval = 2.5f;
    KCSoundGroup* music = manager.FindGroup("music");
    music->SetVolume(0.0f);
    // Play reports success and marks the group as playing even when muted. That mark is what later
    // checks go on from, although no source was taken.
    EXPECT_EQ(music->Play(), 1);
    EXPECT_TRUE(music->playing);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    Frames(5);  // moves on to "b", still muted
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    music->SetVolume(0.8f);
    Frames(5);  // "b" is not playing: on to "a", which starts
    // This also proves that the muted check moved on. The order was "a" at Play, "b" at the first
    // check, "a" at the second; had the first check stayed on "a", "b" would start now.
    EXPECT_TRUE(Stream("music", "a")->IsMarkedPlaying());
    EXPECT_FLOAT_EQ(Stream("music", "a")->Gain(), 0.8f);
    Stream("music", "a")->Stop();
}

TEST_F(SoundManagerTest, PlaylistGoesOnWhenAllSixteenSourcesAreTaken) {
    std::string list = "<sound><group name='sounds'>";
    for (int i = 0; i < 16; ++i) list += "<s name='fx" + std::to_string(i) + "' path='fx" + std::to_string(i) + ".ogg'/>";
    list += "</group><group name='music'><s name='a' path='track_a.ogg'/><s name='b' path='track_b.ogg'/></group></sound>";
    Load(list);
    manager.enabled = true;
    manager.interval = 2.5f;
    // Nothing is rendered between these calls, so no click can end and free its source before all
    // sixteen are taken.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(manager.PlaySound("fx" + std::to_string(i)), 1);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 16);

    // The first track gets no source and is not taken for playing.
    EXPECT_EQ(manager.FindGroup("music")->Play(), 1);
    EXPECT_FALSE(Stream("music", "a")->IsMarkedPlaying());
    Frames(5);
    EXPECT_FALSE(Stream("music", "b")->IsMarkedPlaying());

    // The effects end; the next check starts a track.
    rig.RenderUntilStopped(1.0);
    EXPECT_EQ(KEL::g_SoundSourceCount.load(), 0);
    Frames(5);
    // Play tried "a" and the first check tried "b", both without a source, so this check wraps
    // round to "a". A refused track is passed over, not tried again at once.
    EXPECT_TRUE(Stream("music", "a")->IsMarkedPlaying());
    ExpectTone(rig.RenderUntilStopped(2.0), 0.3, 400.0);
}

}  // namespace
}  // namespace KELTest
