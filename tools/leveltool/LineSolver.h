#pragma once
// Row-and-column logic for picture puzzles. A line is solved by looking at
// every placement of its clue runs that agrees with the cells known so far:
// a cell that is filled in all of them (or empty in all of them) becomes
// known. A picture is solved by repeating that over its rows and columns
// until nothing changes. No guessing: a picture that this cannot finish has
// more than one answer or needs trial and error to solve.
#include <cstdint>
#include <span>
#include <vector>

namespace leveltool {

enum class CellState : std::uint8_t { Unknown, Filled, Empty };

class LineSolver {
public:
    using Runs = std::vector<int>;

    enum class Outcome {
        Solved,         // every cell known
        Stuck,          // logic alone leaves some cells unknown
        Contradiction,  // no placement of the runs fits the known cells
    };

    struct PictureResult {
        Outcome outcome = Outcome::Stuck;
        std::vector<CellState> cells;  // row-major, columns x rows
        // The work it took: sweeps (a pass over the rows, then the columns,
        // that settled at least one cell) and line updates (line solves that
        // settled at least one cell). A measure of how hard the picture is.
        int sweeps = 0;
        int lineUpdates = 0;
    };

    // The clue runs of a line: lengths of its stretches of filled cells, in
    // order. A line without filled cells has no runs (the game shows such a
    // line's clue as a single 0).
    static Runs RunsOf(std::span<const CellState> line);

    // Settles what the runs force on the line, in place. Returns false when no
    // placement of the runs agrees with the known cells (the line is then left
    // as it was). Runs of 0 are skipped (the game's single 0 of an empty
    // line); a negative run fits nowhere.
    static bool SolveLine(std::span<const int> runs, std::span<CellState> line);

    // Solves a columns x rows picture from its row runs (top to bottom) and
    // column runs (left to right), starting from an unknown grid.
    static PictureResult SolvePicture(int columns, int rows, std::span<const Runs> rowRuns,
                                      std::span<const Runs> columnRuns);

    // The runs of every row and every column of a row-major picture.
    static std::vector<Runs> RowRunsOf(int columns, int rows, std::span<const CellState> picture);
    static std::vector<Runs> ColumnRunsOf(int columns, int rows, std::span<const CellState> picture);
};

}  // namespace leveltool
