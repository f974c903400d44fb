// Board geometry, the hit test, level files and their refusals, bonus cells,
// the shipped pictures and the game event table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/gameplay/PuzzleFixture.h"
#include "tools/leveltool/LevelLayout.h"
#include "tools/leveltool/LevelPicture.h"
#include "tools/leveltool/LevelTool.h"
#include "tools/leveltool/LevelWriter.h"

using namespace PuzzleTest;

namespace {

// Each '.' is a cell that is not filled: Blank(7, 3) gives three strings of seven dots.
std::vector<std::string> Blank(int columns, int rows) {
    return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
}

// Every cell's rectangle as placed by the level.
const gcElement* CellWhoseRectHolds(const gcProcess& process, float x, float y) {
    // A plain search that serves as the yardstick for CellAt. Left and top edges belong to a cell,
    // right and bottom ones do not, so a point on a shared edge has one owner. Where rectangles
    // overlap, the first cell in the list is returned.
    for (const gcElement* cell : process.List(gcProcess::kAllCells)) {
        if (x >= cell->rect.left && x < cell->rect.left + cell->rect.width && y >= cell->rect.top &&
            y < cell->rect.top + cell->rect.height) {
            return cell;
        }
    }
    return nullptr;
}

}  // namespace

class BoardTest : public PuzzleFixture {};

TEST_F(BoardTest, GapsAroundBlocksSizeTheBoardAndPlaceTheCells) {
    Layout layout;
    layout.position = "300 200";
    ASSERT_TRUE(Load(Blank(10, 10), layout));
    // Ten columns in blocks of 5 make two blocks with a gap of 2 before, between and after them:
    // 10 * 20 + 3 * 2 = 206.
    EXPECT_EQ(board.boardWidth, 206);
    EXPECT_EQ(board.boardHeight, 206);
    EXPECT_EQ(board.blockColumns, 2);
    // The position is the middle of the board, so the corner lies at 300 - 206 / 2 = 197, and the
    // origin is one gap further in, at 199.
    EXPECT_FLOAT_EQ(board.cornerX, 197.0f);
    EXPECT_FLOAT_EQ(board.originX, 199.0f);
    // Cell centres measured from the corner: the first is 2 + 10 = 12, then steps of 20 up to 92,
    // then 22 across the gap between the blocks to 114.
    const float expected[] = {12, 32, 52, 72, 92, 114, 134, 154, 174, 194};
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const gcElement* cell = Cell(column, row);
            ASSERT_NE(cell, nullptr);
            EXPECT_FLOAT_EQ(cell->transform.position.x - board.cornerX, expected[column]) << column << "," << row;
            EXPECT_FLOAT_EQ(cell->transform.position.y - board.cornerY, expected[row]);
            EXPECT_FLOAT_EQ(cell->rect.left, cell->transform.position.x - 10.0f);
            EXPECT_EQ(cell->rect.width, 20);
            // The column's centre also takes the row, because with an odd cell width row 0 is not
            // in line with the others; the next test shows that case.
            EXPECT_FLOAT_EQ(board.CellCentreX(column, row), cell->transform.position.x);
            EXPECT_FLOAT_EQ(board.CellCentreY(row), cell->transform.position.y);
        }
    }
}

TEST_F(BoardTest, UnevenGridsAndBoardsWithoutBlocks) {
    Layout layout;
    // 7 columns in blocks of 5: two blocks, the second ending after its two
    // cells and the closing gap, so the board ends where its cells do.
    ASSERT_TRUE(Load(Blank(7, 3), layout));
    EXPECT_EQ(board.blockColumns, 2);
    EXPECT_EQ(board.boardWidth, 7 * 20 + 3 * 2);
    // The last cell is the second one of block two: it starts at 2 + 100 + 2 + 20 = 124, and its
    // width and the closing gap bring it to 146, the board's width.
    EXPECT_FLOAT_EQ(Cell(6, 0)->rect.left + 20.0f + 2.0f, board.cornerX + static_cast<float>(board.boardWidth));

    // No blocks and no shift: edge to edge from the position, board size 0.
    layout.block = "0 0";
    layout.shift = "0 0";
    ASSERT_TRUE(Load(Blank(4, 2), layout));
    // With a board size of 0 there is no half width to take off, so the corner is the position
    // itself, 500, and the fourth column starts at 500 + 3 * 20 = 560.
    EXPECT_EQ(board.boardWidth, 0);
    EXPECT_FLOAT_EQ(board.cornerX, 500.0f);
    EXPECT_FLOAT_EQ(Cell(0, 0)->rect.left, 500.0f);
    EXPECT_FLOAT_EQ(Cell(3, 1)->rect.left, 560.0f);

    // Odd cell width: row 0 sits half a pixel right of the later rows.
    layout.cell = "21 20";
    ASSERT_TRUE(Load(Blank(4, 2), layout));
    EXPECT_FLOAT_EQ(Cell(0, 0)->transform.position.x - Cell(0, 1)->transform.position.x, 0.5f);
}

