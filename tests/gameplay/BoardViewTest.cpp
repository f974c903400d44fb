// The board around the cells: block tiles, the frame's size, the ear strips'
// separators, the "ambient" document's required parts, the highlight bands,
// the mistakes panel and the money counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "game/gameplay/gcCommand_Open.h"
#include "tests/gameplay/BoardFixture.h"

using namespace PuzzleTest;

namespace {

std::vector<float> Xs(const std::vector<KS_VECTOR2>& points) {
    std::vector<float> xs;
    for (const KS_VECTOR2& p : points) xs.push_back(p.x);
    return xs;
}

std::vector<std::string> Picture(int columns, int rows) {
    std::vector<std::string> picture(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
    picture[0][0] = '#';
    return picture;
}

}  // namespace

class BoardViewTest : public BoardFixture {};

// A 10 x 10 grid in blocks of 5, cells of 40, shift -4: the board is 412
// wide; block separators stand in the middle of every gap, sticks on the
// cell lines. Without blocks only the first line gets a block separator.
TEST_F(BoardViewTest, EarSeparatorsStandOnCellLinesAndInTheGaps) {
    struct Case {
        const char* block;
        std::vector<float> blockXs;
        std::vector<float> stickXs;
    };
    const Case cases[] = {
        {"5 5", {2, 206, 410}, {44, 84, 124, 164, 248, 288, 328, 368}},
        {"0 0", {0}, {40, 80, 120, 160, 200, 240, 280, 320, 360, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Layout layout;
        layout.cell = "40 40";
        layout.block = c.block;
        layout.shift = c.block == std::string("5 5") ? "-4 -4" : "0 0";
        layout.position = "606 406";  // the board's corner at (400, 200) with blocks
        ASSERT_TRUE(LoadLevel(Picture(10, 10), layout));
        Show();
        const float left = board.cornerX;
        const auto draws = DrawFrame([&] { view->upEar.Draw(); });
        std::vector<float> blocks = Xs(QuadCentres(draws, "stickb.png"));
        std::vector<float> sticks = Xs(QuadCentres(draws, "stick.png"));
        for (float& x : blocks) x -= left;
        for (float& x : sticks) x -= left;
        EXPECT_EQ(blocks, c.blockXs);
        EXPECT_EQ(sticks, c.stickXs);
        // The sticks stand on the board's top edge and run across the strip
        // (50 deep).
        for (const KS_VECTOR2& p : QuadCentres(draws, "stick.png")) EXPECT_FLOAT_EQ(p.y, board.cornerY - 25.0f);
        // The left ear is the same strip turned about the bottom-left corner:
        // its first block separator stands as far above the bottom, left of it.
        const auto leftDraws = DrawFrame([&] { view->leftEar.Draw(); });
        const std::vector<KS_VECTOR2> leftBlocks = QuadCentres(leftDraws, "stickb.png");
        ASSERT_FALSE(leftBlocks.empty());
        EXPECT_NEAR(leftBlocks[0].y, board.cornerY + board.boardHeight - c.blockXs[0], 1e-3);
        EXPECT_NEAR(leftBlocks[0].x, board.cornerX - 30.0f, 1e-3);
        view->Release();
        process->Hide();
    }
}

// A level that lays its clues out for its cell size: strips as deep as it
// says (separators across them), its clue font, the nearest number "first"
// from the board and the others "step" apart, the crossing stroke a step
// wide, and the cells' pictures drawn at the cell size.
TEST_F(BoardViewTest, TheLevelsClueLayoutSizesStripsNumbersAndCellPictures) {
    Layout layout;
    layout.cell = "40 40";
    layout.shift = "-2 -2";
    layout.clues = R"(<clues font="digits" first="27" step="33" rows="90" columns="70"/>)";
    std::vector<std::string> picture = Picture(10, 10);
    picture[0] = "##.#.#..##";
    ASSERT_TRUE(LoadLevel(picture, layout));
    Show();
    EXPECT_FLOAT_EQ(view->upEar.background.height, 70.0f);
    EXPECT_FLOAT_EQ(view->leftEar.background.height, 90.0f);
    EXPECT_FLOAT_EQ(view->upEar.stick.height, 70.0f);
    EXPECT_FLOAT_EQ(view->leftEar.stickBlock.height, 90.0f);

    const gcNumbersPanel& rows = process->RowPanel();
    EXPECT_EQ(rows.fontName, "digits");
    EXPECT_EQ(rows.interval, 33);
    EXPECT_FLOAT_EQ(rows.crossing.width, 33.0f);
    // Row 0 holds runs 2 1 1 2: the last 27 left of the board, centred on
    // the row; the first three steps further.
    const float rowY = process->GetCell(0, 0)->transform.position.y;
    EXPECT_FLOAT_EQ(rows.RunPosition(0, 3).x, std::trunc(board.cornerX - 27.0f));
    EXPECT_FLOAT_EQ(rows.RunPosition(0, 0).x, std::trunc(board.cornerX - 27.0f) - 3 * 33.0f);
    EXPECT_NEAR(rows.RunPosition(0, 0).y, rowY, 1.0f);
    const gcNumbersPanel& columns = process->ColumnPanel();
    EXPECT_EQ(columns.interval, 33);
    EXPECT_FLOAT_EQ(columns.RunPosition(0, 0).y, std::trunc(board.cornerY - 27.0f));
    EXPECT_NEAR(columns.RunPosition(0, 0).x, process->GetCell(0, 0)->transform.position.x, 1.0f);

    const gcElement* cell = process->GetCell(0, 0);
    EXPECT_FLOAT_EQ(cell->square.width, 40.0f);
    EXPECT_FLOAT_EQ(cell->cross.height, 40.0f);
    view->Release();
    process->Hide();
}

// 400 x 300 with 32 x 32 corners: the frame is asked for 432 x 332 and its
// middle is 368 x 268; the frame is centred on the board.
TEST_F(BoardViewTest, FrameIsTheBoardPlusHalfItsCornerAllowance) {
    Layout layout;
    layout.cell = "40 30";
    layout.block = "0 0";
    layout.shift = "0 0";
    // Without blocks the board size is 0: give the view a board by hand.
    ASSERT_TRUE(LoadLevel(Picture(10, 10), layout));
    board.boardWidth = 400;
    board.boardHeight = 300;
    Show();
    EXPECT_EQ(view->border.frame.computedWidth, 64.0f);
    EXPECT_EQ(view->border.frame.requestedWidth, 432.0f);
    EXPECT_EQ(view->border.frame.requestedHeight, 332.0f);
    EXPECT_EQ(view->border.frame.pieces[KEL::G_SPRITE9::UP].width, 368.0f);
    EXPECT_EQ(view->border.frame.pieces[KEL::G_SPRITE9::LT].height, 268.0f);
    view->Release();
}

// One block tile per block, a block's pitch apart, from the board's corner;
// the last column and row of blocks are not full and their tiles are cut at
// the board's edges.
TEST_F(BoardViewTest, OneBlockTilePerBlock) {
    Layout layout;
    layout.block = "5 5";
    layout.shift = "-4 -4";
    ASSERT_TRUE(LoadLevel(Picture(12, 7), layout));  // 3 x 2 blocks, a board of 256 x 152
    Show();
    const auto draws = DrawFrame([&] { view->border.DrawBlocks(); });
    const std::vector<KS_VECTOR2> tiles = QuadCentres(draws, "block.png");
    ASSERT_EQ(tiles.size(), 6u);
    // Tiles of 104 drawn from their corner, 104 - 4 apart.
    EXPECT_FLOAT_EQ(tiles[0].x, board.cornerX + 52.0f);
    EXPECT_FLOAT_EQ(tiles[0].y, board.cornerY + 52.0f);
    EXPECT_FLOAT_EQ(tiles[1].y, board.cornerY + 100.0f + 26.0f);  // 52 high
    EXPECT_FLOAT_EQ(tiles[2].x, board.cornerX + 152.0f);
    EXPECT_FLOAT_EQ(tiles[5].x, board.cornerX + 200.0f + 28.0f);  // 56 wide
    // The level's block sprite is left as it was.
    EXPECT_EQ(view->border.block.mesh.transform->parent, nullptr);
    view->Release();
}

// Tiles of every board size the packs use cover exactly the board: each one
// within it, the last one of a row or column ending on its edge, a cut tile
// showing its picture's left or top part. The fixture's tile is a block of
// 5 x 5 cells of 20 and the 2-pixel gap around it (104), like the data set's.
TEST_F(BoardViewTest, BlockTilesCoverExactlyTheBoardAtEverySize) {
    struct Case {
        int columns, rows;
        std::vector<float> widths;   // tile widths, block column by column
        std::vector<float> heights;  // tile heights, block row by block row
    };
    const Case cases[] = {
        {5, 5, {104}, {104}},
        {7, 7, {104, 44}, {104, 44}},
        {10, 10, {104, 104}, {104, 104}},
        {12, 12, {104, 104, 44}, {104, 104, 44}},
        {15, 15, {104, 104, 104}, {104, 104, 104}},
        {20, 20, {104, 104, 104, 104}, {104, 104, 104, 104}},
        {13, 8, {104, 104, 64}, {104, 64}},
        {11, 16, {104, 104, 24}, {104, 104, 104, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        ASSERT_TRUE(LoadLevel(Picture(c.columns, c.rows)));
        Show();
        const float left = board.cornerX;
        const float top = board.cornerY;
        const float right = left + static_cast<float>(board.boardWidth);
        const float bottom = top + static_cast<float>(board.boardHeight);
        ASSERT_EQ(board.blockColumns, static_cast<int>(c.widths.size()));
        ASSERT_EQ(board.blockRows, static_cast<int>(c.heights.size()));
        for (int i = 0; i < board.blockColumns; ++i) {
            for (int j = 0; j < board.blockRows; ++j) {
                const gcBoardBorder::Tile tile = view->border.BlockTile(i, j);
                EXPECT_FLOAT_EQ(tile.x, left + 102.0f * static_cast<float>(i));
                EXPECT_FLOAT_EQ(tile.y, top + 102.0f * static_cast<float>(j));
                EXPECT_FLOAT_EQ(tile.width, c.widths[static_cast<std::size_t>(i)]);
                EXPECT_FLOAT_EQ(tile.height, c.heights[static_cast<std::size_t>(j)]);
            }
        }
        // The drawn quads: inside the board, reaching its right and bottom
        // edges, the texture cut with the quad.
        KCResource* resource = manager.Find("block.png");
        ASSERT_NE(resource, nullptr);
        const auto* texture = static_cast<const KS_TEXTURE*>(resource->data);
        const auto draws = DrawFrame([&] { view->border.DrawBlocks(); });
        int quads = 0;
        float reachedRight = left;
        float reachedBottom = top;
        for (const KEL::KS_RECORDED_DRAW& d : draws) {
            if (d.texture != texture->texture) continue;
            for (std::size_t v = 0; v + 3 < d.vertices.size(); v += 4, ++quads) {
                const KS_VERTEX& a = d.vertices[v];
                const KS_VERTEX& b = d.vertices[v + 2];
                EXPECT_GE(a.x, left);
                EXPECT_GE(a.y, top);
                EXPECT_LE(b.x, right);
                EXPECT_LE(b.y, bottom);
                EXPECT_FLOAT_EQ(b.u - a.u, (b.x - a.x) / 104.0f);
                EXPECT_FLOAT_EQ(b.v - a.v, (b.y - a.y) / 104.0f);
                reachedRight = std::max(reachedRight, b.x);
                reachedBottom = std::max(reachedBottom, b.y);
            }
        }
        EXPECT_EQ(quads, board.blockColumns * board.blockRows);
        EXPECT_FLOAT_EQ(reachedRight, right);
        EXPECT_FLOAT_EQ(reachedBottom, bottom);
        // The last cell and the closing gap end on the board's edges.
        const gcElement* last = process->GetCell(c.columns - 1, c.rows - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->rect.left + 20.0f + 2.0f, right);
        EXPECT_FLOAT_EQ(last->rect.top + 20.0f + 2.0f, bottom);
        // The tile sprite keeps its full size and picture for the next frame.
        EXPECT_EQ(view->border.block.width, 104.0f);
        EXPECT_FLOAT_EQ(view->border.block.vertexArray[2].u, 1.0f);
        view->Release();
        process->Hide();
    }
}

// A board whose last block is not full: both strips end with a block
// separator in the closing gap, and the row strip, which runs from the
// bottom up, still puts its block separators where the row blocks meet.
TEST_F(BoardViewTest, EarsOfABoardWithAPartialLastBlock) {
    ASSERT_TRUE(LoadLevel(Picture(7, 12)));  // 146 x 248
    Show();
    const std::vector<float> columnBlocks{1, 103, 145};
    const std::vector<float> rowBlocks{1, 103, 205, 247};
    std::vector<float> up = Xs(QuadCentres(DrawFrame([&] { view->upEar.Draw(); }), "stickb.png"));
    for (float& x : up) x -= board.cornerX;
    EXPECT_EQ(up, columnBlocks);
    std::vector<float> left;
    for (const KS_VECTOR2& p : QuadCentres(DrawFrame([&] { view->leftEar.Draw(); }), "stickb.png")) {
        left.push_back(std::round((p.y - board.cornerY) * 1000.0f) / 1000.0f);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, rowBlocks);
    view->Release();
    process->Hide();
}

// Each required part of "ambient" missing fails the board view (and with it
// the level); a missing frame is no error.
TEST_F(BoardViewTest, EveryRequiredPartOfTheAmbientDocument) {
    struct Case {
        const char* element;    // path below the root
        const char* attribute;  // removed from it; null: the element goes
        bool loads;
    };
    const Case cases[] = {
        {"border", nullptr, true},
        {"left_ear", nullptr, false},
        {"up_ear", nullptr, false},
        {"highlight", nullptr, false},
        {"highlight", "vertical", false},
        {"highlight", "horisontal", false},
        {"highlight", "shift", false},
        {"error_panel", nullptr, false},
        {"error_panel", "pos", false},
        {"error_panel", "grid", false},
        {"error_panel", "interval", false},
        {"error_panel", "ping", false},
        {"error_panel/sprite", nullptr, false},
        {"error_panel/sprite_lock", nullptr, false},
        {"sunime", nullptr, false},
        {"sunime", "fntName", false},
        {"sunime", "pos", false},
    };
    int n = 0;
    auto loadWith = [&](const std::string& xml) {
        const std::string name = "ambient_" + std::to_string(++n) + ".xml";
        folder.Write(name, xml);
        manager.LoadMainRepository();
        documents.SetString("ambient", name);
        return LoadLevel(Picture(5, 5));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + (c.attribute != nullptr ? c.attribute : ""));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(AmbientXml().c_str()));
        pugi::xml_node node = doc.document_element().first_element_by_path(c.element);
        ASSERT_TRUE(node);
        if (c.attribute != nullptr) {
            ASSERT_TRUE(node.remove_attribute(c.attribute));
        } else {
            node.parent().remove_child(node);
        }
        std::ostringstream out;
        doc.save(out);
        EXPECT_EQ(loadWith(out.str()), c.loads);
    }
    std::string unknownFont = AmbientXml();
    unknownFont.replace(unknownFont.find("fntName=\"digits\""), 16, "fntName=\"nosuch\"");
    EXPECT_FALSE(loadWith(unknownFont));
    EXPECT_TRUE(loadWith(AmbientXml()));
}

// The bands follow the moving end of a drag and hide when it is cancelled
// or the pointer leaves the board, until the next extension.
TEST_F(BoardViewTest, HighlightBandsFollowTheDragAndHide) {
    ASSERT_TRUE(LoadLevel(Picture(8, 8)));
    Show();
    gcHighlightLines& lines = view->highlight;
    EXPECT_FALSE(lines.visible);
    EXPECT_EQ(lines.horizontal.width, static_cast<float>(board.boardWidth));
    EXPECT_EQ(lines.horizontal.height, 20.0f);
    EXPECT_EQ(lines.vertical.height, static_cast<float>(board.boardHeight));
    // The band textures are 4 wide (20 high) and 20 wide (4 high).
    EXPECT_FLOAT_EQ(lines.horizontal.vertexArray[2].u, std::trunc(static_cast<float>(board.boardWidth)) / 4.0f);

    ASSERT_TRUE(process->BeginSelectionAt(GEElement::FILLED, {1, 1}, false));
    ASSERT_TRUE(process->ExtendSelection(GEElement::FILLED, {6, 2}, false));
    EXPECT_TRUE(lines.visible);
    const gcElement* end = process->GetCell(6, 1);
    const auto draws = DrawFrame([&] { lines.Draw(); });
    const std::vector<KS_VECTOR2> h = QuadCentres(draws, "band_h.png");
    const std::vector<KS_VECTOR2> v = QuadCentres(draws, "band_v.png");
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(v.size(), 1u);
    // Along the row from the board's left edge, down the column from its top.
    EXPECT_FLOAT_EQ(h[0].y, end->transform.position.y);
    EXPECT_FLOAT_EQ(h[0].x, board.cornerX + board.boardWidth * 0.5f);
    EXPECT_FLOAT_EQ(v[0].x, end->transform.position.x);
    EXPECT_FLOAT_EQ(v[0].y, board.cornerY + board.boardHeight * 0.5f);

    ASSERT_TRUE(process->CancelSelection(false));
    EXPECT_FALSE(lines.visible);
    EXPECT_TRUE(DrawFrame([&] { lines.Draw(); }).empty());
    // Beginning a drag is no extension: still hidden.
    ASSERT_TRUE(process->BeginSelectionAt(GEElement::FILLED, {2, 2}, false));
    EXPECT_FALSE(lines.visible);
    ASSERT_TRUE(process->ExtendSelection(GEElement::FILLED, {2, 3}, false));
    EXPECT_TRUE(lines.visible);
    dispatcher.Post(EV_POINTER_OFF_BOARD);
    EXPECT_FALSE(lines.visible);
    view->Release();
}

class ErrorPanelTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        ASSERT_TRUE(LoadLevel({"......", "......"}));
        Show();
        view->errors.allowance = 6;
    }
    void TearDown() override {
        view->Release();
        BoardViewTest::TearDown();
    }
    // Opens cells of row 0 with the fill tool: every one is wrong.
    void WrongDrag(int first, int last) {
        ASSERT_TRUE(process->BeginSelectionAt(GEElement::FILLED, {first, 0}, false));
        if (last != first) ASSERT_TRUE(process->ExtendSelection(GEElement::FILLED, {last, 0}, false));
        ASSERT_TRUE(process->ApplySelection(GEElement::FILLED, false));
        KEL::g_FrameDelta = 0.0f;
        process->Update();
        process->Update();
    }
    // Runs the panel at 0.05 s a frame and notes the time each marker came.
    std::vector<float> MarkerTimes(float seconds) {
        std::vector<float> times;
        KEL::g_FrameDelta = 0.05f;
        float t = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) {
            const std::size_t before = view->errors.MarkerCount();
            view->Update();
            t += 0.05f;
            for (std::size_t k = before; k < view->errors.MarkerCount(); ++k) times.push_back(t);
        }
        return times;
    }
};

