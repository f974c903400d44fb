#include "tools/leveltool/LineSolver.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace leveltool {

LineSolver::Runs LineSolver::RunsOf(std::span<const CellState> line) {
    Runs runs;
    bool previousFilled = false;
    for (CellState state : line) {
        const bool cell = state == CellState::Filled;
        if (cell) {
            if (previousFilled) {
                ++runs.back();
            } else {
                runs.push_back(1);
            }
        }
        previousFilled = cell;
    }
    return runs;
}

// The line is looked at with one empty cell added at each end, so that every
// run has an empty neighbour on both sides. With m padded cells and k runs:
//   before[j][i]: cells [0, i) can hold runs 0..j-1, and cell i-1 is empty;
//   after[j][i]:  cells [i, m) can hold runs j..k-1, and cell i is empty.
// A cell can be empty when some j has before[j][c+1] and after[j][c]; it can
// be filled when it lies inside a placement of run j at [s, s+len) with
// before[j][s] and after[j+1][s+len]. Both tables take O(k * m).
bool LineSolver::SolveLine(std::span<const int> runsIn, std::span<CellState> line) {
    Runs runs;
    for (int run : runsIn) {
        if (run < 0) {
            return false;
        }
        if (run > 0) {
            runs.push_back(run);
        }
    }
    const int n = static_cast<int>(line.size());
    const int m = n + 2;
    const int k = static_cast<int>(runs.size());

    auto state = [&](int i) { return (i == 0 || i == m - 1) ? CellState::Empty : line[i - 1]; };
    // knownEmpty[i]: how many of the cells [0, i) are known to be empty.
    std::vector<int> knownEmpty(m + 1, 0);
    for (int i = 0; i < m; ++i) {
        knownEmpty[i + 1] = knownEmpty[i] + (state(i) == CellState::Empty ? 1 : 0);
    }
    auto fillable = [&](int from, int to) { return knownEmpty[to] == knownEmpty[from]; };

    const int width = m + 1;
    std::vector<std::uint8_t> before((k + 1) * width, 0);
    std::vector<std::uint8_t> after((k + 1) * width, 0);
    auto at = [width](std::vector<std::uint8_t>& table, int j, int i) -> std::uint8_t& {
        return table[j * width + i];
    };

    at(before, 0, 0) = 1;
    for (int i = 1; i <= m; ++i) {
        if (state(i - 1) == CellState::Filled) {
            continue;
        }
        for (int j = 0; j <= k; ++j) {
            bool ok = at(before, j, i - 1) != 0;
            if (!ok && j > 0) {
                const int start = i - 1 - runs[j - 1];
                ok = start >= 0 && fillable(start, i - 1) && at(before, j - 1, start) != 0;
            }
            at(before, j, i) = ok ? 1 : 0;
        }
    }
    if (at(before, k, m) == 0) {
        return false;
    }

    at(after, k, m) = 1;
    for (int i = m - 1; i >= 0; --i) {
        if (state(i) == CellState::Filled) {
            continue;
        }
        for (int j = k; j >= 0; --j) {
            bool ok = at(after, j, i + 1) != 0;
            if (!ok && j < k) {
                const int end = i + 1 + runs[j];
                ok = end <= m && fillable(i + 1, end) && at(after, j + 1, end) != 0;
            }
            at(after, j, i) = ok ? 1 : 0;
        }
    }

    std::vector<int> fillCover(m + 1, 0);  // difference array of fill placements
    for (int j = 0; j < k; ++j) {
        const int len = runs[j];
        for (int s = 1; s + len <= m - 1; ++s) {
            if (at(before, j, s) != 0 && fillable(s, s + len) && at(after, j + 1, s + len) != 0) {
                ++fillCover[s];
                --fillCover[s + len];
            }
        }
    }

    std::vector<CellState> solved(line.begin(), line.end());
    int cover = fillCover[0];
    for (int c = 1; c <= n; ++c) {
        cover += fillCover[c];
        bool canEmpty = false;
        for (int j = 0; j <= k && !canEmpty; ++j) {
            canEmpty = at(before, j, c + 1) != 0 && at(after, j, c) != 0;
        }
        const bool canFill = cover > 0;
        if (!canEmpty && !canFill) {
            return false;
        }
        if (canEmpty != canFill) {
            solved[c - 1] = canFill ? CellState::Filled : CellState::Empty;
        }
    }
    std::copy(solved.begin(), solved.end(), line.begin());
    return true;
}