// Every point maps to the cell drawn under it, and to none over a gap or
// off the board, on boards with gaps, odd widths, overlaps and no blocks.
TEST_F(BoardTest, HitTestFindsTheCellDrawnUnderThePoint) {
    struct Case {
        const char* cell;
        const char* block;
        const char* shift;
        int columns;
        int rows;
    };
    // Several grids are not whole multiples of their block, such as 7 by 6 in blocks of 5, so the
    // last block is cut short. The last case has blocks in the rows only.
    const Case cases[] = {
        {"20 20", "5 5", "-2 -2", 10, 10}, {"21 19", "5 5", "-3 -1", 7, 6}, {"24 24", "0 0", "0 0", 4, 3},
        {"20 20", "3 2", "2 1", 7, 5},     {"21 21", "0 5", "0 -2", 3, 7},
    };
    for (const Case& c : cases) {
        Layout layout;
        layout.cell = c.cell;
        layout.block = c.block;
        layout.shift = c.shift;
        ASSERT_TRUE(Load(Blank(c.columns, c.rows), layout)) << c.cell << " " << c.block;
        // A positive shift makes neighbouring blocks overlap: there the
        // later block's cell is the one found.
        const bool overlaps = std::string(c.shift) == "2 1";
        int misses = 0;
        // The sweep starts 30 pixels before the origin and runs 400 past it, beyond the far edge
        // of each board above. Steps of half a pixel are needed to notice the half-pixel offset of
        // row 0 on odd widths.
        for (float y = board.originY - 30.0f; y < board.originY + 400.0f; y += 0.5f) {
            for (float x = board.originX - 30.0f; x < board.originX + 400.0f; x += 0.5f) {
                const gcElement* found = process.CellAt(x, y);
                const gcElement* drawn = CellWhoseRectHolds(process, x, y);
                // In an overlap both searches can be right with different cells, so only the found
                // cell's horizontal extent is checked. A point that just one of them places in a
                // cell still counts as a miss. The condition knows overlaps by the shift text "2
                // 1", so another overlapping case would need adding to it.
                if (overlaps && found != nullptr && drawn != nullptr) {
                    EXPECT_GE(x, found->rect.left);
                    EXPECT_LT(x, found->rect.left + found->rect.width);
                    continue;
                }
                // Counted rather than checked one by one: a case has 860 * 860 points, and one
                // wrong edge would fill the log.
                if (found != drawn) ++misses;
            }
        }
        EXPECT_EQ(misses, 0) << c.cell << " blocks " << c.block << " shift " << c.shift;
    }
}

TEST_F(BoardTest, HitTestAtTheEdges) {
    ASSERT_TRUE(Load(Blank(10, 10)));
    // The origin is the top left corner of the first cell, so 5 pixels down is inside row 0 and
    // only x decides the result.
    const float y = board.originY + 5.0f;
    EXPECT_EQ(process.CellAt(board.originX + 0.0f, y), Cell(0, 0));
    // Left of the first cell, in the gap between blocks, past the last cell.
    EXPECT_EQ(process.CellAt(board.originX - 5.0f, y), nullptr);
    EXPECT_EQ(process.CellAt(board.originX - 20.0f, y), nullptr);
    // The first block covers 0 to 100 from the origin and the gap 100 to 102. Column 5 therefore
    // starts at exactly 102, and column 9 ends just short of 102 + 100 = 202.
    EXPECT_EQ(process.CellAt(board.originX + 101.0f, y), nullptr);
    EXPECT_EQ(process.CellAt(board.originX + 102.0f, y), Cell(5, 0));
    EXPECT_EQ(process.CellAt(board.originX + 201.9f, y), Cell(9, 0));
    EXPECT_EQ(process.CellAt(board.originX + 202.0f, y), nullptr);
    // A float this large does not fit an int, and converting it would be undefined behaviour, so
    // the hit test has to turn it away as a float.
    EXPECT_EQ(process.CellAt(board.originX + 1e30f, y), nullptr);
    // NaN makes every ordered comparison false, so a check of the form "outside if x < left" would
    // let it through.
    EXPECT_EQ(process.CellAt(std::numeric_limits<float>::quiet_NaN(), y), nullptr);
    EXPECT_EQ(process.CellAt(board.originX + 5.0f, -std::numeric_limits<float>::infinity()), nullptr);
}

