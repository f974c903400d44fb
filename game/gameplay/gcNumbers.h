#pragma once
// The clue numbers of every row and column, computed from the picture, and
// their crossing: a run is crossed as soon as the revealed cells settle it,
// and un-crossed when an undo hides one of its cells again.
#include <cstdint>
#include <vector>

#include "engine/core/gListener.h"
#include "engine/media/G_ANIMATION.h"
#include "game/gameplay/gcElement.h"

class KCEventDispatcher;

// One clue run: the straight span of cells from start to end, both included.
struct gcNumber {
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    std::int32_t endColumn = 0;
    std::int32_t endRow = 0;
    std::int32_t length = 0;  // filled cells of the run; 0 for an empty line's run
    // Plays from the crossing on; its look comes from the clue panel.
    KEL::G_ANIMATION crossing;
    bool crossed = false;

    // Crosses the run and starts the animation; nothing when crossed already.
    void Cross();
    // Un-crosses the run and stops the animation where it is.
    void Uncross();
    bool ContainsCell(std::int32_t column, std::int32_t row) const;
};

class gcNumbers : public KEL::gListener {
public:
    using Runs = std::vector<gcNumber*>;

    // Registers for the cell and undo events.
    explicit gcNumbers(KCEventDispatcher& dispatcher);
    gcNumbers(const gcNumbers&) = delete;
    gcNumbers& operator=(const gcNumbers&) = delete;
    ~gcNumbers();

    // Replaces both tables by the runs of the cells' types. `cells` is the
    // row-major list of every cell and is read again on every evaluation.
    void BuildRuns(const std::vector<gcElement*>& cells, std::int32_t columns, std::int32_t rows);
    void Clear();

    // A cell was revealed (right or wrong).
    void OnCellChanged(gcElement* cell);
    // Crosses what the revealed cells settle in one row and one column,
    // over and over until a pass crosses nothing more.
    void Evaluate(std::int32_t row, std::int32_t column);
    // Un-crosses every crossed run whose span holds one of the cells.
    void OnUndo(const std::vector<gcElement*>* cells);

    bool IsRowSpanSolved(std::int32_t row, std::int32_t first, std::int32_t last) const;
    bool IsColumnSpanSolved(std::int32_t column, std::int32_t first, std::int32_t last) const;
    bool IsRowRunFixed(const gcNumber& run) const;
    bool IsColumnRunFixed(const gcNumber& run) const;
    gcNumber* FindUniqueLongestRowRun(std::int32_t row) const;
    gcNumber* FindUniqueLongestColumnRun(std::int32_t column) const;
    // The longest stretch of unopened cells from start to end (one line)
    // that could still take a run: it keeps one cell away from an opened
    // filled cell.
    std::int32_t MeasureFreeSpan(std::int32_t startColumn, std::int32_t startRow, std::int32_t endColumn,
                                 std::int32_t endRow) const;

    const std::vector<Runs>& RowRuns() const { return m_rowRuns; }
    const std::vector<Runs>& ColumnRuns() const { return m_columnRuns; }
    std::int32_t Columns() const { return m_columns; }
    std::int32_t Rows() const { return m_rows; }

private:
    // A row (horizontal) or a column, so the two twins share one code.
    struct Line {
        bool horizontal;
        std::int32_t index;
    };

    std::int32_t LineLength(Line line) const;
    const gcElement* CellOf(Line line, std::int32_t at) const;
    std::vector<Runs>& RunsOf(Line line);
    const Runs* LineRuns(Line line) const;
    static std::int32_t RunStart(Line line, const gcNumber& run);
    static std::int32_t RunEnd(Line line, const gcNumber& run);
    bool SpanSolved(Line line, std::int32_t first, std::int32_t last) const;
    std::int32_t FreeSpan(Line line, std::int32_t first, std::int32_t last) const;
    bool RunFixed(Line line, const gcNumber& run) const;
    gcNumber* UniqueLongest(Line line) const;
    // One pass over one line; true when a run rule crossed a run.
    bool EvaluateLine(Line line);
    void BuildLine(Line line);

    std::vector<Runs> m_rowRuns;
    std::vector<Runs> m_columnRuns;
    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    const std::vector<gcElement*>* m_cells = nullptr;
};
