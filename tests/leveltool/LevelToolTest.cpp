#include <gtest/gtest.h>

#include <filesystem>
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
    EXPECT_THROW(LevelLayout::BoardSpan(10, 20, 0, 0), std::invalid_argument);
}

TEST(LevelLayout, DefaultPositionFitsTheReferenceBoardWithItsFullestClues) {
    const LayoutOptions options;
    const BoardPoint centre = LevelLayout::DefaultPosition(options);
    EXPECT_EQ(centre.x, 523);
    EXPECT_EQ(centre.y, 487);
    EXPECT_EQ(LevelLayout::MaxRunCount(20), 10);
    EXPECT_EQ(LevelLayout::ClueDepth(10, options), 206);
    EXPECT_EQ(LevelLayout::ClueDepth(0, options), LevelLayout::ClueDepth(1, options));

    const BoardExtent full = LevelLayout::Extent(20, 20, 10, 10, centre, options);
    EXPECT_EQ(full.left, 72);
    EXPECT_EQ(full.top, 36);
    EXPECT_EQ(full.right, 768);
    EXPECT_EQ(full.bottom, 732);
    EXPECT_TRUE(LevelLayout::Fits(full, options));
    EXPECT_FALSE(LevelLayout::Fits(LevelLayout::Extent(21, 21, 11, 11, centre, options), options));
}

// Every board and its drawn strips are centred in the free area left of the
// control column, with the board's corner on whole pixels.
TEST(LevelLayout, PositionCentresEveryBoardWithItsDrawnStripsLeftOfTheControls) {
    const LayoutOptions options;
    const int depth = LevelLayout::ClueDepth(LevelLayout::MaxRunCount(20), options);
    ASSERT_EQ(options.stripDepth, depth);
    const int sizes[][2] = {{5, 5}, {7, 3}, {10, 10}, {15, 12}, {20, 20}, {4, 20}};
    for (const auto& size : sizes) {
        const BoardPoint centre = LevelLayout::PositionFor(size[0], size[1], options);
        const BoardExtent drawn = LevelLayout::Extent(size[0], size[1], 10, 10, centre, options);
        EXPECT_NEAR(drawn.left, options.areaRight - drawn.right, 1.0) << size[0] << " x " << size[1];
        EXPECT_NEAR(drawn.top, options.screenHeight - drawn.bottom, 1.0) << size[0] << " x " << size[1];
        const double boardLeft = drawn.left + depth;
        EXPECT_EQ(boardLeft, static_cast<int>(boardLeft)) << size[0] << " x " << size[1];
        EXPECT_LE(drawn.right, options.areaRight);
    }
}

LevelPicture Picture(const std::string& text) {
    return LevelPicture::Parse(text, "p.txt");
}

std::string CheckError(const LevelPicture& picture, const LevelSettings& settings) {
    try {
        LevelTool::Check(picture, settings);
    } catch (const LevelError& error) {
        return error.what();
    }
    return "";
}

LevelSettings DefaultSettings() {
    LevelSettings settings;
    settings.position = LevelLayout::DefaultPosition(settings.layout);
    return settings;
}

TEST(LevelTool, RefusesUnfairPicturesAndBoardsOffTheScreen) {
    const LevelSettings settings = DefaultSettings();
    EXPECT_EQ(CheckError(Picture(".#.\n###\n.#.\n"), settings), "");
    EXPECT_EQ(CheckError(Picture("name: Diagonal\n\n.#.\n#..\n...\n"), settings),
              "p.txt:3: not solvable by row and column logic alone: 4 cells stay open, the first at row 1, "
              "column 1");

    LevelSettings tooMany = settings;
    tooMany.bonuses = 6;
    EXPECT_EQ(CheckError(Picture(".#.\n###\n.#.\n"), tooMany), "p.txt:1: bonuses 6 exceed the 5 filled cells");
    EXPECT_EQ(CheckError(Picture("bonuses: 6\n.#.\n###\n.#.\n"), tooMany),
              "p.txt:1: bonuses 6 exceed the 5 filled cells");

    // Moved up, a 20 x 20 board fits with one number per line, not with ten.
    std::string solid;
    std::string checkered;
    for (int r = 0; r < 20; ++r) {
        solid += std::string(20, '#') + "\n";
        std::string row;
        for (int c = 0; c < 20; ++c) {
            row += (r + c) % 2 == 0 ? '#' : '.';
        }
        checkered += row + "\n";
    }
    LevelSettings higher = settings;
    higher.position = {615, 400};
    EXPECT_EQ(CheckError(Picture(solid), higher), "");
    EXPECT_EQ(CheckError(Picture(checkered), higher),
              "p.txt:1: board 20 x 20 with its clue strips covers x 164..860, y -51..645, beyond the "
              "1024 x 768 screen less its margin of 8");
    // At the default position three more rows (a sixth block, partly
    // filled) no longer fit below.
    const std::string row(20, '#');
    EXPECT_EQ(CheckError(Picture(solid + row + "\n" + row + "\n" + row + "\n"), settings),
              "p.txt:1: board 20 x 23 with its clue strips covers x 252..768, y 179..769, beyond the "
              "1024 x 768 screen less its margin of 8");
}