// A refused level changes nothing: the earlier board stays and the process
// holds no cells, lists or clues.
TEST_F(BoardTest, BrokenLevelFilesAreRefusedWhole) {
    const std::string good = LevelXml(Blank(5, 5));
    struct Case {
        const char* what;
        std::string from;
        std::string to;
    };
    // Some values fail only in combination: a shift of 100 cancels a block of 5 * 20 pixels,
    // leaving no advance between blocks, and five cells of 2000000000 pixels exceed a 32-bit int.
    const Case cases[] = {
        {"no settings", "settings", "other"},
        {"no elSize", "elSize=", "x1="},
        {"no grid", "grid=", "x1="},
        {"no block", "block=\"", "x1=\""},
        {"no shiftBlock", "shiftBlock=", "x1="},
        {"no position", "position=", "x1="},
        {"no bonuses", "bonuses=", "x1="},
        {"bonuses not a number", "bonuses=\"0\"", "bonuses=\"many\""},
        {"no block sprite", "<block TEXTURE=\"data/share/gameplay block.png\"><HOT_SPOT>HS_UL</HOT_SPOT></block>", ""},
        {"no fill selection", "<selection_yes", "<other"},
        {"no cross selection", "<selection_no", "<other"},
        {"zero cell width", "elSize=\"20 20\"", "elSize=\"0 20\""},
        {"negative cell height", "elSize=\"20 20\"", "elSize=\"20 -4\""},
        {"zero columns", "grid=\"5 5\"", "grid=\"0 5\""},
        {"zero rows", "grid=\"5 5\"", "grid=\"5 0\""},
        {"too many columns", "grid=\"5 5\"", "grid=\"201 5\""},
        {"negative block", "block=\"5 5\"", "block=\"-5 5\""},
        {"shift eats the block", "shiftBlock=\"-2 -2\"", "shiftBlock=\"100 -2\""},
        {"too many rows", "grid=\"5 5\"", "grid=\"5 201\""},
        {"board too large", "elSize=\"20 20\"", "elSize=\"2000000000 20\""},
        {"too few cells", "<el type=\"101\"/></gElements>", "</gElements>"},
        {"no cells", "gElements", "gX"},
    };
    for (const Case& c : cases) {
        // A good level of three columns goes in first, so that there is an earlier board to keep
        // and there are earlier cells to drop.
        ASSERT_TRUE(Load({"#.#", "..."}));
        const int columnsBefore = board.columns;
        std::string xml = good;
        ASSERT_NE(xml.find(c.from), std::string::npos) << c.what;
        // Every occurrence is replaced, so opening and closing tags are renamed together and the
        // text still parses. The search goes on behind the inserted text and does not look at it
        // again.
        for (auto at = xml.find(c.from); at != std::string::npos; at = xml.find(c.from, at + c.to.size())) {
            xml.replace(at, c.from.size(), c.to);
        }
        ASSERT_TRUE(level.load_string(xml.c_str())) << c.what;
        const pugi::xml_node root = level.document_element();
        std::string error;
        bool loaded = board.Load(root.child("settings"), &error);
        // There are two ways to be refused. Settings that pass are followed by the cells, and
        // process.Load has to leave the process empty itself when it fails, as with 24 cells for a
        // 5 by 5 grid.
        if (loaded) {
            loaded = process.Load(root.child("gElements"));
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
            EXPECT_EQ(board.columns, columnsBefore) << c.what;
            // Refused settings never reach the process, which still holds the cells of the earlier
            // level, so it is emptied by hand before the shared checks below.
            process.Clear();
        }
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_TRUE(process.List(gcProcess::kAllCells).empty()) << c.what;
        EXPECT_TRUE(process.List(gcProcess::kFilledCells).empty()) << c.what;
        EXPECT_TRUE(process.Numbers().RowRuns().empty()) << c.what;
        // With no cells loaded, even column 0 and row 0 must give null.
        EXPECT_EQ(process.GetCell(0, 0), nullptr) << c.what;
    }
}