// Allowance 6 on a 3 x 3 grid: slots 0-5 take markers, 6-8 show the lock;
// a seventh wrong cell adds nothing.
TEST_F(ErrorPanelTest, SlotsUpToTheAllowanceAndLocksBeyond) {
    gcErrorPanel& panel = view->errors;
    EXPECT_EQ(panel.cellWidth, 30);
    struct Slot {
        int k;
        float x, y;
    };
    for (const Slot& s : {Slot{0, 20, 30}, Slot{2, 88, 30}, Slot{3, 20, 56}, Slot{8, 88, 82}}) {
        EXPECT_FLOAT_EQ(panel.GetSlotPosition(s.k).x, s.x) << s.k;
        EXPECT_FLOAT_EQ(panel.GetSlotPosition(s.k).y, s.y) << s.k;
    }
    WrongDrag(0, 5);
    process->ExecuteScript({"reset_selection"});
    ASSERT_TRUE(process->BeginSelectionAt(GEElement::FILLED, {0, 1}, false));
    ASSERT_TRUE(process->ApplySelection(GEElement::FILLED, false));
    process->Update();
    process->Update();
    EXPECT_EQ(panel.count, 6);
    MarkerTimes(3.0f);
    ASSERT_EQ(panel.MarkerCount(), 6u);
    const auto draws = DrawFrame([&] { view->Draw(); });
    const std::vector<KS_VECTOR2> marks = QuadCentres(draws, "mark.png");
    const std::vector<KS_VECTOR2> locks = QuadCentres(draws, "lock.png");
    ASSERT_EQ(marks.size(), 6u);
    ASSERT_EQ(locks.size(), 3u);
    EXPECT_FLOAT_EQ(marks[5].x, 88.0f + 15.0f);  // slot 5: column 2, row 1
    EXPECT_FLOAT_EQ(marks[5].y, 56.0f + 10.0f);
    EXPECT_FLOAT_EQ(locks[0].x, 88.0f + 15.0f);  // slot 8 first
    EXPECT_FLOAT_EQ(locks[0].y, 82.0f + 10.0f);
    // "is_visible" hides everything; events still count.
    view->OnMessage({"errors", "is_visible", "false"});
    EXPECT_TRUE(DrawFrame([&] { panel.Draw(); }).empty());
    view->OnMessage({"errors", "is_visible", "1"});
    EXPECT_FALSE(DrawFrame([&] { panel.Draw(); }).empty());
    // A negative allowance locks every slot and never indexes below 0.
    panel.allowance = -2;
    EXPECT_EQ(QuadCentres(DrawFrame([&] { view->Draw(); }), "lock.png").size(), 9u);
}

