/*
 * Checks how picture text becomes a level picture: optional headers and comments, then one block
 * of rows made of '#' and '.'. Good text is parsed and its fields are compared; bad text must end
 * in a LevelError whose whole message is fixed, file name and line number included. Loading from
 * disk is tried for a missing file.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/leveltool/LevelError.h"
#include "tools/leveltool/LevelPicture.h"

namespace {

using leveltool::CellState;
using leveltool::LevelError;
using leveltool::LevelPicture;

// Builds a picture of equal rows, each ended by a newline, for the tests at the size limit of 200.
std::string Rows(int count, const std::string& row) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += row + "\n";
    }
    return text;
}

TEST(LevelPicture, ReadsHeaderCommentsAndGrid) {
    const LevelPicture picture = LevelPicture::Parse(
        "; a comment\r\n\r\nname: Small House \r\nbonuses: 2\n\n#.#  \r\n###\n\n; trailing\n\n", "p.txt");
    EXPECT_EQ(picture.name, "Small House");
    ASSERT_TRUE(picture.bonuses);
    EXPECT_EQ(*picture.bonuses, 2u);
    EXPECT_EQ(picture.columns, 3);
    EXPECT_EQ(picture.rows, 2);
    EXPECT_EQ(picture.firstRowLine, 6);
    EXPECT_EQ(picture.FilledCount(), 5);
    EXPECT_EQ(picture.cells[1], CellState::Empty);
    // Cells lie row by row, so with three columns index 3 is the first cell of the second row.
    EXPECT_EQ(picture.cells[3], CellState::Filled);

    const LevelPicture bare = LevelPicture::Parse("#", "q.txt");
    EXPECT_TRUE(bare.name.empty());
    EXPECT_FALSE(bare.bonuses);
    EXPECT_EQ(bare.firstRowLine, 1);
}

TEST(LevelPicture, AcceptsTheLargestGrid) {
    const LevelPicture picture = LevelPicture::Parse(Rows(200, std::string(200, '#')), "big.txt");
    EXPECT_EQ(picture.columns, 200);
    EXPECT_EQ(picture.rows, 200);
}

TEST(LevelPicture, RefusesWithFileAndLine) {
    // Each message names the line at fault. Without any row that is the last line read, 2 for a
    // header and a blank line, and 1 for empty text.
    const struct {
        std::string text;
        std::string message;  // the whole one-line error
    } cases[] = {
        {"##\n#.\n#\n", "p.txt:3: ragged picture: this row has 1 cells, the first row has 2"},
        {"", "p.txt:1: empty picture: no rows"},
        {"name: Nothing\n\n", "p.txt:2: empty picture: no rows"},
        {"; only dots\n...\n...\n", "p.txt:2: empty picture: no filled cell"},
        {"#.#\n#.x\n", "p.txt:2: unknown character 'x' in column 3 (rows hold only '#' and '.')"},
        {"#\t#\n", "p.txt:1: unknown character byte 0x09 in column 2 (rows hold only '#' and '.')"},
        {" ##\n", "p.txt:1: unknown character ' ' in column 1 (rows hold only '#' and '.')"},
        {"#\n\n#\n", "p.txt:3: picture row after the end of the picture (a blank line or comment ends it)"},
        {"#\n; c\n#\n", "p.txt:3: picture row after the end of the picture (a blank line or comment ends it)"},
        {"colour: red\n#\n", "p.txt:1: unknown header \"colour\" (known: name, bonuses)"},
        {"bonuses: two\n#\n", "p.txt:1: header \"bonuses\" needs a whole number, not \"two\""},
        {"bonuses: -1\n#\n", "p.txt:1: header \"bonuses\" needs a whole number, not \"-1\""},
        {"name: a\nname: b\n#\n", "p.txt:2: header \"name\" given twice"},
        {std::string(201, '#') + "\n", "p.txt:1: picture wider than 200 columns (201)"},
        {Rows(201, "#"), "p.txt:201: picture taller than 200 rows"},
    };
    for (const auto& c : cases) {
        try {
            LevelPicture::Parse(c.text, "p.txt");
            // Without this a text that is wrongly accepted would pass unnoticed, as the comparison
            // sits in the handler.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const LevelError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(LevelPicture, RefusesAFileItCannotRead) {
    try {
        LevelPicture::Load("/nonexistent/picture.txt");
        ADD_FAILURE() << "accepted a missing file";
    } catch (const LevelError& error) {
        EXPECT_EQ(std::string(error.what()), "/nonexistent/picture.txt: cannot read the picture file");
    }
}

}  // namespace