// A level lays its clues out for its own cell size ("clues" of its
// settings); one without them, or with a part missing or not a positive
// number, leaves the clue layout to the gameplay's documents, also after a
// level that had one.
TEST_F(BoardTest, TheLevelsClueLayoutIsReadWholeOrNotAtAll) {
    const std::string full = R"(<clues font="clue_40" first="27" step="33" rows="175" columns="76"/>)";
    const struct {
        const char* what;
        std::string clues;
        bool given;
    } cases[] = {
        {"all of it", full, true},
        {"none", "", false},
        {"no font", R"(<clues first="27" step="33" rows="175" columns="76"/>)", false},
        {"empty font", R"(<clues font="" first="27" step="33" rows="175" columns="76"/>)", false},
        {"no step", R"(<clues font="clue_40" first="27" rows="175" columns="76"/>)", false},
        {"zero depth", R"(<clues font="clue_40" first="27" step="33" rows="0" columns="76"/>)", false},
        {"negative first", R"(<clues font="clue_40" first="-27" step="33" rows="175" columns="76"/>)", false},
        {"not a number", R"(<clues font="clue_40" first="27" step="wide" rows="175" columns="76"/>)", false},
    };
    for (const auto& c : cases) {
        // Each case after a level that had the full layout.
        for (const std::string& clues : {full, c.clues}) {
            std::string xml = LevelXml({"#.#", "..."});
            // A replacement of length 0 is an insertion: the element goes in as the last child of
            // the settings. The case "none" inserts an empty string.
            xml.replace(xml.find("</settings>"), 0, clues);
            ASSERT_TRUE(level.load_string(xml.c_str())) << c.what;
            ASSERT_TRUE(board.Load(level.document_element().child("settings"))) << c.what;
        }
        EXPECT_EQ(board.clues.given, c.given) << c.what;
        if (c.given) {
            EXPECT_EQ(board.clues.font, "clue_40");
            EXPECT_EQ(board.clues.first, 27);
            EXPECT_EQ(board.clues.step, 33);
            // The attributes "rows" and "columns" are read as depths, not as counts of rows and
            // columns.
            EXPECT_EQ(board.clues.rowDepth, 175);
            EXPECT_EQ(board.clues.columnDepth, 76);
        } else {
            // The full layout was loaded just before, so an empty font shows that the old values
            // were dropped and not merely left unmarked.
            EXPECT_EQ(board.clues.font, "") << c.what;
        }
    }
}

TEST_F(BoardTest, ShortPairsKeepEarlierValuesAndOddCellsStayNotFilled) {
    // This first load sets the cell width of 20 that the short pair below has to leave in place.
    ASSERT_TRUE(Load(Blank(5, 5)));
    std::string xml = LevelXml({"##", ".."});
    xml.replace(xml.find("elSize=\"20 20\""), 14, "elSize=\"33\"");
    // One extra cell element is ignored; one cell has no type.
    xml.replace(xml.find("<el type=\"101\"/>"), 16, "<el/>");
    // A fifth element for a grid of 2 by 2, and of the filled type, so taking it in by mistake
    // would also show in the count of filled cells.
    xml.replace(xml.find("</gElements>"), 0, "<el type=\"100\"/>");
    ASSERT_TRUE(level.load_string(xml.c_str()));
    ASSERT_TRUE(board.Load(level.document_element().child("settings")));
    ASSERT_TRUE(process.Load(level.document_element().child("gElements")));
    EXPECT_EQ(board.cellWidth, 20);
    EXPECT_EQ(process.List(gcProcess::kAllCells).size(), 4u);
    EXPECT_EQ(process.List(gcProcess::kFilledCells).size(), 2u);
    // The first element of type 101 is the third cell in row order, after the two filled ones, so
    // the cell that lost its type is column 0 of row 1.
    gcElement* odd = Cell(0, 1);
    EXPECT_EQ(static_cast<int>(odd->type), 0);
    for (GEElement::Type tool : {GEElement::FILLED, GEElement::EMPTY}) {
        // Both tools are tried on the same cell, so the mark left by the first has to be taken
        // off. With type 0 neither tool counts as correct, though the cell still opens.
        odd->opened = false;
        ASSERT_TRUE(odd->Open(tool, nullptr, nullptr, 0.0f));
        Frames(2, 0.0f);
        EXPECT_TRUE(odd->opened);
        EXPECT_FALSE(odd->correct);
    }
}

