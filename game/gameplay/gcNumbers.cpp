/*
 * Keeps the runs of filled cells for every row and column and crosses a run off once its cells are
 * open and its place in the line can be told. BuildRuns must come first: it creates the runs and
 * keeps a pointer to the cell table, from which all later answers are read live. A changed cell
 * then evaluates its row and column until nothing more gets crossed, while an undo only removes
 * crosses. Rows and columns share the same code through Line, which turns a position along the
 * line into a column and a row.
 */
#include "game/gameplay/gcNumbers.h"

#include <cstdlib>

#include "engine/core/KCEventDispatcher.h"
#include "game/gameplay/gcGameEvents.h"

void gcNumber::Cross() {
    // EvaluateLine crosses every run of a solved line again on each call; this test keeps the
    // crossing animation from restarting.
    if (crossed) return;
    crossed = true;
    crossing.Start();
}

void gcNumber::Uncross() {
    crossed = false;
    crossing.playing = false;
}

// Tells the run's direction from its larger extent and accepts ends in either order. A run from
// column 2 to 4 in row 1 has dc = 2 and dr = 0, so it holds column 3 of row 1 but nothing in row
// 2.
bool gcNumber::ContainsCell(std::int32_t column, std::int32_t row) const {
    if (startColumn == endColumn && startRow == endRow) return column == startColumn && row == startRow;
    const std::int32_t dc = endColumn - startColumn;
    const std::int32_t dr = endRow - startRow;
    if (std::abs(dc) >= std::abs(dr)) {
        if (row != startRow) return false;
        return dc > 0 ? column >= startColumn && column <= endColumn : column <= startColumn && column >= endColumn;
    }
    if (column != startColumn) return false;
    return dr > 0 ? row >= startRow && row <= endRow : row <= startRow && row >= endRow;
}

gcNumbers::gcNumbers(KCEventDispatcher& dispatcher) {
    Slot(EV_CELL_WRONG) = KEL::MakeClosure<&gcNumbers::OnCellChanged>(this);
    Slot(EV_CELL_RIGHT) = KEL::MakeClosure<&gcNumbers::OnCellChanged>(this);
    Slot(EV_OPEN_UNDONE) = KEL::MakeClosure<&gcNumbers::OnUndo>(this);
    dispatcher.AddListener(this);
}

gcNumbers::~gcNumbers() {
    Clear();
}

// The runs are owned here, so pointers handed out earlier, such as those from the
// FindUniqueLongest methods, dangle after this call and after BuildRuns, which starts with it.
void gcNumbers::Clear() {
    for (auto* table : {&m_rowRuns, &m_columnRuns}) {
        for (Runs& runs : *table) {
            for (gcNumber* run : runs) delete run;
        }
        table->clear();
    }
    m_cells = nullptr;
    m_columns = 0;
    m_rows = 0;
}

void gcNumbers::BuildRuns(const std::vector<gcElement*>& cells, std::int32_t columns, std::int32_t rows) {
    Clear();
    // Only the address is kept: the caller's vector must outlive its use here, and must stay in
    // row order with `columns` cells per row.
    m_cells = &cells;
    m_columns = columns > 0 ? columns : 0;
    m_rows = rows > 0 ? rows : 0;
    m_rowRuns.resize(static_cast<std::size_t>(m_rows));
    m_columnRuns.resize(static_cast<std::size_t>(m_columns));
    for (std::int32_t r = 0; r < m_rows; ++r) BuildLine({true, r});
    for (std::int32_t c = 0; c < m_columns; ++c) BuildLine({false, c});
}

// Walks the line once, opening a run at each filled cell that follows a gap or the line's start
// and stretching it over the next ones. Filled, filled, blank, filled gives a run of length 2 at 0
// to 1 and one of length 1 at 3.
void gcNumbers::BuildLine(Line line) {
    Runs& runs = RunsOf(line)[static_cast<std::size_t>(line.index)];
    const std::int32_t length = LineLength(line);
    auto point = [&](std::int32_t at, std::int32_t* column, std::int32_t* row) {
        *column = line.horizontal ? at : line.index;
        *row = line.horizontal ? line.index : at;
    };
    bool previousEmpty = true;
    for (std::int32_t at = 0; at < length; ++at) {
        const gcElement* cell = CellOf(line, at);
        if (cell == nullptr || !cell->IsFilled()) {
            previousEmpty = true;
            continue;
        }
        if (previousEmpty) {
            auto* run = new gcNumber;
            point(at, &run->startColumn, &run->startRow);
            point(at, &run->endColumn, &run->endRow);
            run->length = 1;
            runs.push_back(run);
        } else {
            gcNumber* run = runs.back();
            point(at, &run->endColumn, &run->endRow);
            run->length += 1;
        }
        previousEmpty = false;
    }
    // A line with no filled cell still gets one run, of length 0 and spanning the whole line, so
    // it too can be crossed and uncrossed.
    if (runs.empty()) {
        auto* run = new gcNumber;
        point(0, &run->startColumn, &run->startRow);
        point(length - 1, &run->endColumn, &run->endRow);
        run->length = 0;
        runs.push_back(run);
    }
}

