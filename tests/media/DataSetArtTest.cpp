// The data set's art descriptions load in the forms the engine reads, with
// the sizes the board and the widgets are laid out for.
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE9.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "tests/media/MediaFixture.h"

namespace {

using KEL::G_ANIMATION;
using KEL::G_SPRITE;
using KEL::G_SPRITE9;
using KELTest::MediaFixture;
using DataSetArt = MediaFixture;

TEST_F(DataSetArt, CellRevealAnimationsPlayEightFramesOnceCentredOnTheCell) {
    MountDataSet("gameplay");
    pugi::xml_document* doc = manager.AcquireXml("data/share/gameplay cell_animations.xml");
    ASSERT_NE(doc, nullptr);
    int count = 0;
    for (pugi::xml_node node : doc->document_element().children("animation")) {
        SCOPED_TRACE(node.attribute("name").as_string());
        G_ANIMATION a;
        ASSERT_TRUE(a.Load(node));
        a.Restore();
        ASSERT_TRUE(a.HasTexture());
        // Frames of 64, drawn at each level's cell size.
        EXPECT_EQ(a.width, 64.0f);
        EXPECT_EQ(a.height, 64.0f);
        EXPECT_FLOAT_EQ(a.mesh.transform->pivot.x, 32.0f);
        EXPECT_EQ(a.frameCount, 8);
        a.Start();
        KEL::g_FrameDelta = 1.0f / 20.0f;  // 24 fps: a step every frame
        int steps = 0;
        for (int i = 0; i < 30 && a.playing; ++i) steps += a.Update();
        EXPECT_EQ(steps, 8);
        EXPECT_FALSE(a.playing);
        // The last frame (bottom-right cell) stays on screen.
        EXPECT_FLOAT_EQ(a.vertexArray[0].u, 0.75f);
        EXPECT_FLOAT_EQ(a.vertexArray[0].v, 0.5f);
        EXPECT_FLOAT_EQ(a.vertexArray[2].u, 1.0f);
        EXPECT_FLOAT_EQ(a.vertexArray[2].v, 1.0f);
        a.Release();
        ++count;
    }
    EXPECT_EQ(count, 2);
    KEL::g_FrameDelta = 0.0f;
    manager.ReleaseXml(doc);
}

TEST_F(DataSetArt, BoardSpritesAndThePanelTakeTheirTextures) {
    MountDataSet("gameplay");
    MountDataSet("gui");
    pugi::xml_document* board = manager.AcquireXml("data/share/gameplay board_sprites.xml");
    ASSERT_NE(board, nullptr);
    struct Expect {
        const char* name;
        float size, pivot;
    };
    // The selection markers are drawn at 64 and shown at each level's cell
    // size (the level file gives it).
    for (const Expect& e : {Expect{"block", 124, 0}, Expect{"selection_yes", 64, 32}, Expect{"selection_no", 64, 32}}) {
        SCOPED_TRACE(e.name);
        G_SPRITE s(board->document_element().child(e.name));
        s.Restore();
        ASSERT_TRUE(s.HasTexture());
        EXPECT_EQ(s.width, e.size);
        EXPECT_EQ(s.height, e.size);
        EXPECT_FLOAT_EQ(s.mesh.transform->pivot.y, e.pivot);
        s.Release();
    }
    manager.ReleaseXml(board);
    // A block tile for every cell size the levels use: five cells and the
    // 2-pixel gap on each side.
    for (int cell : {24, 28, 32, 36, 40, 48, 56, 64}) {
        G_SPRITE tile;
        tile.SetFile("data/share/gameplay block_" + std::to_string(cell) + ".png");
        tile.Restore();
        ASSERT_TRUE(tile.HasTexture()) << cell;
        EXPECT_EQ(tile.width, 5.0f * cell + 4.0f) << cell;
        EXPECT_EQ(tile.height, 5.0f * cell + 4.0f) << cell;
        tile.Release();
    }

    pugi::xml_document* panel = manager.AcquireXml("data/share/gui panel.xml");
    ASSERT_NE(panel, nullptr);
    G_SPRITE9 frame;
    ASSERT_TRUE(frame.Load(panel->document_element()));
    manager.ReleaseXml(panel);
    frame.SetSize(300, 200);
    frame.Restore();
    for (const G_SPRITE& p : frame.pieces) EXPECT_TRUE(p.HasTexture()) << p.file;
    EXPECT_EQ(frame.computedWidth, 48.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::MID].width, 252.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::MID].height, 152.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::UP].height, 24.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::LT].width, 24.0f);
    frame.Release();
}

}  // namespace
