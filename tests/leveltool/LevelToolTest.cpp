/*
 * Checks the level tool from its arithmetic up to its command line. The layout tests fix how cell
 * size, clue strips and board position follow from a picture's size and its numbers. The next
 * tests prepare settings from a picture, check that picture and settings belong together, and read
 * back the XML built from them. The last group runs the whole tool on files in a temporary folder
 * and compares exit code, both output streams and what is left on disk. Expected numbers are
 * worked out by hand from the default layout, so a changed default shows up in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tools/leveltool/LevelError.h"
#include "tools/leveltool/LevelLayout.h"
#include "tools/leveltool/LevelTool.h"
#include "tools/leveltool/LevelWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace leveltool;

// The span is cells times size, plus one gap for each block begun and one more, a gap being the
// negated shift. Seven cells of 20 in blocks of 5 begin two blocks: 140 + 3 x 2 = 146.
TEST(LevelLayout, BoardSpanCountsTheCellsAndEveryGap) {
    const struct {
        int cells, cellSize, perBlock, shift, span;
    } cases[] = {
        {10, 20, 5, -2, 206},  // two blocks, three gaps
        {7, 20, 5, -2, 146},   // a partly filled block ends after its cells and its gap
        {12, 24, 5, -2, 296},
        {20, 24, 5, -2, 490},
        {5, 24, 5, -2, 124},
        {10, 40, 5, -4, 412},
        {10, 20, 5, 0, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelLayout::BoardSpan(c.cells, c.cellSize, c.perBlock, c.shift), c.span) << c.cells;
    }
    // A block of no cells has no block count, so it is refused with an exception instead of being
    // divided by.
    EXPECT_THROW(LevelLayout::BoardSpan(10, 20, 0, 0), std::invalid_argument);
}

// The clue distances and font grow with the cell from their values for
// cells of 24; each strip is as deep as its line with the most numbers.
TEST(LevelLayout, CluesScaleWithTheCellAndStripsWithTheMostNumbers) {
    // First distance, step and font are 16, 20 and 14 scaled by cell / 24 and rounded: a cell of
    // 40 gives 27, 33 and 23. A strip is first + (runs - 1) x step + half a step, with the half
    // rounded down: five runs give 27 + 132 + 16 = 175. No runs count as one.
    const LayoutOptions options;
    const struct {
        int cell, rowRuns, columnRuns;
        int first, step, font, rowDepth, columnDepth;
    } cases[] = {
        {24, 10, 10, 16, 20, 14, 206, 206},  // the fullest 20 x 20 board
        {24, 1, 0, 16, 20, 14, 26, 26},      // a line without runs still shows its 0
        {40, 5, 2, 27, 33, 23, 175, 76},
        {64, 3, 1, 43, 53, 37, 175, 69},
    };
    for (const auto& c : cases) {
        const ClueLayout clues = LevelLayout::CluesFor(c.cell, c.rowRuns, c.columnRuns, options);
        EXPECT_EQ(clues.first, c.first) << c.cell;
        EXPECT_EQ(clues.step, c.step) << c.cell;
        EXPECT_EQ(clues.fontSize, c.font) << c.cell;
        EXPECT_EQ(clues.rowDepth, c.rowDepth) << c.cell;
        EXPECT_EQ(clues.columnDepth, c.columnDepth) << c.cell;
    }
    // Neighbouring runs need an empty cell between them, so a line of 20 holds at most 10 runs of
    // one cell.
    EXPECT_EQ(LevelLayout::MaxRunCount(20), 10);
}

// Each board gets the largest cell size with which it and its clues fit the
// play area: big cells for small boards, 24 for the fullest 20 x 20.
TEST(LevelLayout, ChoosesTheLargestCellThatFits) {
    // For 10 x 10 with three runs, cells of 64 need 646 for the board and 175 for the strip, 821
    // in all, while the screen's height leaves 768 - 2 x 8 = 752. Cells of 48 need 486 + 132 = 618
    // and fit.
    const struct {
        int columns, rows, rowRuns, columnRuns, cell;
    } cases[] = {
        {5, 5, 3, 3, 64},    {8, 8, 3, 3, 64},   {10, 10, 3, 3, 48}, {15, 15, 4, 4, 32},
        {15, 15, 8, 8, 32},  {20, 14, 4, 3, 28}, {20, 20, 10, 10, 24}, {30, 30, 15, 15, 24},
    };
    for (const auto& c : cases) {
        LayoutOptions options;
        LevelLayout::ChooseCell(c.columns, c.rows, c.rowRuns, c.columnRuns, options);
        EXPECT_EQ(options.cellWidth, c.cell) << c.columns << " x " << c.rows;
        EXPECT_EQ(options.cellHeight, c.cell) << c.columns << " x " << c.rows;
        const ClueLayout clues = LevelLayout::CluesFor(c.cell, c.rowRuns, c.columnRuns, options);
        const BoardExtent extent = LevelLayout::Extent(
            c.columns, c.rows, clues, LevelLayout::PositionFor(c.columns, c.rows, clues, options), options);
        // The largest band fits, except where none does (30 x 30 falls back
        // to the smallest, which the tool then refuses).
        EXPECT_EQ(LevelLayout::Fits(extent, options), c.columns <= 20) << c.columns << " x " << c.rows;
    }
    // A play area that ends higher (the tutorial's, above its step panels)
    // takes smaller cells and keeps the board above its end.
    LayoutOptions shorter;
    // The margin of 8 applies above this end as well, which gives the 392 below. Cells of 48 need
    // 244 + 132 = 376 of the 384 left between the margins; cells of 64 would need 499.
    shorter.areaBottom = 400;
    LevelLayout::ChooseCell(5, 5, 3, 3, shorter);
    EXPECT_EQ(shorter.cellWidth, 48);
    const ClueLayout shorterClues = LevelLayout::CluesFor(shorter.cellHeight, 3, 3, shorter);
    const BoardExtent shorterExtent =
        LevelLayout::Extent(5, 5, shorterClues, LevelLayout::PositionFor(5, 5, shorterClues, shorter), shorter);
    EXPECT_LE(shorterExtent.bottom, 392);
    EXPECT_TRUE(LevelLayout::Fits(shorterExtent, shorter));

    // A fixed cell is kept.
    LayoutOptions fixed;
    // With the choice switched off, ChooseCell must leave both sides alone, even when they differ
    // and a larger cell would fit.
    fixed.chooseCell = false;
    fixed.cellWidth = 20;
    fixed.cellHeight = 30;
    LevelLayout::ChooseCell(5, 5, 1, 1, fixed);
    EXPECT_EQ(fixed.cellWidth, 20);
    EXPECT_EQ(fixed.cellHeight, 30);
}

// Board and strips are centred in the play area left of the control column,
// on whole pixels, and moved off centre only to clear the mistakes panel.
TEST(LevelLayout, PositionCentresBoardAndCluesAndClearsThePanel) {
    // The last case is the one that cannot stay centred. Its height is 394 + 66 = 460, which would
    // put the board's top at 154 + 66 = 220. Its row strip would begin at x 124, under the panel
    // that reaches to (162, 222), so the board moves down by 2.
    const struct {
        int columns, rows, cell, rowRuns, columnRuns;
        bool centred;
    } cases[] = {
        {5, 5, 64, 3, 3, true},   {7, 3, 40, 2, 2, true},    {10, 10, 48, 5, 5, true},
        {15, 12, 32, 6, 5, true}, {20, 20, 24, 10, 10, true}, {20, 16, 24, 4, 3, false},
    };
    for (const auto& c : cases) {
        LayoutOptions options;
        options.cellWidth = options.cellHeight = c.cell;
        const ClueLayout clues = LevelLayout::CluesFor(c.cell, c.rowRuns, c.columnRuns, options);
        const BoardPoint centre = LevelLayout::PositionFor(c.columns, c.rows, clues, options);
        const BoardExtent extent = LevelLayout::Extent(c.columns, c.rows, clues, centre, options);
        EXPECT_TRUE(LevelLayout::Fits(extent, options)) << c.columns << " x " << c.rows;
        // The cast drops any fraction, so equality means that the board starts on a whole pixel.
        EXPECT_EQ(extent.boardLeft, static_cast<int>(extent.boardLeft)) << c.columns << " x " << c.rows;
        EXPECT_EQ(extent.boardTop, static_cast<int>(extent.boardTop)) << c.columns << " x " << c.rows;
        // Compares the space on opposite sides of board and strips together, not of the board
        // alone. One pixel of difference is allowed because an odd remainder cannot be halved on
        // whole pixels.
        const bool centred = std::abs(extent.left - (options.areaRight - extent.right)) <= 1.0 &&
                             std::abs(extent.top - (options.screenHeight - extent.bottom)) <= 1.0;
        EXPECT_EQ(centred, c.centred) << c.columns << " x " << c.rows;
        if (!c.centred) {
            // Moved down just below the panel.
            EXPECT_EQ(extent.boardTop, options.panelBottom) << c.columns << " x " << c.rows;
        }
    }
}

TEST(LevelLayout, FitsKeepsTheMarginTheControlsAndThePanelClear) {
    const LayoutOptions options;
    // Board from (300, 300) to (500, 500), strips 100 deep.
    const BoardExtent inside{200, 200, 500, 500, 300, 300};
    EXPECT_TRUE(LevelLayout::Fits(inside, options));
    // The extents are left, top, right and bottom of board with strips, then the board's own left
    // and top. The margin cases miss by one pixel: 7 against 8, and 761 against 768 - 8 = 760. In
    // the last case the column strip starts at x 160, two pixels under the panel's right edge of
    // 162.
    const struct {
        const char* what;
        BoardExtent extent;
    } outside[] = {
        {"past the left margin", {7, 200, 500, 500, 107, 300}},
        {"past the top margin", {200, 7, 500, 500, 300, 107}},
        {"into the controls", {200, 200, 841, 500, 300, 300}},
        {"past the bottom margin", {200, 200, 500, 761, 300, 300}},
        {"row strip under the panel", {100, 150, 500, 500, 200, 200}},
        {"column strip under the panel", {60, 100, 500, 500, 160, 230}},
    };
    for (const auto& c : outside) {
        EXPECT_FALSE(LevelLayout::Fits(c.extent, options)) << c.what;
    }
    // The panel may sit in the corner between the two strips.
    EXPECT_TRUE(LevelLayout::Fits({100, 100, 500, 500, 200, 230}, options));
}

LevelPicture Picture(const std::string& text) {
    return LevelPicture::Parse(text, "p.txt");
}

// Turns a refusal into its message and acceptance into an empty string, so a test can compare both
// in the same way. Exceptions of other types pass through and fail the test.
std::string CheckError(const LevelPicture& picture, const LevelSettings& settings) {
    try {
        LevelTool::Check(picture, settings);
    } catch (const LevelError& error) {
        return error.what();
    }
    return "";
}

// Prepare derives cell size, clue depths and position from the picture. Settings made here suit
// pictures of the same size and run counts; a test that changes them afterwards tries a layout the
// tool would not have chosen.
LevelSettings SettingsFor(const LevelPicture& picture) {
    LevelSettings settings;
    LevelTool::Prepare(picture, settings, std::nullopt);
    return settings;
}

TEST(LevelTool, RefusesUnfairPicturesAndBoardsOffTheScreen) {
    const LevelPicture plus = Picture(".#.\n###\n.#.\n");
    const LevelSettings settings = SettingsFor(plus);
    EXPECT_EQ(CheckError(plus, settings), "");
    // The first two rows and columns hold one cell each, so the filled pair may lie on either
    // diagonal of that 2 x 2 corner, and its 4 cells stay open. The line named is that of the
    // first picture row, after the header and the blank line.
    EXPECT_EQ(CheckError(Picture("name: Diagonal\n\n.#.\n#..\n...\n"), settings),
              "p.txt:3: not solvable by row and column logic alone: 4 cells stay open, the first at row 1, "
              "column 1");

    LevelSettings tooMany = settings;
    tooMany.bonuses = 6;
    EXPECT_EQ(CheckError(plus, tooMany), "p.txt:1: bonuses 6 exceed the 5 filled cells");
    EXPECT_EQ(CheckError(Picture("bonuses: 6\n.#.\n###\n.#.\n"), tooMany),
              "p.txt:1: bonuses 6 exceed the 5 filled cells");

    // Placed by the tool, a 20 x 20 board fits with one number per line and
    // (at cells of 24) with ten; moved up, the column strip of ten numbers
    // leaves the screen (the fit is checked before the solving).
    std::string solid;
    std::string checkered;
    for (int r = 0; r < 20; ++r) {
        solid += std::string(20, '#') + "\n";
        std::string row;
        // Alternating cells give ten runs in every row and column, the most that 20 cells allow,
        // and so the deepest strips: 16 + 9 x 20 + 10 = 206.
        for (int c = 0; c < 20; ++c) {
            row += (r + c) % 2 == 0 ? '#' : '.';
        }
        checkered += row + "\n";
    }
    const LevelSettings checkeredSettings = SettingsFor(Picture(checkered));
    EXPECT_EQ(checkeredSettings.layout.cellWidth, 24);
    EXPECT_EQ(checkeredSettings.clues.rowDepth, 206);
    EXPECT_EQ(checkeredSettings.clues.columnDepth, 206);
    EXPECT_EQ(CheckError(Picture(solid), SettingsFor(Picture(solid))), "");
    LevelSettings higher = checkeredSettings;
    // The position is the centre of the board. With a span of 490 and strips of 206 the left end
    // is 523 - 245 - 206 = 72 and the top 400 - 245 - 206 = -51, the numbers in the message below.
    higher.position = {523, 400};
    EXPECT_EQ(CheckError(Picture(checkered), higher),
              "p.txt:1: board 20 x 20 with its clue strips covers x 72..768, y -51..645, beyond the "
              "1024 x 768 screen less its margin of 8, the control column from x 824 and the panel to "
              "(162, 222)");
    // Thirty rows do not fit even with the smallest cells.
    const std::string row(20, '#');
    std::string tall = solid;
    for (int r = 0; r < 10; ++r) {
        tall += row + "\n";
    }
    // At the smallest cell, 24, thirty rows span 720 + 7 x 2 = 734, and the strip for one number
    // adds 26. The 760 exceed the 752 between the margins. The covered range is left out of the
    // comparison, which checks the beginning of the message.
    const std::string error = CheckError(Picture(tall), SettingsFor(Picture(tall)));
    EXPECT_EQ(error.rfind("p.txt:1: board 20 x 30 with its clue strips covers", 0), 0u) << error;
}

// Keeps the attributes in document order, so comparing the list checks their order and that there
// are no others, besides their values.
std::vector<std::string> Attributes(pugi::xml_node node) {
    std::vector<std::string> pairs;
    for (pugi::xml_attribute attribute : node.attributes()) {
        pairs.push_back(std::string(attribute.name()) + "=" + attribute.value());
    }
    return pairs;
}

TEST(LevelWriter, WritesSettingsSpritesCluesAndCellsRowByRow) {
    const LevelPicture plus = Picture("name: Plus\n.#..\n###.\n");
    LevelSettings settings = SettingsFor(plus);
    settings.bonuses = 2;
    pugi::xml_document document;
    LevelWriter::Build(document, plus, settings);

    // The level element must be the second node of the document, behind the one the writer puts in
    // front of it.
    const pugi::xml_node level = document.first_child().next_sibling();
    ASSERT_STREQ(level.name(), "level");
    EXPECT_STREQ(level.attribute("name").value(), "Plus");
    // The position expected below is the board's centre. Width 260 plus a strip of 69 leaves 495
    // of the 824 left of the controls: 247 before the strip, board from 316, centre 446. Height
    // 132 + 69 leaves 567 of 768: 283, then 352, then centre 418.
    const pugi::xml_node node = level.child("settings");
    // A 4 x 2 board gets the largest cells, 64, and sits centred with its
    // clues (one number per line: strips 43 + 53 / 2 deep).
    EXPECT_EQ(Attributes(node), (std::vector<std::string>{"elSize=64 64", "grid=4 2", "block=5 5",
                                                          "shiftBlock=-2 -2", "position=446 418",
                                                          "bonuses=2"}));
    EXPECT_EQ(Attributes(node.child("clues")), (std::vector<std::string>{"font=clue_64", "first=43", "step=53",
                                                                        "rows=69", "columns=69"}));
    // The block sprite covers one block of 5 x 5 cells with a gap on both sides, 5 x 64 + 2 x 2 =
    // 324, and hangs from its upper left corner. The selection sprites have the size of one cell
    // and sit on its middle.
    const struct {
        const char* name;
        const char* texture;
        const char* hotSpot;
        const char* size;
    } sprites[] = {
        {"block", "data/share/gameplay block_64.png", "HS_UL", "324 324"},
        {"selection_yes", "data/share/gameplay selection_yes.png", "HS_MID", "64 64"},
        {"selection_no", "data/share/gameplay selection_no.png", "HS_MID", "64 64"},
    };
    for (const auto& sprite : sprites) {
        const pugi::xml_node child = node.child(sprite.name);
        ASSERT_TRUE(child) << sprite.name;
        EXPECT_STREQ(child.attribute("TEXTURE").value(), sprite.texture);
        EXPECT_STREQ(child.child_value("HOT_SPOT"), sprite.hotSpot);
        EXPECT_STREQ(child.child_value("SIZE"), sprite.size);
    }

    // Type 100 is a filled cell and 101 an empty one: the first row ".#.." gives 101 100 101 101.
    std::string types;
    for (pugi::xml_node cell : level.child("gElements").children()) {
        types += cell.attribute("type").value() + std::string(" ");
    }
    EXPECT_EQ(types, "101 100 101 101 100 100 100 101 ");
}

TEST(LevelWriter, WritesTheChosenLayout) {
    // The settings are filled in by hand and not prepared, so what is read back shows that the
    // writer takes them as they are and chooses nothing itself.
    LevelSettings settings;
    settings.layout.cellWidth = 20;
    settings.layout.cellHeight = 30;
    settings.layout.blockColumns = 4;
    settings.layout.blockRows = 3;
    settings.layout.shiftX = -3;
    settings.layout.shiftY = 0;
    settings.position = {100.5, 200.25};
    settings.textures.block = "art tile.png";
    pugi::xml_document document;
    LevelWriter::Build(document, Picture("#\n"), settings);
    const pugi::xml_node node = document.child("level").child("settings");
    // A picture without a name leaves the attribute out altogether instead of writing an empty
    // one.
    EXPECT_FALSE(document.child("level").attribute("name"));
    EXPECT_STREQ(node.attribute("elSize").value(), "20 30");
    EXPECT_STREQ(node.attribute("block").value(), "4 3");
    EXPECT_STREQ(node.attribute("shiftBlock").value(), "-3 0");
    EXPECT_STREQ(node.attribute("position").value(), "100.5 200.25");
    EXPECT_STREQ(node.attribute("bonuses").value(), "0");
    EXPECT_STREQ(node.child("block").attribute("TEXTURE").value(), "art tile.png");
    // The size follows the chosen block and shift in each direction: 4 x 20 + 2 x 3 = 86 wide and,
    // without a gap, 3 x 30 = 90 high.
    EXPECT_STREQ(node.child("block").child_value("SIZE"), "86 90");
    // With no texture set, the block's name is made from the cell size, as "20x30" when the sides
    // differ and as a single number when they are equal.
    settings.textures.block.clear();
    settings.clueFont = "digits";
    // Builds into the document that already holds a level. The lookup below takes the first level
    // element, so the old content has to be replaced and not added to.
    LevelWriter::Build(document, Picture("#\n"), settings);
    const pugi::xml_node again = document.child("level").child("settings");
    EXPECT_STREQ(again.child("block").attribute("TEXTURE").value(), "data/share/gameplay block_20x30.png");
    EXPECT_STREQ(again.child("clues").attribute("font").value(), "digits");
}

// Runs the tool as the command line does, with files in a folder of its own and both output
// streams caught as text.
class LevelToolRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the folder name keeps tests apart that run at the same time. The
        // folder is emptied before use, in case an interrupted run left files behind.
        folder = fs::temp_directory_path() /
                 ("leveltool_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The name may contain folders, which are created first. Binary mode keeps line ends as given,
    // and the temporary stream is closed at the end of its statement, so the file is complete
    // before its path is handed out. Writing an existing name replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Both streams are emptied first, so after a call they hold the output of that run alone.
    int Run(std::vector<std::string> arguments) {
        out.str("");
        err.str("");
        return LevelTool::Run(arguments, out, err);
    }

    std::string folder_name() const { return folder.filename().string(); }

    fs::path folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(LevelToolRun, WritesALevelFileWithTheFlagsApplied) {
    const std::string picture = Write("plus.txt", "name: Plus\n.#.\n###\n.#.\n");
    const std::string level = (folder / "level01.xml").string();
    // The values of --shift begin with a minus sign and must still be taken as the option's value,
    // not as another option.
    ASSERT_EQ(Run({"--cell", "20", "--shift", "-3,-1", "--position", "400,300", "--bonuses", "3",
                   "--yes-texture", "art yes.png", picture, level}),
              0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(level.c_str()));
    const pugi::xml_node node = document.child("level").child("settings");
    EXPECT_STREQ(node.attribute("elSize").value(), "20 20");
    EXPECT_STREQ(node.child("clues").attribute("font").value(), "clue_20");
    EXPECT_STREQ(node.child("block").attribute("TEXTURE").value(), "data/share/gameplay block_20.png");
    EXPECT_STREQ(node.attribute("shiftBlock").value(), "-3 -1");
    EXPECT_STREQ(node.attribute("position").value(), "400 300");
    EXPECT_STREQ(node.attribute("bonuses").value(), "3");
    EXPECT_STREQ(node.child("selection_yes").attribute("TEXTURE").value(), "art yes.png");
    EXPECT_EQ(std::distance(document.child("level").child("gElements").children().begin(),
                            document.child("level").child("gElements").children().end()),
              9);
    // The level's path with ".tmp" added must not be left beside the finished file.
    EXPECT_FALSE(fs::exists(level + ".tmp"));

    // The picture's own header wins over --bonuses; the cell comes from the
    // sizes offered.
    Write("plus.txt", "bonuses: 1\n.#.\n###\n.#.\n");
    // Of the offered sizes the larger one, 40, is taken, since a 3 x 3 board fits easily. The run
    // also writes over the level file from the run before.
    ASSERT_EQ(Run({"--bonuses", "3", "--cell-sizes", "30,40", picture, level}), 0) << err.str();
    ASSERT_TRUE(document.load_file(level.c_str()));
    EXPECT_STREQ(document.child("level").child("settings").attribute("bonuses").value(), "1");
    EXPECT_STREQ(document.child("level").child("settings").attribute("elSize").value(), "40 40");
}

TEST_F(LevelToolRun, RefusesWithOneLineAndWritesNothing) {
    const std::string level = (folder / "out.xml").string();
    // The pictures are written while this table is built, so they are all in the folder before the
    // first run. ok.txt is written several times with the same content.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{Write("ragged.txt", "##\n#\n"), level}, "ragged.txt:2: ragged picture"},
        {{Write("diagonal.txt", "#.\n.#\n"), level}, "diagonal.txt:1: not solvable by row and column logic"},
        {{Write("empty.txt", "..\n..\n"), level}, "empty.txt:1: empty picture: no filled cell"},
        {{(folder / "missing.txt").string(), level}, "missing.txt: cannot read the picture file"},
        {{Write("ok.txt", "#\n"), (folder / "no" / "such" / "out.xml").string()},
         "out.xml: cannot write the level file"},
        {{"--cell", "0", Write("ok.txt", "#\n"), level}, "leveltool: --cell needs one or two positive"},
        {{"--cell-sizes", "24,,40", Write("ok.txt", "#\n"), level}, "leveltool: --cell-sizes needs positive"},
        {{"--panel", "162", Write("ok.txt", "#\n"), level}, "leveltool: --panel needs two whole numbers"},
        {{"--report"}, "leveltool: --report needs at least one picture"},
        {{"--position", "5", Write("ok.txt", "#\n"), level}, "leveltool: --position needs two numbers X,Y"},
        {{"--shift", "-2,120", Write("ok.txt", "#\n"), level}, "leveltool: --shift must be less than a block's"},
        {{"--colour", "red", Write("ok.txt", "#\n"), level}, "leveltool: unknown option --colour"},
        {{Write("ok.txt", "#\n"), "--cell"}, "leveltool: --cell needs a value"},
        {{Write("ok.txt", "#\n")}, "leveltool: expected a picture and an output file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), 1) << c.error;
        const std::string message = err.str();
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
        // Must come before the next check, where size() - 1 would wrap round for an empty message.
        // That check finds the first line break at the very end, so the error is exactly one line.
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_FALSE(fs::exists(level)) << c.error;
    }
    // Folders are visited too and have no .txt extension, so this also catches a "no/such" folder
    // created for the output, as well as temporary files.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
    }
}

// The difficulty table: one row per picture with its size, cell and work,
// and a median per folder.
TEST_F(LevelToolRun, ReportsTheSolvingWorkOfEveryPicture) {
    const std::string plus = Write("plus.txt", ".#.\n###\n.#.\n");
    const std::string house = Write("house.txt", "...#...\n..###..\n.#####.\n#######\n.#####.\n.##.##.\n.##.##.\n");
    ASSERT_EQ(Run({"--report", plus, house}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    std::istringstream lines(out.str());
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    const std::string folder = folder_name();
    // A heading, one row for each of the two pictures, and the summary of their common folder.
    // With two pictures the median is the mean, (4 + 17) / 2 = 10.5.
    ASSERT_EQ(rows.size(), 4u) << out.str();
    EXPECT_EQ(rows[0].rfind("picture", 0), 0u);
    EXPECT_NE(rows[0].find("sweeps  line updates"), std::string::npos);
    EXPECT_EQ(rows[1].rfind(folder + "/plus.txt", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find("3 x 3      64       1             4"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("7 x 7      64       2            17"), std::string::npos) << rows[2];
    EXPECT_EQ(rows[3].rfind(folder, 0), 0u) << rows[3];
    EXPECT_NE(rows[3].find("median line updates 10.5"), std::string::npos) << rows[3];

    // A picture the tool refuses fails the report.
    EXPECT_EQ(Run({"--report", plus, Write("diagonal.txt", "#.\n.#\n")}), 1);
    EXPECT_NE(err.str().find("not solvable"), std::string::npos) << err.str();
}

// After the table, the report names every break in the climb of the regular
// packs (folders named pack*), in the order the folders are given; other
// folders, such as the tutorial, are not part of the climb.
TEST_F(LevelToolRun, ReportsWhereThePacksStopClimbing) {
    const std::string plus = ".#.\n###\n.#.\n";                                             // 1 sweep, 4 updates
    const std::string house = "...#...\n..###..\n.#####.\n#######\n.#####.\n.##.##.\n.##.##.\n";  // 2, 17
    const std::string deep = "##...\n#..#.\n..##.\n#.#..\n.##.#\n";                        // 6, 19
    // 16 x 16 of three overlapping blocks: 2 sweeps, 32 updates.
    std::string large;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows 0 to 6 fill columns 2 to 10, rows 7 and 8 columns 6 to 9, and the rows from 9
            // on are full. The && parts bind before the ||.
            large += (y < 7 && x >= 2 && x < 11) || (y >= 7 && x >= 6 && x < 10) || y >= 9 ? '#' : '.';
        }
        large += '\n';
    }
    struct Case {
        std::vector<std::pair<std::string, std::string>> pictures;  // folder/file, grid
        std::vector<std::string> ramp;                                // the report's "ramp:" lines
    };
    // In the second case pack01's median is 10.5, so pack02 may open at 17, while pack03 opening
    // at 4 is a break. In the third, pack02's deepest level takes 2 sweeps; pack01's house with 2
    // is reported as well, because an equal depth already counts.
    const std::vector<Case> cases = {
        // Rising within and across packs; the tutorial's one-sweep levels are its own.
        // The last pack holds the deepest level.
        {{{"tutorial01/01_plus.txt", plus}, {"pack01/01_plus.txt", plus}, {"pack01/02_house.txt", house},
          {"pack02/01_house.txt", house}, {"pack02/02_deep.txt", deep}},
         {}},
        // A level after a harder one, a pack opening below the last one's
        // median, and one-sweep levels after the first pack.
        {{{"pack01/01_plus.txt", plus}, {"pack01/02_house.txt", house}, {"pack02/01_house.txt", house},
          {"pack02/02_plus.txt", plus}, {"pack03/01_plus.txt", plus}, {"pack03/02_house.txt", house},
          {"pack03/03_deep.txt", deep}},
         {"pack02/02_plus.txt takes 4 line updates, less than pack02/01_house.txt before it (17)",
          "pack02/02_plus.txt solves in one sweep",
          "pack03 opens with pack03/01_plus.txt (4 line updates), below pack02's median 10.5",
          "pack03/01_plus.txt solves in one sweep"}},
        // A large board that two sweeps solve after the first pack, and levels
        // before the last pack as deep as its deepest.
        {{{"pack01/01_plus.txt", plus}, {"pack01/02_house.txt", house}, {"pack01/03_deep.txt", deep},
          {"pack02/01_house.txt", house}, {"pack02/02_large.txt", large}},
         {"pack02/02_large.txt (16 x 16) solves in two sweeps",
          "pack01/02_house.txt takes 2 sweeps, as deep as or deeper than pack02's deepest (2)",
          "pack01/03_deep.txt takes 6 sweeps, as deep as or deeper than pack02's deepest (2)"}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::vector<std::string> arguments = {"--report"};
        for (const auto& [file, grid] : cases[c].pictures) {
            // The same pack folders occur in several cases, so each case gets a parent folder of
            // its own; otherwise pictures of an earlier case would be overwritten or mixed in.
            arguments.push_back(Write("case" + std::to_string(c) + "/" + file, grid));
        }
        // Breaks in the climb are reported but are no failure: the exit code stays 0, unlike for a
        // picture the tool refuses.
        ASSERT_EQ(Run(arguments), 0) << err.str();
        std::istringstream lines(out.str());
        std::vector<std::string> ramp;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("ramp: ", 0) == 0) {
                ramp.push_back(line.substr(6));
            }
        }
        // Compares the complete list in order, so an extra line fails as well as a missing one;
        // the first case expects none.
        EXPECT_EQ(ramp, cases[c].ramp) << "case " << c << "\n" << out.str();
    }
}

TEST_F(LevelToolRun, PrintsHelp) {
    // Help counts as success without a picture or an output file, and its text goes to the normal
    // output, not to the error stream.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("usage: leveltool"), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
