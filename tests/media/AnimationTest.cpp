// Frame animations: the grid and its frame rectangles, timing by the frame
// delta, and the end rules for every combination of loop, ping_pong and
// reverese.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/G_ANIMATION.h"
#include "engine/platform/KCFrameTimer.h"
#include "tests/media/MediaFixture.h"

namespace {

using KEL::G_ANIMATION;
using KELTest::MediaFixture;

class Animations : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        WritePng("strip.png", 256, 128);
        Mount();
    }
    void TearDown() override {
        KEL::g_FrameDelta = 0.0f;
        MediaFixture::TearDown();
    }
    pugi::xml_node Parse(const char* xml) {
        doc.load_string(xml);
        return doc.first_child();
    }
    pugi::xml_document doc;
};

// The frame on screen is the one whose rectangle the vertices hold.
int ShownFrame(const G_ANIMATION& a) {
    const float u = std::min(a.vertexArray[0].u, a.vertexArray[1].u);
    const int c = static_cast<int>(u / a.cellWidth + 0.5f);
    const int r = static_cast<int>(a.vertexArray[0].v / a.cellHeight + 0.5f);
    return r * a.columns + c;
}

std::string Play(G_ANIMATION& a, int updates) {
    std::string shown;
    KEL::g_FrameDelta = 1.5f;
    a.fps = 1.0f;
    for (int i = 0; i < updates; ++i) {
        if (a.Update() == 1) shown += std::to_string(ShownFrame(a));
    }
    return shown;
}

TEST_F(Animations, GridGivesTheCellSizeAndFrameRectangles) {
    G_ANIMATION a;
    ASSERT_TRUE(a.Load(Parse("<A><FILE>strip.png</FILE><ANIMATION grid='4 2' frames='8' fps='24'/></A>")));
    EXPECT_EQ(a.width, -1.0f);  // the cell size needs the texture
    a.Restore();
    EXPECT_EQ(a.width, 64.0f);
    EXPECT_EQ(a.height, 64.0f);
    EXPECT_FLOAT_EQ(a.fps, 24.0f);
    a.SetFrame(5);  // second cell of the second row
    EXPECT_FLOAT_EQ(a.vertexArray[0].u, 0.25f);
    EXPECT_FLOAT_EQ(a.vertexArray[1].u, 0.5f);
    EXPECT_FLOAT_EQ(a.vertexArray[2].u, 0.5f);
    EXPECT_FLOAT_EQ(a.vertexArray[0].v, 0.5f);
    EXPECT_FLOAT_EQ(a.vertexArray[3].v, 1.0f);
    a.flip = true;  // mirrored: left and right exchanged
    a.SetFrame(5);
    EXPECT_FLOAT_EQ(a.vertexArray[0].u, 0.5f);
    EXPECT_FLOAT_EQ(a.vertexArray[1].u, 0.25f);
    // Indices wrap into the frames, negative ones too.
    for (auto [n, shown] : std::vector<std::pair<int, int>>{{8, 0}, {13, 5}, {-1, 7}, {-9, 7}}) {
        a.SetFrame(n);
        EXPECT_EQ(a.currentFrame, shown) << n;
    }
    EXPECT_EQ(RefCount("strip.png"), 1);
    a.Release();
    EXPECT_EQ(RefCount("strip.png"), 0);

    G_ANIMATION single;
    ASSERT_TRUE(single.Load(Parse("<A><FILE>strip.png</FILE><ANIMATION grid='1 1'/></A>")));
    single.Restore();
    EXPECT_EQ(single.width, 256.0f);
    single.Release();
}

TEST_F(Animations, LoadNeedsTheAnimationChildAndReadsFlagsByFirstLetter) {
    G_ANIMATION a;
    EXPECT_FALSE(a.Load(Parse("<A><FILE>strip.png</FILE></A>")));
    EXPECT_EQ(a.file, "strip.png");  // the sprite part was read
    ASSERT_TRUE(a.Load(Parse("<A><ANIMATION loop='no' flip='Yes' ping_pong='true' reverese='0'/></A>")));
    EXPECT_FALSE(a.loop);
    EXPECT_TRUE(a.flip);
    EXPECT_TRUE(a.ping_pong);
    EXPECT_FALSE(a.reverese);
    // Counts below 1 are 1; the defaults otherwise.
    G_ANIMATION b;
    ASSERT_TRUE(b.Load(Parse("<A><ANIMATION grid='0 -3' frames='-2'/></A>")));
    EXPECT_EQ(b.columns, 1);
    EXPECT_EQ(b.rows, 1);
    EXPECT_EQ(b.frameCount, 1);
    EXPECT_TRUE(b.loop);
    EXPECT_TRUE(b.reverese);
    EXPECT_FALSE(b.playing);
    EXPECT_EQ(b.mesh.state & (KEL::RS_WRAP_U | KEL::RS_WRAP_V), 0u);
}

