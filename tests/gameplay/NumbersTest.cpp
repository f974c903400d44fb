// Clue runs from the picture, crossing as cells are revealed, and
// un-crossing on undo.
#include <gtest/gtest.h>

#include "tests/gameplay/PuzzleFixture.h"

using namespace PuzzleTest;

namespace {

struct Span {
    int first;
    int last;
    int length;
    bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Span& s) {
    return out << "{" << s.first << ".." << s.last << " len " << s.length << "}";
}

}  // namespace

class NumbersTest : public PuzzleFixture {
protected:
    std::vector<Span> RowSpans(int row) {
        std::vector<Span> spans;
        for (const gcNumber* run : process.Numbers().RowRuns()[static_cast<std::size_t>(row)]) {
            EXPECT_EQ(run->startRow, row);
            EXPECT_EQ(run->endRow, row);
            spans.push_back({run->startColumn, run->endColumn, run->length});
        }
        return spans;
    }
    std::vector<Span> ColumnSpans(int column) {
        std::vector<Span> spans;
        for (const gcNumber* run : process.Numbers().ColumnRuns()[static_cast<std::size_t>(column)]) {
            EXPECT_EQ(run->startColumn, column);
            spans.push_back({run->startRow, run->endRow, run->length});
        }
        return spans;
    }
    // "x" for a crossed run, "-" for one that is not, in line order.
    std::string RowCrossing(int row) {
        std::string marks;
        for (const gcNumber* run : process.Numbers().RowRuns()[static_cast<std::size_t>(row)]) marks += run->crossed ? 'x' : '-';
        return marks;
    }
    std::string ColumnCrossing(int column) {
        std::string marks;
        for (const gcNumber* run : process.Numbers().ColumnRuns()[static_cast<std::size_t>(column)]) marks += run->crossed ? 'x' : '-';
        return marks;
    }
    void Open(int column, int row, GEElement::Type tool) { Reveal({column, row}, {column, row}, tool); }
    void OpenRight(int column, int row) { Open(column, row, Cell(column, row)->type); }
};

TEST_F(NumbersTest, RunsOfRowsAndColumns) {
    ASSERT_TRUE(Load({"##.###", "......", "#.#.#."}));
    EXPECT_EQ(RowSpans(0), (std::vector<Span>{{0, 1, 2}, {3, 5, 3}}));
    EXPECT_EQ(RowSpans(1), (std::vector<Span>{{0, 5, 0}}));
    EXPECT_EQ(RowSpans(2), (std::vector<Span>{{0, 0, 1}, {2, 2, 1}, {4, 4, 1}}));
    EXPECT_EQ(ColumnSpans(0), (std::vector<Span>{{0, 0, 1}, {2, 2, 1}}));
    EXPECT_EQ(ColumnSpans(1), (std::vector<Span>{{0, 0, 1}}));
    EXPECT_EQ(ColumnSpans(5), (std::vector<Span>{{0, 0, 1}}));
    ASSERT_TRUE(Load({"#", "#", "#"}));
    EXPECT_EQ(ColumnSpans(0), (std::vector<Span>{{0, 2, 3}}));
}

// The clue cases of a single row; every column is a single cell, so only
// the row's rules are at work.
TEST_F(NumbersTest, CrossingOneRow) {
    struct Step {
        int column;
        const char* marks;  // the row's crossing after the reveal
        bool wrong = false;  // revealed with the other tool
    };
    struct Case {
        const char* row;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // "3 1": the unique longest crosses once revealed.
        {"###.#.", {{0, "--"}, {1, "--"}, {2, "x-"}}},
        // "3 1": the last run is fixed once its cell is open (nothing fits
        // after it); the last filled cell crosses the whole row.
        {"###.#.", {{4, "-x"}, {1, "-x"}, {0, "-x"}, {2, "xx"}}},
        // "2 2": the first run is fixed (nothing before it), not the unique
        // longest.
        {"##..##", {{0, "--"}, {1, "x-"}}},
        // "1 1": a 1 still fits before and after the first run until
        // column 0 is opened.
        {"..#..#.", {{2, "--"}, {0, "x-"}}},
        // A wrong reveal counts like a right one.
        {"..#..#.", {{0, "--"}, {2, "x-", true}}},
        // An empty row is crossed only when every cell is opened.
        {"...", {{0, "-"}, {1, "-"}, {2, "x"}}},
        // "3 1 1": the last 1 crosses (fixed), and the next pass crosses the
        // middle 1 because its neighbour is crossed.
        {"###.#.#", {{4, "---"}, {6, "-xx"}}},
    };
    for (const Case& c : cases) {
        const std::string row = c.row;
        ASSERT_TRUE(Load({row}));
        for (const Step& step : c.steps) {
            const GEElement::Type type = Cell(step.column, 0)->type;
            Open(step.column, 0, step.wrong ? (type == GEElement::FILLED ? GEElement::EMPTY : GEElement::FILLED) : type);
            EXPECT_EQ(RowCrossing(0), step.marks) << c.row << " after column " << step.column;
        }
    }
}

