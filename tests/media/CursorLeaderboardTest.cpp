// The cursor and the leaderboard map from their XML resources.
#include "engine/media/KCCursor.h"
#include "engine/media/KCLeaderboardMap.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "tests/media/MediaFixture.h"

namespace {

using KELTest::MediaFixture;
using CursorAndLeaderboards = MediaFixture;

// One cursor goes through all the steps, so their order matters: two failed loads leave it without
// a sprite, the first good load creates the sprite, and later loads give that same object another
// file. The reference counts show after each step which textures are still held.
TEST_F(CursorAndLeaderboards, CursorLoadsItsSpriteOnceAndSwitchesTextures) {
    WritePng("arrow.png", 32, 32);
    WritePng("hand.png", 24, 28);
    folder.Write("arrow.xml", "<cursor><file>arrow.png</file></cursor>");
    folder.Write("hand.xml", "<cursor><file>hand.png</file></cursor>");
    folder.Write("nofile.xml", "<cursor/>");
    // The element is left open, so the file exists but does not parse. Load has to return false
    // for it just as for a name that is not there.
    folder.Write("broken.xml", "<cursor><file>");
    Mount();

    KCCursor c;
    EXPECT_TRUE(c.enabled);
    EXPECT_FALSE(c.Load("missing.xml"));
    EXPECT_FALSE(c.Load("broken.xml"));
    EXPECT_EQ(c.sprite, nullptr);

    ASSERT_TRUE(c.Load("arrow.xml"));
    ASSERT_NE(c.sprite, nullptr);
    EXPECT_EQ(c.sprite->file, "arrow.png");
    EXPECT_EQ(RefCount("arrow.png"), 0);  // the texture comes with Restore
    EXPECT_EQ(RefCount("arrow.xml"), 0);  // the document was released
    c.sprite->Restore();
    EXPECT_EQ(c.sprite->hotSpot, 0);
    EXPECT_FLOAT_EQ(c.sprite->mesh.transform->pivot.x, 0.0f);  // the tip is the top-left corner

    // Keeping the pointer shows that the second load changes the sprite in place. It has been
    // restored by now, so no further Restore is needed for hand.png to reach a count of 1.
    KEL::G_SPRITE* first = c.sprite.get();
    ASSERT_TRUE(c.Load("hand.xml"));
    EXPECT_EQ(c.sprite.get(), first);
    EXPECT_EQ(RefCount("arrow.png"), 0);
    EXPECT_EQ(RefCount("hand.png"), 1);  // switched at once
    EXPECT_EQ(c.sprite->file, "hand.png");

    ASSERT_TRUE(c.Load("nofile.xml"));  // an empty name never acquires a texture
    EXPECT_EQ(c.sprite->file, "");
    EXPECT_EQ(RefCount("hand.png"), 0);
    c.sprite->Restore();
    EXPECT_FALSE(c.sprite->HasTexture());
}

// Four boards leave three entries: the repeated easy is dropped, hard is stored with an empty
// identifier, and the nameless board is stored under the empty name. GetId gives an empty string
// for hard and for an unknown name alike, so the size check is what shows that hard was stored.
TEST_F(CursorAndLeaderboards, LeaderboardMapKeepsTheFirstIdentifier) {
    folder.Write("boards.xml",
                 "<leaderboards><board name='easy' leaderboard_id='com.easy'/><!-- note -->"
                 "<board name='easy' leaderboard_id='com.other'/><board name='hard'/>"
                 "<board leaderboard_id='orphan'/></leaderboards>");
    Mount();
    KCLeaderboardMap m;
    EXPECT_TRUE(m.Load("boards.xml"));
    EXPECT_EQ(m.GetId("easy"), "com.easy");
    EXPECT_EQ(m.GetId("hard"), "");
    EXPECT_EQ(m.GetId(""), "orphan");
    EXPECT_EQ(m.GetId("unknown"), "");
    EXPECT_EQ(m.ids.size(), 3u);
    EXPECT_EQ(RefCount("boards.xml"), 0);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A missing cursor file only makes Load return false, but a missing leaderboard file ends the
    // process, so the call has to run in a death test's child process.
    EXPECT_EXIT(m.Load("nothing.xml"), ::testing::ExitedWithCode(255), "nothing.xml");
}

}  // namespace