std::vector<std::string> Attributes(pugi::xml_node node) {
    std::vector<std::string> pairs;
    for (pugi::xml_attribute attribute : node.attributes()) {
        pairs.push_back(std::string(attribute.name()) + "=" + attribute.value());
    }
    return pairs;
}

TEST(LevelWriter, WritesSettingsSpritesAndCellsRowByRow) {
    LevelSettings settings = DefaultSettings();
    settings.bonuses = 2;
    pugi::xml_document document;
    LevelWriter::Build(document, Picture("name: Plus\n.#..\n###.\n"), settings);

    const pugi::xml_node level = document.first_child().next_sibling();
    ASSERT_STREQ(level.name(), "level");
    EXPECT_STREQ(level.attribute("name").value(), "Plus");
    const pugi::xml_node node = level.child("settings");
    EXPECT_EQ(Attributes(node), (std::vector<std::string>{"elSize=24 24", "grid=4 2", "block=5 5",
                                                          "shiftBlock=-2 -2", "position=523 487",
                                                          "bonuses=2"}));
    const struct {
        const char* name;
        const char* texture;
        const char* hotSpot;
        const char* size;
    } sprites[] = {
        {"block", "data/share/gameplay block.png", "HS_UL", "124 124"},
        {"selection_yes", "data/share/gameplay selection_yes.png", "HS_MID", "24 24"},
        {"selection_no", "data/share/gameplay selection_no.png", "HS_MID", "24 24"},
    };
    for (const auto& sprite : sprites) {
        const pugi::xml_node child = node.child(sprite.name);
        ASSERT_TRUE(child) << sprite.name;
        EXPECT_STREQ(child.attribute("TEXTURE").value(), sprite.texture);
        EXPECT_STREQ(child.child_value("HOT_SPOT"), sprite.hotSpot);
        EXPECT_STREQ(child.child_value("SIZE"), sprite.size);
    }

    std::string types;
    for (pugi::xml_node cell : level.child("gElements").children()) {
        types += cell.attribute("type").value() + std::string(" ");
    }
    EXPECT_EQ(types, "101 100 101 101 100 100 100 101 ");
}

TEST(LevelWriter, WritesTheChosenLayout) {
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
    EXPECT_FALSE(document.child("level").attribute("name"));
    EXPECT_STREQ(node.attribute("elSize").value(), "20 30");
    EXPECT_STREQ(node.attribute("block").value(), "4 3");
    EXPECT_STREQ(node.attribute("shiftBlock").value(), "-3 0");
    EXPECT_STREQ(node.attribute("position").value(), "100.5 200.25");
    EXPECT_STREQ(node.attribute("bonuses").value(), "0");
    EXPECT_STREQ(node.child("block").attribute("TEXTURE").value(), "art tile.png");
    EXPECT_STREQ(node.child("block").child_value("SIZE"), "86 90");
}

class LevelToolRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("leveltool_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    int Run(std::vector<std::string> arguments) {
        out.str("");
        err.str("");
        return LevelTool::Run(arguments, out, err);
    }

    fs::path folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(LevelToolRun, WritesALevelFileWithTheFlagsApplied) {
    const std::string picture = Write("plus.txt", "name: Plus\n.#.\n###\n.#.\n");
    const std::string level = (folder / "level01.xml").string();
    ASSERT_EQ(Run({"--cell", "20", "--shift", "-3,-1", "--position", "400,300", "--bonuses", "3",
                   "--yes-texture", "art yes.png", picture, level}),
              0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(level.c_str()));
    const pugi::xml_node node = document.child("level").child("settings");
    EXPECT_STREQ(node.attribute("elSize").value(), "20 20");
    EXPECT_STREQ(node.attribute("shiftBlock").value(), "-3 -1");
    EXPECT_STREQ(node.attribute("position").value(), "400 300");
    EXPECT_STREQ(node.attribute("bonuses").value(), "3");
    EXPECT_STREQ(node.child("selection_yes").attribute("TEXTURE").value(), "art yes.png");
    EXPECT_EQ(std::distance(document.child("level").child("gElements").children().begin(),
                            document.child("level").child("gElements").children().end()),
              9);
    EXPECT_FALSE(fs::exists(level + ".tmp"));

    // The picture's own header wins over --bonuses.
    Write("plus.txt", "bonuses: 1\n.#.\n###\n.#.\n");
    ASSERT_EQ(Run({"--bonuses", "3", picture, level}), 0) << err.str();
    ASSERT_TRUE(document.load_file(level.c_str()));
    EXPECT_STREQ(document.child("level").child("settings").attribute("bonuses").value(), "1");
}

TEST_F(LevelToolRun, RefusesWithOneLineAndWritesNothing) {
    const std::string level = (folder / "out.xml").string();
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
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_FALSE(fs::exists(level)) << c.error;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
    }
}

TEST_F(LevelToolRun, PrintsHelp) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("usage: leveltool"), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