TEST_F(NumbersTest, SpanSolvedFixedRunsAndFreeRoom) {
    ASSERT_TRUE(Load({"#.##..#"}));
    gcNumbers& numbers = process.Numbers();
    EXPECT_FALSE(numbers.IsRowSpanSolved(0, 2, 3));
    EXPECT_FALSE(numbers.IsRowSpanSolved(0, 4, 5));  // empty span, unopened
    EXPECT_EQ(numbers.MeasureFreeSpan(0, 0, 6, 0), 7);
    OpenRight(2, 0);
    OpenRight(3, 0);
    OpenRight(5, 0);
    EXPECT_TRUE(numbers.IsRowSpanSolved(0, 2, 3));
    EXPECT_FALSE(numbers.IsRowSpanSolved(0, 4, 5));
    EXPECT_TRUE(numbers.IsRowSpanSolved(0, 5, 5));
    // Opened filled cells keep a one-cell margin; an opened empty cell
    // just ends a stretch.
    EXPECT_EQ(numbers.MeasureFreeSpan(0, 0, 1, 0), 2);
    EXPECT_EQ(numbers.MeasureFreeSpan(0, 0, 2, 0), 1);
    EXPECT_EQ(numbers.MeasureFreeSpan(4, 0, 6, 0), 1);
    EXPECT_EQ(numbers.FindUniqueLongestRowRun(0), numbers.RowRuns()[0][1]);
    ASSERT_TRUE(Load({"#.#"}));
    EXPECT_EQ(numbers.FindUniqueLongestRowRun(0), nullptr);
    EXPECT_EQ(numbers.FindUniqueLongestColumnRun(0), numbers.ColumnRuns()[0][0]);
    EXPECT_TRUE(numbers.IsColumnRunFixed(*numbers.ColumnRuns()[0][0]));
}

// Undo un-crosses the runs of the undone cells' row and column only, and
// nothing is evaluated again.
TEST_F(NumbersTest, UndoUncrossesOnlyRunsHoldingTheUndoneCells) {
    ASSERT_TRUE(Load({"##.", "...", "#.#"}));
    // Column 2 is empty in rows 0..1 and filled in row 2.
    Reveal({0, 0}, {1, 0}, GEElement::FILLED);  // row 0 solved
    Reveal({0, 1}, {2, 1}, GEElement::EMPTY);   // row 1 (empty) solved
    Reveal({0, 2}, {2, 2}, GEElement::FILLED);  // row 2 solved; (1,2) wrong
    EXPECT_EQ(RowCrossing(0), "x");
    EXPECT_EQ(RowCrossing(1), "x");
    EXPECT_EQ(RowCrossing(2), "xx");
    EXPECT_EQ(ColumnCrossing(1), "x");
    EXPECT_EQ(ColumnCrossing(0), "xx");

    // Undo the last command (row 2): its row runs and the runs of columns
    // 0, 1 and 2 holding row-2 cells go; rows 0 and 1 stay crossed.
    ASSERT_TRUE(process.Undo());
    EXPECT_EQ(RowCrossing(0), "x");
    EXPECT_EQ(RowCrossing(1), "x");
    EXPECT_EQ(RowCrossing(2), "--");
    EXPECT_EQ(ColumnCrossing(0), "x-");  // the run at row 0 stays
    EXPECT_EQ(ColumnCrossing(1), "x");   // column 1's run spans rows 0..0 only
    EXPECT_EQ(ColumnCrossing(2), "-");

    // Undo row 1: the empty row's zero run and nothing in row 0.
    ASSERT_TRUE(process.Undo());
    EXPECT_EQ(RowCrossing(1), "-");
    EXPECT_EQ(RowCrossing(0), "x");
}

TEST_F(NumbersTest, EmptyColumnZeroRunUncrossedByAnyOfItsCells) {
    ASSERT_TRUE(Load({"#.", "#."}));
    Reveal({1, 0}, {1, 1}, GEElement::EMPTY);
    EXPECT_EQ(ColumnCrossing(1), "x");
    gcNumber* zero = process.Numbers().ColumnRuns()[1][0];
    EXPECT_TRUE(zero->crossing.playing);
    // Crossed again by a later evaluation: the animation is not restarted.
    zero->crossing.playing = false;
    process.Numbers().Evaluate(0, 1);
    EXPECT_FALSE(zero->crossing.playing);
    zero->crossing.playing = true;
    Reveal({0, 0}, {0, 0}, GEElement::FILLED);
    ASSERT_TRUE(process.Undo());  // (0,0): column 1 keeps its crossing
    EXPECT_EQ(ColumnCrossing(1), "x");
    ASSERT_TRUE(process.Undo());
    EXPECT_EQ(ColumnCrossing(1), "-");
    EXPECT_FALSE(zero->crossing.playing);
    // Revealing again crosses again.
    Reveal({1, 0}, {1, 1}, GEElement::EMPTY);
    EXPECT_EQ(ColumnCrossing(1), "x");
}

// Evaluation runs inside the cell event, before the process and any later
// listener see it.
TEST_F(NumbersTest, CluesAreSettledBeforeLaterListenersHearTheCell) {
    ASSERT_TRUE(Load({"#"}));
    struct Probe : KEL::gListener {
        gcProcess* process = nullptr;
        std::string seen;
        void OnCell(gcElement*) {
            seen = std::string(process->Numbers().RowRuns()[0][0]->crossed ? "crossed" : "open") + " " +
                   std::to_string(process->List(gcProcess::kOpenedFilled).size());
        }
    } probe;
    probe.process = &process;
    probe.Slot(EV_CELL_RIGHT) = KEL::MakeClosure<&Probe::OnCell>(&probe);
    dispatcher.AddListener(&probe);
    Reveal({0, 0}, {0, 0}, GEElement::FILLED);
    EXPECT_EQ(probe.seen, "crossed 1");
}