LineSolver::PictureResult LineSolver::SolvePicture(int columns, int rows, std::span<const Runs> rowRuns,
                                                   std::span<const Runs> columnRuns) {
    if (columns < 0 || rows < 0 || rowRuns.size() != static_cast<std::size_t>(rows) ||
        columnRuns.size() != static_cast<std::size_t>(columns)) {
        throw std::invalid_argument("LineSolver::SolvePicture: one clue list per row and per column");
    }
    PictureResult result;
    result.cells.assign(static_cast<std::size_t>(columns) * rows, CellState::Unknown);
    std::vector<bool> rowDirty(rows, true);
    std::vector<bool> columnDirty(columns, true);
    std::vector<CellState> line;
    bool settledInSweep = false;

    // Solves every dirty row (or column) once and marks the crossing lines of
    // the cells it settles. Answers whether any line was solved, or nothing
    // when a line has no placement left.
    auto sweep = [&](bool byRows) -> std::optional<bool> {
        const int lines = byRows ? rows : columns;
        const int length = byRows ? columns : rows;
        std::vector<bool>& dirty = byRows ? rowDirty : columnDirty;
        std::vector<bool>& crossDirty = byRows ? columnDirty : rowDirty;
        bool solvedAny = false;
        bool settledAny = false;
        for (int l = 0; l < lines; ++l) {
            if (!dirty[l]) {
                continue;
            }
            dirty[l] = false;
            solvedAny = true;
            auto cell = [&](int i) -> CellState& {
                return result.cells[byRows ? l * columns + i : i * columns + l];
            };
            line.resize(length);
            for (int i = 0; i < length; ++i) {
                line[i] = cell(i);
            }
            if (!SolveLine(byRows ? rowRuns[l] : columnRuns[l], line)) {
                return std::nullopt;
            }
            bool settled = false;
            for (int i = 0; i < length; ++i) {
                if (cell(i) != line[i]) {
                    cell(i) = line[i];
                    crossDirty[i] = true;
                    settled = true;
                }
            }
            if (settled) {
                ++result.lineUpdates;
                settledAny = true;
            }
        }
        settledInSweep = settledInSweep || settledAny;
        return solvedAny;
    };

    for (bool progress = true; progress;) {
        settledInSweep = false;
        const std::optional<bool> rowsSolved = sweep(true);
        const std::optional<bool> columnsSolved = rowsSolved ? sweep(false) : std::nullopt;
        if (!columnsSolved) {
            result.outcome = Outcome::Contradiction;
            return result;
        }
        if (settledInSweep) {
            ++result.sweeps;
        }
        progress = *rowsSolved || *columnsSolved;
    }
    bool complete = true;
    for (CellState cell : result.cells) {
        complete = complete && cell != CellState::Unknown;
    }
    result.outcome = complete ? Outcome::Solved : Outcome::Stuck;
    return result;
}

std::vector<LineSolver::Runs> LineSolver::RowRunsOf(int columns, int rows,
                                                    std::span<const CellState> picture) {
    std::vector<Runs> runs;
    for (int r = 0; r < rows; ++r) {
        runs.push_back(RunsOf(picture.subspan(static_cast<std::size_t>(r) * columns, columns)));
    }
    return runs;
}

std::vector<LineSolver::Runs> LineSolver::ColumnRunsOf(int columns, int rows,
                                                       std::span<const CellState> picture) {
    std::vector<Runs> runs;
    std::vector<CellState> column(rows);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            column[r] = picture[static_cast<std::size_t>(r) * columns + c];
        }
        runs.push_back(RunsOf(column));
    }
    return runs;
}

}  // namespace leveltool