std::int32_t gcNumbers::LineLength(Line line) const {
    return line.horizontal ? m_columns : m_rows;
}

const gcElement* gcNumbers::CellOf(Line line, std::int32_t at) const {
    if (m_cells == nullptr) return nullptr;
    const std::int32_t column = line.horizontal ? at : line.index;
    const std::int32_t row = line.horizontal ? line.index : at;
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return nullptr;
    // Row by row: with 5 columns, column 2 of row 1 is index 7.
    const auto index = static_cast<std::size_t>(column) + static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(row);
    return index < m_cells->size() ? (*m_cells)[index] : nullptr;
}

// The index is not checked by this or its caller BuildLine, so the tables must be sized first;
// LineRuns is the checked way in.
std::vector<gcNumbers::Runs>& gcNumbers::RunsOf(Line line) {
    return line.horizontal ? m_rowRuns : m_columnRuns;
}

const gcNumbers::Runs* gcNumbers::LineRuns(Line line) const {
    const std::vector<Runs>& table = line.horizontal ? m_rowRuns : m_columnRuns;
    if (line.index < 0 || static_cast<std::size_t>(line.index) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(line.index)];
}

std::int32_t gcNumbers::RunStart(Line line, const gcNumber& run) {
    return line.horizontal ? run.startColumn : run.startRow;
}

std::int32_t gcNumbers::RunEnd(Line line, const gcNumber& run) {
    return line.horizontal ? run.endColumn : run.endRow;
}

// One unopened filled cell fails the span. With filled cells present, blanks may stay closed; with
// none, every cell must be open. A missing cell counts as unopened, and an empty span (first >
// last) as solved.
bool gcNumbers::SpanSolved(Line line, std::int32_t first, std::int32_t last) const {
    bool anyFilled = false;
    bool allOpened = true;
    for (std::int32_t at = first; at <= last; ++at) {
        const gcElement* cell = CellOf(line, at);
        const bool opened = cell != nullptr && cell->opened;
        if (cell != nullptr && cell->IsFilled()) {
            if (!opened) return false;
            anyFilled = true;
        }
        allOpened = allOpened && opened;
    }
    return anyFilled || allOpened;
}

// Length of the longest run that could still fit into the unopened cells of the span.
std::int32_t gcNumbers::FreeSpan(Line line, std::int32_t first, std::int32_t last) const {
    std::int32_t best = 0;
    std::int32_t count = 0;
    for (std::int32_t at = first; at <= last; ++at) {
        const gcElement* cell = CellOf(line, at);
        if (cell == nullptr || !cell->opened) {
            count += 1;
        } else if (cell->IsFilled()) {
            // A run must keep one blank from an opened filled cell, so that cell costs the stretch
            // before it one place and starts the next at -1. Three closed, one opened filled, two
            // closed gives 2 and then 1, so the result is 2.
            best = std::max(best, count - 1);
            count = -1;
        } else {
            best = std::max(best, count);
            count = 0;
        }
    }
    return std::max(best, count);
}

// True as soon as one side of the run has no room for another of its length, counting from beyond
// the blank next to it. In a line of 10, a run at 3 to 4 looks at 6 to 9 and 0 to 1; if cell 1 is
// an opened blank, the left side holds just 1 and the run is fixed.
bool gcNumbers::RunFixed(Line line, const gcNumber& run) const {
    const std::int32_t afterFirst = RunStart(line, run) + run.length + 1;
    const std::int32_t afterLast = LineLength(line) - 1;
    if (afterFirst > afterLast) return true;
    if (FreeSpan(line, afterFirst, afterLast) < run.length) return true;
    const std::int32_t beforeLast = RunEnd(line, run) - run.length - 1;
    if (beforeLast < 0) return true;
    return FreeSpan(line, 0, beforeLast) < run.length;
}

