// The cells' own sprites and animations: taken from the board when the level
// screen shows, carried by the cell, started by the reveal, drawn in their
// passes, and their textures dropped when the screen hides.
#include <gtest/gtest.h>

#include "tests/gameplay/PuzzleFixture.h"
#include "tests/media/MediaFixture.h"

using namespace PuzzleTest;

namespace {

KS_DEVICE_TEXTURE DeviceTexture(const KEL::G_SPRITE& sprite) {
    return sprite.mesh.texture != nullptr ? sprite.mesh.texture->texture : 0;
}

}  // namespace

class VisualsTest : public KELTest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        WritePng("square.png", 32, 16, 0xff0000ffu);
        WritePng("cross.png", 32, 16, 0x0000ffffu);
        WritePng("yes.png", 20, 20, 0x00ff00ffu);
        WritePng("no.png", 20, 20, 0xffff00ffu);
        Mount();
        for (const char* name : {"square", "cross"}) {
            const std::string xml = std::string("<A TEXTURE='") + name +
                                    ".png'><ANIMATION grid='2 1' frames='2' fps='10' loop='false'/></A>";
            ASSERT_TRUE(doc.load_string(xml.c_str()));
            ASSERT_TRUE(board.animations[name].Load(doc.first_child()));
            board.animations[name].Restore();
        }
        std::string level = LevelXml({"#.", ".."});
        level.replace(level.find("y.png"), 5, "yes.png");
        level.replace(level.find("n.png"), 5, "no.png");
        ASSERT_TRUE(doc.load_string(level.c_str()));
        ASSERT_TRUE(board.Load(doc.document_element().child("settings")));
        ASSERT_TRUE(process.Load(doc.document_element().child("gElements")));
        board.fillSelection.Restore();
        board.crossSelection.Restore();
    }
    void TearDown() override {
        process.Clear();
        board.animations.clear();
        board.fillSelection.Release();
        board.crossSelection.Release();
        KEL::g_FrameDelta = 0.0f;
        MediaFixture::TearDown();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) process.Update();
    }

    pugi::xml_document doc;
    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    gcProcess process{dispatcher, &board};
};

TEST_F(VisualsTest, CellsCarryTheBoardsVisualsWhileShown) {
    process.Show();
    // The board's reference and one per cell.
    EXPECT_EQ(RefCount("square.png"), 5);
    EXPECT_EQ(RefCount("yes.png"), 5);
    gcElement* cell = process.GetCell(1, 1);
    const KEL::G_SPRITE* visuals[] = {&cell->square, &cell->cross, &cell->fillSelection, &cell->crossSelection};
    for (const KEL::G_SPRITE* visual : visuals) {
        ASSERT_NE(visual->mesh.transform, nullptr);
        EXPECT_EQ(visual->mesh.transform->parent, &cell->transform);
        EXPECT_FLOAT_EQ(visual->mesh.transform->GetWorld().position.x, cell->transform.position.x);
    }
    process.Hide();
    EXPECT_EQ(RefCount("square.png"), 1);
    EXPECT_EQ(RefCount("no.png"), 1);
}

TEST_F(VisualsTest, RevealStartsTheAnimationAndDrawingFollowsThePasses) {
    process.Show();
    process.OnLevelStarted();
    // (0,0) filled with the fill tool, (1,0) empty with the fill tool (wrong):
    // the cell's own type picks the animation.
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {1, 0}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process.ApplySelection(GEElement::FILLED, false));
    Frames(2);
    gcElement* filled = process.GetCell(0, 0);
    gcElement* empty = process.GetCell(1, 0);
    EXPECT_TRUE(filled->square.playing);
    EXPECT_FALSE(filled->cross.playing);
    EXPECT_TRUE(empty->cross.playing);
    EXPECT_FALSE(empty->square.playing);
    // The process update advances them (two frames at 10 fps, no loop).
    KEL::g_FrameDelta = 0.1f;
    Frames(3);
    EXPECT_EQ(filled->square.currentFrame, 1);

    // A cross-tool drag over the bottom row, and an effect on (1,1).
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::EMPTY, {0, 1}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::EMPTY, {1, 1}, false));
    process.GetCell(1, 1)->PlayEffect(board.animations["square"]);
    ASSERT_EQ(renderer.BeginFrame(), 1);
    dev->draws.clear();
    process.Draw();
    renderer.EndFrame();
    std::vector<KS_DEVICE_TEXTURE> drawn;
    for (const KEL::KS_RECORDED_DRAW& draw : dev->draws) drawn.push_back(draw.texture);
    const std::vector<KS_DEVICE_TEXTURE> expected = {
        DeviceTexture(filled->square), DeviceTexture(empty->cross), DeviceTexture(board.animations["square"]),
        DeviceTexture(board.crossSelection)};
    // The two selection marks share one batch: two quads.
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(dev->draws.back().primitiveCount, 4);
    EXPECT_NE(expected[0], expected[1]);
    EXPECT_NE(expected[1], expected[3]);

    // An undone cell is not drawn any more.
    process.CancelSelection(true);
    ASSERT_TRUE(process.Undo());
    ASSERT_EQ(renderer.BeginFrame(), 1);
    dev->draws.clear();
    process.Draw();
    renderer.EndFrame();
    EXPECT_EQ(dev->draws.size(), 1u);  // the effect only
    process.Hide();
}