// Three wrong cells of one drag with a ping of 0.3 s: the markers come one
// after another, a ping apart, in slots 0, 1, 2.
TEST_F(ErrorPanelTest, MarkersAppearAPingApart) {
    WrongDrag(0, 2);
    EXPECT_EQ(view->errors.count, 3);
    EXPECT_EQ(view->errors.MarkerCount(), 0u);
    const std::vector<float> times = MarkerTimes(1.5f);
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(times[i], 0.3f * static_cast<float>(i + 1) - 1e-4f) << i;
        EXPECT_LE(times[i], 0.3f * static_cast<float>(i + 1) + 0.05f * static_cast<float>(i + 2)) << i;
        const KS_VECTOR3 at = view->errors.Markers()[i]->mesh.transform->position;
        EXPECT_FLOAT_EQ(at.x, view->errors.GetSlotPosition(static_cast<int>(i)).x);
    }
}

// An undo while the markers are still pending takes the pending ticks back
// and no marker ever appears; an undo of a right drag changes nothing.
TEST_F(ErrorPanelTest, UndoTakesPendingMarkersBackFirst) {
    WrongDrag(0, 0);
    MarkerTimes(0.5f);
    ASSERT_EQ(view->errors.MarkerCount(), 1u);
    WrongDrag(1, 2);
    EXPECT_EQ(view->errors.count, 3);
    EXPECT_EQ(view->errors.PendingCount(), 2u);
    process->ExecuteScript({"undo"});
    EXPECT_EQ(view->errors.PendingCount(), 0u);
    EXPECT_EQ(view->errors.count, 1);
    MarkerTimes(1.0f);
    EXPECT_EQ(view->errors.MarkerCount(), 1u);
    // Now the shown marker goes.
    process->ExecuteScript({"undo"});
    EXPECT_EQ(view->errors.MarkerCount(), 0u);
    EXPECT_EQ(view->errors.count, 0);
    process->ExecuteScript({"undo"});
    EXPECT_EQ(view->errors.count, 0);
}

// The money counter prints the level's money with its style at its place.
TEST_F(BoardViewTest, MoneyCounterPrintsTheLevelMoney) {
    ASSERT_TRUE(LoadLevel(Picture(5, 5)));
    Show();
    view->money.money = 120;
    const auto draws = DrawFrame([&] { view->money.Draw(); });
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertices.size(), 12u);  // three digits
    EXPECT_EQ(draws[0].vertices[0].color, 0xFF102030u);
    // Middle-right at (1000, 40): the text ends at x 1000, centred on y 40.
    EXPECT_FLOAT_EQ(draws[0].vertices[10].x, 1000.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 34.0f);
    view->Release();
}
