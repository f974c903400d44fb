#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/leveltool/LineSolver.h"

namespace {

using leveltool::CellState;
using leveltool::LineSolver;

// '#' filled, '.' empty, '?' unknown.
std::vector<CellState> Line(const std::string& text) {
    std::vector<CellState> line;
    for (char c : text) {
        line.push_back(c == '#' ? CellState::Filled : c == '.' ? CellState::Empty : CellState::Unknown);
    }
    return line;
}

std::string Text(const std::vector<CellState>& line) {
    std::string text;
    for (CellState cell : line) {
        text += cell == CellState::Filled ? '#' : cell == CellState::Empty ? '.' : '?';
    }
    return text;
}

TEST(LineSolver, RunsOfALine) {
    const struct {
        const char* line;
        LineSolver::Runs runs;
    } cases[] = {
        {"##.###", {2, 3}}, {"...", {}}, {"", {}}, {"#", {1}}, {"#.#.#", {1, 1, 1}}, {".##..#", {2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineSolver::RunsOf(Line(c.line)), c.runs) << c.line;
    }
}

TEST(LineSolver, SolvesLinesFromRunsAndKnownCells) {
    const struct {
        LineSolver::Runs runs;
        const char* before;
        const char* after;
    } cases[] = {
        {{5}, "?????", "#####"},         // full line
        {{}, "????", "...."},            // empty line
        {{0}, "???", "..."},             // the game's single 0 run of an empty line
        {{2, 2}, "?????", "##.##"},      // exactly fills the line
        {{1, 1}, "???", "#.#"},
        {{1, 1}, "????", "????"},        // three placements, no cell shared by all
        {{3}, "?????", "??#??"},         // overlap
        {{2, 2}, "??????", "?#??#?"},
        {{1}, "?#???", ".#..."},         // a known cell pins the run
        {{3}, "?.???", "..###"},         // a known empty cell leaves no room on the left
        {{1, 2}, "#????", "#.?#?"},
        {{2}, "?#?#?", "?#?#?"},         // left as is when no placement fits
    };
    for (const auto& c : cases) {
        std::vector<CellState> line = Line(c.before);
        const bool fits = LineSolver::SolveLine(c.runs, line);
        EXPECT_EQ(Text(line), c.after) << c.before;
        EXPECT_EQ(fits, std::string(c.before) != "?#?#?") << c.before;
    }
}

TEST(LineSolver, ReportsContradictionsAndLeavesTheLineAlone) {
    const struct {
        LineSolver::Runs runs;
        const char* line;
    } cases[] = {
        {{2}, "?.?"}, {{3}, "??"}, {{}, "?#?"}, {{1, 1}, "###"}, {{2}, "#?#"}, {{-1}, "??"}, {{1}, "..."},
    };
    for (const auto& c : cases) {
        std::vector<CellState> line = Line(c.line);
        EXPECT_FALSE(LineSolver::SolveLine(c.runs, line)) << c.line;
        EXPECT_EQ(Text(line), c.line);
    }
}

// Every line of up to six cells, every runs list such a line can have, and
// every mix of known and unknown cells: the solver must keep exactly the
// cells on which all fitting fillings agree.
TEST(LineSolver, MatchesBruteForceOnAllShortLines) {
    for (int n = 0; n <= 6; ++n) {
        std::vector<std::vector<CellState>> fillings;
        for (int bits = 0; bits < (1 << n); ++bits) {
            std::vector<CellState> line(n);
            for (int i = 0; i < n; ++i) {
                line[i] = (bits >> i & 1) ? CellState::Filled : CellState::Empty;
            }
            fillings.push_back(line);
        }
        int knownsCount = 1;
        for (int i = 0; i < n; ++i) {
            knownsCount *= 3;
        }
        for (const std::vector<CellState>& target : fillings) {
            const LineSolver::Runs runs = LineSolver::RunsOf(target);
            std::vector<const std::vector<CellState>*> withRuns;
            for (const std::vector<CellState>& candidate : fillings) {
                if (LineSolver::RunsOf(candidate) == runs) {
                    withRuns.push_back(&candidate);
                }
            }
            for (int knowns = 0; knowns < knownsCount; ++knowns) {
                std::vector<CellState> line(n);
                for (int i = 0, k = knowns; i < n; ++i, k /= 3) {
                    line[i] = static_cast<CellState>(k % 3);
                }
                // Brute force: the cells on which every fitting filling agrees.
                std::vector<int> filledIn(n, 0);
                int fitting = 0;
                for (const std::vector<CellState>* candidate : withRuns) {
                    bool fits = true;
                    for (int i = 0; i < n && fits; ++i) {
                        fits = line[i] == CellState::Unknown || line[i] == (*candidate)[i];
                    }
                    if (fits) {
                        ++fitting;
                        for (int i = 0; i < n; ++i) {
                            filledIn[i] += (*candidate)[i] == CellState::Filled ? 1 : 0;
                        }
                    }
                }
                std::vector<CellState> expected = line;
                for (int i = 0; i < n && fitting > 0; ++i) {
                    if (filledIn[i] == fitting) {
                        expected[i] = CellState::Filled;
                    } else if (filledIn[i] == 0) {
                        expected[i] = CellState::Empty;
                    }
                }
                std::vector<CellState> solved = line;
                ASSERT_EQ(LineSolver::SolveLine(runs, solved), fitting > 0) << Text(line);
                ASSERT_EQ(Text(solved), Text(expected)) << "line " << Text(line) << " target " << Text(target);
            }
        }
    }
}

struct Picture {
    int columns;
    int rows;
    std::vector<CellState> cells;
};

Picture Grid(const std::vector<std::string>& rows) {
    Picture picture{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        const std::vector<CellState> line = Line(row);
        picture.cells.insert(picture.cells.end(), line.begin(), line.end());
    }
    return picture;
}

LineSolver::PictureResult Solve(const Picture& p) {
    return LineSolver::SolvePicture(p.columns, p.rows, LineSolver::RowRunsOf(p.columns, p.rows, p.cells),
                                    LineSolver::ColumnRunsOf(p.columns, p.rows, p.cells));
}

TEST(LineSolver, SolvesUniquePicturesAndStopsOnAmbiguousOnes) {
    // Needs rows and columns in turn: no single line settles the corner.
    const Picture house = Grid({"...#...", "..###..", ".#####.", "#######", ".#####.", ".##.##.", ".##.##."});
    const LineSolver::PictureResult solved = Solve(house);
    EXPECT_EQ(solved.outcome, LineSolver::Outcome::Solved);
    EXPECT_EQ(solved.cells, house.cells);
    // The work: the rows and columns twice over, 17 line solves that settled cells.
    EXPECT_EQ(solved.sweeps, 2);
    EXPECT_EQ(solved.lineUpdates, 17);

    // The rows settle everything at once; the columns only confirm it.
    const Picture blank = Grid({"...", "..."});
    const LineSolver::PictureResult blankSolved = Solve(blank);
    EXPECT_EQ(blankSolved.outcome, LineSolver::Outcome::Solved);
    EXPECT_EQ(blankSolved.sweeps, 1);
    EXPECT_EQ(blankSolved.lineUpdates, 2);

    // Both diagonals have the same clues.
    const LineSolver::PictureResult diagonal = Solve(Grid({"#.", ".#"}));
    EXPECT_EQ(diagonal.outcome, LineSolver::Outcome::Stuck);
    EXPECT_EQ(diagonal.cells, Grid({"??", "??"}).cells);

    // The only picture with its clues, but found by trial and error: no row
    // or column alone settles a single cell of the top two rows.
    const LineSolver::PictureResult trial = Solve(Grid({"#..#", ".##.", "....", "...."}));
    EXPECT_EQ(trial.outcome, LineSolver::Outcome::Stuck);
    EXPECT_EQ(trial.cells, Grid({"????", "????", "....", "...."}).cells);
}

TEST(LineSolver, ReportsContradictoryClues) {
    const std::vector<LineSolver::Runs> rows = {{2}, {2}};
    const std::vector<LineSolver::Runs> columns = {{1}, {1}};
    EXPECT_EQ(LineSolver::SolvePicture(2, 2, rows, columns).outcome, LineSolver::Outcome::Contradiction);
    EXPECT_THROW(LineSolver::SolvePicture(3, 2, rows, columns), std::invalid_argument);
}

}  // namespace
