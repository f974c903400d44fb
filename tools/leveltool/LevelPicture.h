#pragma once
// A level's picture as written by hand: optional header lines, then one line
// per row of the grid, '#' for a filled cell and '.' for an empty one.
//
//   ; a comment
//   name: House
//   bonuses: 2
//   ..#..
//   .###.
//   #####
//
// Before the grid, blank lines and lines starting with ';' are skipped and a
// line holding ':' is a header "key: value" (keys "name" and "bonuses", each
// at most once). The first other line starts the grid; its rows follow each
// other without gaps; a blank line or a comment ends it, and only blank lines
// and comments may follow.
// Trailing spaces, tabs and carriage returns are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/leveltool/LineSolver.h"

namespace leveltool {

class LevelPicture {
public:
    static constexpr int kMaxSide = 200;

    std::string file;                  // the name errors are reported with
    std::string name;                  // "name:" header, empty without one
    std::optional<unsigned> bonuses;   // "bonuses:" header
    int bonusesLine = 0;               // its source line
    int columns = 0;
    int rows = 0;
    std::vector<CellState> cells;      // row-major, Filled or Empty
    int firstRowLine = 0;              // source line of row 0 (1-based)

    // Throws LevelError for a ragged, empty or over-large picture, an unknown
    // character or a malformed header.
    static LevelPicture Parse(std::string_view text, const std::string& file);
    // Reads the file and parses it; an unreadable file is a LevelError too.
    static LevelPicture Load(const std::string& path);

    int FilledCount() const;
    int LineOfRow(int row) const { return firstRowLine + row; }
};

}  // namespace leveltool