TEST_F(Animations, TimingByAccumulatorAndDelay) {
    G_ANIMATION a;
    a.SetGrid(4, 1);
    a.SetFrameCount(4);
    a.fps = 10.0f;
    a.Start();
    KEL::g_FrameDelta = 0.05f;  // 0.5, 1.0, 1.5: every third call steps
    std::string steps;
    for (int i = 0; i < 6; ++i) steps += std::to_string(a.Update());
    EXPECT_EQ(steps, "001001");
    KEL::g_FrameDelta = 0.11f;  // every call, surplus dropped
    steps.clear();
    for (int i = 0; i < 3; ++i) steps += std::to_string(a.Update());
    EXPECT_EQ(steps, "111");
    KEL::g_FrameDelta = 0.0f;
    EXPECT_EQ(a.Update(), 0);

    a.Start();
    a.delay = 0.5f;
    KEL::g_FrameDelta = 0.2f;  // the third call ends the delay and steps at once
    steps.clear();
    for (int i = 0; i < 3; ++i) steps += std::to_string(a.Update());
    EXPECT_EQ(steps, "001");
    a.playing = false;
    EXPECT_EQ(a.Update(), 0);
}

TEST_F(Animations, EndRulesForEveryFlagCombination) {
    struct Case {
        bool loop, pingPong, reverese;
        const char* shown;  // frames shown by 12 updates of a four-frame animation
        bool playing;       // afterwards
    };
    const Case cases[] = {
        {true, true, true, "012321012321", true},
        {true, true, false, "321012321012", true},
        {true, false, true, "012301230123", true},
        {true, false, false, "301230123012", true},  // started on the last frame, runs on forwards
        {false, true, true, "0123210", false},
        {false, true, false, "3", false},
        {false, false, true, "0123", false},
        {false, false, false, "301230123012", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " ping_pong " << c.pingPong << " reverese "
                                          << c.reverese);
        G_ANIMATION a;
        a.SetGrid(4, 1);
        a.SetFrameCount(4);
        a.loop = c.loop;
        a.ping_pong = c.pingPong;
        a.reverese = c.reverese;
        a.Start();
        EXPECT_EQ(Play(a, 12), c.shown);
        EXPECT_EQ(a.playing, c.playing);
    }
    // Running backwards past frame 0 without ping_pong, the index wraps to the
    // last frame rather than going negative.
    for (bool loop : {true, false}) {
        G_ANIMATION a;
        a.SetGrid(4, 1);
        a.SetFrameCount(4);
        a.loop = loop;
        a.Start();
        a.direction = -1;
        EXPECT_EQ(Play(a, 6), "032103") << loop;
        EXPECT_TRUE(a.playing);
        EXPECT_GE(a.currentFrame, -1);
    }
}

TEST_F(Animations, CopiesKeepTheFrameButNotTheDelay) {
    G_ANIMATION a;
    ASSERT_TRUE(a.Load(Parse("<A><FILE>strip.png</FILE><ANIMATION grid='4 2' frames='8'/></A>")));
    a.Restore();
    a.Start();
    a.SetFrame(6);
    a.delay = 2.0f;
    G_ANIMATION copy(a);
    EXPECT_EQ(copy.currentFrame, 6);
    EXPECT_EQ(ShownFrame(copy), 6);
    EXPECT_EQ(copy.width, 64.0f);
    EXPECT_EQ(copy.delay, 0.0f);
    EXPECT_TRUE(copy.playing);
    EXPECT_EQ(RefCount("strip.png"), 2);
    G_ANIMATION assigned;
    assigned.delay = 0.75f;
    assigned = a;
    EXPECT_EQ(assigned.delay, 0.75f);  // keeps its own
    EXPECT_EQ(ShownFrame(assigned), 6);
    EXPECT_EQ(assigned.width, 64.0f);
    EXPECT_EQ(RefCount("strip.png"), 3);
    a.Release();
    copy.Release();
    assigned.Release();
    EXPECT_EQ(RefCount("strip.png"), 0);
}

}  // namespace