TEST_F(BoardTest, BonusCellsAreFilledCellsUpToTheirNumber) {
    const std::vector<std::string> picture = {"##.#", ".#..", "#..#"};
    // The picture has 3 + 1 + 2 = 6 filled cells, which caps the bonuses. 4000000000 is more than
    // a signed 32-bit int holds, so it also checks that a huge number is not read as a negative
    // one.
    for (const auto& [bonuses, marked] : std::vector<std::pair<const char*, int>>{{"0", 0}, {"3", 3}, {"6", 6}, {"4000000000", 6}}) {
        Layout layout;
        layout.bonuses = bonuses;
        ASSERT_TRUE(Load(picture, layout));
        int count = 0;
        for (const gcElement* cell : process.List(gcProcess::kAllCells)) {
            if (cell->bonus) {
                EXPECT_TRUE(cell->IsFilled());
                ++count;
            }
        }
        EXPECT_EQ(count, marked) << bonuses;
    }
}

// What the level tool writes for the shipped pictures of every pack loads,
// with the picture's cells and the clue runs of its rows.
TEST_F(BoardTest, ShippedPicturesLoadAsTheToolWritesThem) {
    int loaded = 0;
    std::vector<std::filesystem::path> pictures;
    // Pictures are looked for one level down: .txt files directly in a pack's folder, not ones
    // beside the packs or in deeper folders.
    for (const auto& pack : std::filesystem::directory_iterator(KEL_LEVEL_PICTURES)) {
        if (!pack.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(pack.path())) {
            if (file.path().extension() == ".txt") pictures.push_back(file.path());
        }
    }
    for (const std::filesystem::path& path : pictures) {
        const std::filesystem::directory_entry entry(path);
        const leveltool::LevelPicture picture = leveltool::LevelPicture::Load(entry.path().string());
        leveltool::LevelSettings settings;
        settings.bonuses = picture.bonuses.value_or(0);
        // Prepare has to come before Build, and the settings are compared with the loaded board
        // further down, as they hold the layout and clue sizes chosen for this picture.
        leveltool::LevelTool::Prepare(picture, settings, std::nullopt);
        leveltool::LevelWriter::Build(level, picture, settings);
        const pugi::xml_node root = level.document_element();
        std::string error;
        ASSERT_TRUE(board.Load(root.child("settings"), &error)) << entry.path() << ": " << error;
        ASSERT_TRUE(process.Load(root.child("gElements"))) << entry.path();
        EXPECT_EQ(board.columns, picture.columns);
        EXPECT_EQ(board.rows, picture.rows);
        EXPECT_EQ(static_cast<int>(process.List(gcProcess::kFilledCells).size()), picture.FilledCount());
        int bonus = 0;
        for (int row = 0; row < picture.rows; ++row) {
            std::vector<int> runs;
            int run = 0;
            for (int column = 0; column < picture.columns; ++column) {
                const gcElement* cell = Cell(column, row);
                const bool filled = picture.cells[static_cast<std::size_t>(column + picture.columns * row)] ==
                                    leveltool::CellState::Filled;
                EXPECT_EQ(cell->IsFilled(), filled);
                bonus += cell->bonus ? 1 : 0;
                if (filled) ++run;
                // A run ends at an empty cell or at the last column. For "##.#" column 2 closes a
                // run of 2, and column 3 closes a run of 1 because the row ends there.
                if ((!filled || column + 1 == picture.columns) && run > 0) {
                    runs.push_back(run);
                    run = 0;
                }
            }
            std::vector<int> clues;
            for (const gcNumber* number : process.Numbers().RowRuns()[static_cast<std::size_t>(row)]) {
                // Entries of length 0 are passed over, so a row without filled cells compares as
                // two empty lists.
                if (number->length > 0) clues.push_back(number->length);
            }
            EXPECT_EQ(clues, runs) << entry.path() << " row " << row;
        }
        EXPECT_EQ(bonus, static_cast<int>(settings.bonuses));
        // The clue layout the tool chose for the cell size is the one the
        // game reads.
        EXPECT_TRUE(board.clues.given) << entry.path();
        // The font is named after the cell height: cells 40 pixels high use "clue_40".
        EXPECT_EQ(board.clues.font, "clue_" + std::to_string(settings.layout.cellHeight)) << entry.path();
        EXPECT_EQ(board.clues.first, settings.clues.first) << entry.path();
        EXPECT_EQ(board.clues.step, settings.clues.step) << entry.path();
        EXPECT_EQ(board.clues.rowDepth, settings.clues.rowDepth) << entry.path();
        EXPECT_EQ(board.clues.columnDepth, settings.clues.columnDepth) << entry.path();
        // The board the tool laid out is the board the game derives.
        const leveltool::LayoutOptions& options = settings.layout;
        // The tool's span comes from its own options and the game's from the XML, so a change to
        // the gap arithmetic on one side alone shows up here.
        EXPECT_EQ(board.boardWidth, leveltool::LevelLayout::BoardSpan(picture.columns, options.cellWidth,
                                                                      options.blockColumns, options.shiftX));
        EXPECT_EQ(board.boardHeight, leveltool::LevelLayout::BoardSpan(picture.rows, options.cellHeight,
                                                                       options.blockRows, options.shiftY));
        ++loaded;
    }
    // The exact total of 66 also keeps the test from passing on an empty or wrong folder. It has
    // to be raised when pictures are added.
    EXPECT_EQ(loaded, 6 + 5 * 12);  // the tutorial's six and five packs of twelve
}

