// The cells' own sprites and animations: taken from the board when the level
// screen shows, carried by the cell, started by the reveal, drawn in their
// passes, and their textures dropped when the screen hides.
#include <gtest/gtest.h>

#include "engine/media/KCFont.h"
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
        ASSERT_NO_FATAL_FAILURE(LoadLevel({"#.", ".."}));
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
    // The level of that picture, its cells drawn with the pictures above.
    void LoadLevel(const std::vector<std::string>& picture) {
        std::string level = LevelXml(picture);
        level.replace(level.find("y.png"), 5, "yes.png");
        level.replace(level.find("n.png"), 5, "no.png");
        ASSERT_TRUE(doc.load_string(level.c_str()));
        ASSERT_TRUE(board.Load(doc.document_element().child("settings")));
        ASSERT_TRUE(process.Load(doc.document_element().child("gElements")));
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

// Reveals staggered by the board's open delay start on different updates,
// yet change frame together: the updates on which any of them steps are the
// animation's own steps (10 fps at 60 updates a second: every seventh), not
// one for each reveal's phase.
TEST_F(VisualsTest, StaggeredRevealsChangeFrameOnTheSameUpdates) {
    process.Clear();
    ASSERT_NO_FATAL_FAILURE(LoadLevel({"####", "...."}));
    board.settings.SetFloat("open_delay", 0.04f);
    process.Show();
    process.OnLevelStarted();
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {3, 0}, false));
    ASSERT_TRUE(process.ApplySelection(GEElement::FILLED, false));
    KEL::g_FrameDelta = 1.0f / 60.0f;
    std::vector<int> frames(4, 0);
    std::vector<int> steps;  // the updates on which some reveal changed frame
    for (int update = 0; update < 60; ++update) {
        process.Update();
        bool stepped = false;
        for (int c = 0; c < 4; ++c) {
            const gcElement* cell = process.GetCell(c, 0);
            if (cell->opened && cell->square.currentFrame != frames[static_cast<std::size_t>(c)]) stepped = true;
            frames[static_cast<std::size_t>(c)] = cell->square.currentFrame;
        }
        if (stepped) steps.push_back(update);
    }
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(process.GetCell(c, 0)->opened) << c;
    ASSERT_GE(steps.size(), 2u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i] - steps[i - 1], 7) << "steps on updates " << ::testing::PrintToString(steps);
    }
    process.Hide();
}

// Over a selection of two or more cells each cell shows its place in the
// drag, centred on the cell, in the selected-count font's colour.
TEST_F(VisualsTest, SelectionOfSeveralCellsIsNumbered) {
    pugi::xml_document description;
    ASSERT_TRUE(description.load_string(R"(<font><common lineHeight="10" base="8" scaleW="32" scaleH="32"/><chars>
        <char id="49" x="0" y="0" width="6" height="10" xadvance="6"/>
        <char id="50" x="6" y="0" width="8" height="10" xadvance="8"/></chars></font>)"));
    KCFont font;
    KS_TEXTURE* texture = renderer.CreateTexture(32, 32);
    ASSERT_TRUE(font.Load(&description, texture, 16));
    board.selectedFont.font = &font;
    board.selectedFont.colour = 0xFF112233u;
    board.selectedFont.hotSpot = 4;
    process.Show();
    process.OnLevelStarted();

    auto fontQuads = [&] {
        std::vector<KS_VERTEX> corners;
        for (const KEL::KS_RECORDED_DRAW& draw : dev->draws) {
            if (draw.texture != texture->texture) continue;
            for (std::size_t i = 0; i + 3 < draw.vertices.size(); i += 4) corners.push_back(draw.vertices[i + 2]);
        }
        return corners;
    };
    auto drawFrame = [&] {
        EXPECT_EQ(renderer.BeginFrame(), 1);
        dev->draws.clear();
        process.Draw();
        renderer.EndFrame();
    };
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {0, 1}, false));
    drawFrame();
    EXPECT_TRUE(fontQuads().empty());  // one cell: no number

    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {1, 1}, false));
    drawFrame();
    const std::vector<KS_VERTEX> corners = fontQuads();
    ASSERT_EQ(corners.size(), 2u);
    // "1" is 6 wide and "2" 8 wide, both 10 high, centred on their cells:
    // the bottom-right corner sits half a glyph right of and below the centre.
    const gcElement* first = process.GetCell(0, 1);
    const gcElement* second = process.GetCell(1, 1);
    EXPECT_FLOAT_EQ(corners[0].x, first->transform.position.x + 3.0f);
    EXPECT_FLOAT_EQ(corners[0].y, first->transform.position.y + 5.0f);
    EXPECT_FLOAT_EQ(corners[1].x, second->transform.position.x + 4.0f);
    EXPECT_EQ(corners[0].color, 0xFF112233u);
    process.CancelSelection(true);
    process.Hide();
    board.selectedFont.font = nullptr;
    renderer.ReleaseTexture(texture);
}