gcNumber* gcNumbers::UniqueLongest(Line line) const {
    const Runs* runs = LineRuns(line);
    if (runs == nullptr || runs->empty()) return nullptr;
    gcNumber* candidate = runs->front();
    for (gcNumber* run : *runs) {
        if (run->length > candidate->length) candidate = run;
    }
    // A tie gives no answer: lengths 3, 1, 3 return null, while 1, 3, 2 return the 3.
    for (gcNumber* run : *runs) {
        if (run != candidate && run->length == candidate->length) return nullptr;
    }
    return candidate;
}

bool gcNumbers::EvaluateLine(Line line) {
    const Runs* runs = LineRuns(line);
    if (runs == nullptr) return false;
    // A solved line crosses all its runs at once and reports no change, since no further pass
    // could add anything to it.
    if (SpanSolved(line, 0, LineLength(line) - 1)) {
        for (gcNumber* run : *runs) run->Cross();
        return false;
    }
    bool changed = false;
    const std::size_t n = runs->size();
    const gcNumber* longest = UniqueLongest(line);
    for (std::size_t i = 0; i < n; ++i) {
        gcNumber* q = (*runs)[i];
        if (q->crossed || !SpanSolved(line, RunStart(line, *q), RunEnd(line, *q))) continue;
        const bool fixed = RunFixed(line, *q);
        const gcNumber* previous = i > 0 ? (*runs)[i - 1] : nullptr;
        const gcNumber* next = i + 1 < n ? (*runs)[i + 1] : nullptr;
        // An opened run is crossed when it cannot be mistaken for another: it is the only longest,
        // it is fixed at an end of the list or beside a shorter run, or a neighbour is already
        // crossed.
        const bool cross = q == longest || (i == 0 && fixed) || (i == n - 1 && fixed) ||
                           (previous != nullptr && previous->crossed) || (next != nullptr && next->crossed) ||
                           (previous != nullptr && previous->length < q->length && fixed) ||
                           (next != nullptr && next->length < q->length && fixed);
        if (cross) {
            q->Cross();
            changed = true;
        }
    }
    return changed;
}

void gcNumbers::Evaluate(std::int32_t row, std::int32_t column) {
    bool changed = true;
    // A new cross can settle its neighbour on the next pass. With runs 1, 3, 1, the last unopened
    // and the first not fixed, pass one crosses the 3, pass two the first 1, and pass three ends
    // the loop. It must end, as each change uses up an uncrossed run.
    while (changed) {
        changed = EvaluateLine({true, row});
        // The call stands before `|| changed` so that the column is evaluated even when the row
        // has changed.
        changed = EvaluateLine({false, column}) || changed;
    }
}

void gcNumbers::OnCellChanged(gcElement* cell) {
    if (cell != nullptr) Evaluate(cell->row, cell->column);
}

void gcNumbers::OnUndo(const std::vector<gcElement*>* cells) {
    if (cells == nullptr) return;
    for (const gcElement* cell : *cells) {
        if (cell == nullptr) continue;
        // Only the cell's own row and column have runs that can hold it.
        for (Line line : {Line{true, cell->row}, Line{false, cell->column}}) {
            const Runs* runs = LineRuns(line);
            if (runs == nullptr) continue;
            for (gcNumber* run : *runs) {
                // Runs that do not hold the cell keep their cross, and nothing is evaluated again
                // here.
                if (run->crossed && run->ContainsCell(cell->column, cell->row)) run->Uncross();
            }
        }
    }
}

bool gcNumbers::IsRowSpanSolved(std::int32_t row, std::int32_t first, std::int32_t last) const {
    return SpanSolved({true, row}, first, last);
}

bool gcNumbers::IsColumnSpanSolved(std::int32_t column, std::int32_t first, std::int32_t last) const {
    return SpanSolved({false, column}, first, last);
}

bool gcNumbers::IsRowRunFixed(const gcNumber& run) const {
    return RunFixed({true, run.startRow}, run);
}

bool gcNumbers::IsColumnRunFixed(const gcNumber& run) const {
    return RunFixed({false, run.startColumn}, run);
}

gcNumber* gcNumbers::FindUniqueLongestRowRun(std::int32_t row) const {
    return UniqueLongest({true, row});
}

gcNumber* gcNumbers::FindUniqueLongestColumnRun(std::int32_t column) const {
    return UniqueLongest({false, column});
}

std::int32_t gcNumbers::MeasureFreeSpan(std::int32_t startColumn, std::int32_t startRow, std::int32_t endColumn,
                                        std::int32_t endRow) const {
    // A single cell is measured as part of its row. The start must not lie beyond the end, or the
    // result is 0.
    if (startRow == endRow) return FreeSpan({true, startRow}, startColumn, endColumn);
    return FreeSpan({false, startColumn}, startRow, endRow);
}