TEST(GameEventsTest, IdsNamesArgumentsAndDelivery) {
    // The table has no holes from -1 to 28, and the first id on either side of that range gives
    // null.
    for (int id = -1; id <= 28; ++id) {
        const gcGameEventInfo* info = FindGameEvent(id);
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->id, id);
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(std::string(info->name).rfind("EV_", 0), 0u);
    }
    EXPECT_EQ(FindGameEvent(29), nullptr);
    EXPECT_EQ(FindGameEvent(-2), nullptr);
    EXPECT_STREQ(GameEventName(EV_CELL_RIGHT), "EV_CELL_RIGHT");
    EXPECT_STREQ(GameEventName(EV_OPEN_DONE_WITH_ERRORS), "EV_OPEN_DONE_WITH_ERRORS");
    EXPECT_EQ(FindGameEvent(EV_SELECTION_EXTEND)->argument, gcEventArgument::CellAndTool);
    EXPECT_EQ(FindGameEvent(EV_OPEN_UNDONE)->argument, gcEventArgument::CellList);
    EXPECT_EQ(FindGameEvent(EV_STATISTIC_CHANGED)->argument, gcEventArgument::KeyAndProperty);

    KCEventDispatcher dispatcher;
    EventRecorder recorder(dispatcher);
    // Queued ones wait for the flush, the others arrive at once.
    for (int id : {EV_PAUSED, EV_LEVEL_STARTED, EV_HINT_USED, EV_SHOP_SHOWN, EV_SHOP_CLOSED, EV_RESUMED,
                   EV_SELECTION_CLEARED}) {
        EXPECT_TRUE(PostGameEvent(dispatcher, id));
    }
    // Both posts are refused and must leave no trace: the two lists below hold just the seven
    // events accepted above, two delivered at once and five after the flush.
    EXPECT_FALSE(PostGameEvent(dispatcher, EV_CELL_RIGHT));
    EXPECT_FALSE(PostGameEvent(dispatcher, 99));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_LEVEL_STARTED", "EV_SELECTION_CLEARED"}));
    dispatcher.Flush();
    // The queued events arrive in the order they were posted. The two delivered earlier are not
    // repeated, as the first Take emptied the recorder.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_PAUSED", "EV_HINT_USED", "EV_SHOP_SHOWN",
                                                         "EV_SHOP_CLOSED", "EV_RESUMED"}));
}
