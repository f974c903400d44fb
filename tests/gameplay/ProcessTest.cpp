// Selection, the open command with its events and timing, the history with
// undo, progress, and clearing or undoing from inside the events.
#include <gtest/gtest.h>

#include "engine/platform/KCInputState.h"
#include "game/gameplay/gcCommand_Open.h"
#include "tests/gameplay/PuzzleFixture.h"

using namespace PuzzleTest;

namespace {

using Strings = std::vector<std::string>;

std::string Where(const gcProcess::CellList& cells) {
    std::string text;
    for (const gcElement* cell : cells) {
        text += (text.empty() ? "" : " ") + std::to_string(cell->column) + "," + std::to_string(cell->row);
    }
    return text;
}

// Points the engine's pointer at a position for the test's duration.
class Pointer {
public:
    Pointer() : m_saved(KEL::g_MousePosition) { KEL::g_MousePosition = m_xy; }
    ~Pointer() { KEL::g_MousePosition = m_saved; }
    void MoveTo(float x, float y) {
        m_xy[0] = static_cast<int>(x);
        m_xy[1] = static_cast<int>(y);
    }

private:
    int m_xy[2] = {};
    int* m_saved;
};

}  // namespace

class ProcessTest : public PuzzleFixture {
protected:
    gcProcess::CellList& Selection() { return process.List(gcProcess::kSelection); }
    void PointAt(gcElement* cell) { pointer.MoveTo(cell->transform.position.x, cell->transform.position.y); }
    Pointer pointer;
};

TEST_F(ProcessTest, StraightPathsFollowTheLongerAxis) {
    ASSERT_TRUE(Load(std::vector<std::string>(8, "........")));
    struct Case {
        gcCellPoint a, b;
        const char* path;
    };
    const Case cases[] = {
        {{2, 2}, {5, 3}, "2,2 3,2 4,2 5,2"},
        {{2, 2}, {3, 5}, "2,2 2,3 2,4 2,5"},
        {{2, 2}, {4, 4}, "2,2 3,2 4,2"},  // a tie is horizontal
        {{2, 2}, {2, 2}, "2,2"},
        {{2, 2}, {0, 3}, "2,2 1,2 0,2"},
        {{2, 2}, {1, 0}, "2,2 2,1 2,0"},
        {{6, 1}, {9, 1}, "6,1 7,1"},  // off the board: only cells that exist
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Where(process.StraightPath(c.a, c.b)), c.path) << c.a.column << "," << c.a.row;
    }
}

TEST_F(ProcessTest, DragGrowsShrinksAndRespectsBlockedCells) {
    ASSERT_TRUE(Load(std::vector<std::string>(6, "......")));
    recorder.Take();
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {2, 2}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::EMPTY, {5, 3}, false));
    EXPECT_EQ(Where(Selection()), "2,2 3,2 4,2 5,2");
    EXPECT_EQ(process.CurrentTool(), GEElement::EMPTY);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_SELECTION_BEGIN 2,2+", "EV_SELECTION_BEGAN 2,2+",
                                        "EV_SELECTION_EXTEND 5,2x", "EV_SELECTION_EXTENDED 5,2x"}));
    // The same end cell again changes nothing and posts nothing.
    EXPECT_FALSE(process.ExtendSelection(GEElement::EMPTY, {5, 2}, false));
    EXPECT_TRUE(recorder.Take().empty());
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {3, 2}, false));
    EXPECT_EQ(Where(Selection()), "2,2 3,2");
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {2, 2}, false));
    EXPECT_EQ(Where(Selection()), "2,2");

    // A blocked target keeps the path; a blocked cell inside a path is taken.
    Cell(4, 2)->blocked = true;
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {3, 2}, false));
    recorder.Take();
    EXPECT_FALSE(process.ExtendSelection(GEElement::FILLED, {4, 2}, false));
    EXPECT_EQ(Where(Selection()), "2,2 3,2");
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {5, 2}, false));
    EXPECT_EQ(Where(Selection()), "2,2 3,2 4,2 5,2");
    // A press on a blocked cell starts nothing.
    recorder.Take();
    EXPECT_FALSE(process.BeginSelectionAt(GEElement::FILLED, {4, 2}, false));
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {4, 2}, true));
    // The level start unblocks every cell.
    dispatcher.Post(EV_LEVEL_STARTED);
    EXPECT_FALSE(Cell(4, 2)->blocked);
}

TEST_F(ProcessTest, HoverWithoutDragAndPointerDrags) {
    ASSERT_TRUE(Load(std::vector<std::string>(6, "......")));
    recorder.Take();
    PointAt(Cell(1, 1));
    EXPECT_TRUE(process.MoveSelection(GEElement::FILLED));
    EXPECT_FALSE(process.MoveSelection(GEElement::FILLED));  // same cell
    PointAt(Cell(2, 1));
    EXPECT_TRUE(process.MoveSelection(GEElement::FILLED));
    EXPECT_EQ(Where(Selection()), "2,1");
    EXPECT_EQ(recorder.Take(), (Strings{"EV_SELECTION_EXTEND 1,1+", "EV_SELECTION_EXTENDED 1,1+",
                                        "EV_SELECTION_EXTEND 2,1+", "EV_SELECTION_EXTENDED 2,1+"}));
    // A hovered cell is never applied.
    EXPECT_FALSE(process.ApplySelection(GEElement::FILLED, false));
    // Off the board the hovered cell goes without an event.
    pointer.MoveTo(board.originX - 40.0f, board.originY);
    EXPECT_FALSE(process.MoveSelection(GEElement::FILLED));
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(recorder.Take().empty());

    // A drag with the pointer: press on (1,1), move to (1,4).
    PointAt(Cell(1, 1));
    ASSERT_TRUE(process.BeginSelection(GEElement::FILLED));
    PointAt(Cell(2, 4));
    ASSERT_TRUE(process.MoveSelection(GEElement::FILLED));
    EXPECT_EQ(Where(Selection()), "1,1 1,2 1,3 1,4");
    // Leaving the board during a drag keeps the path.
    pointer.MoveTo(board.originX - 40.0f, board.originY);
    EXPECT_FALSE(process.MoveSelection(GEElement::FILLED));
    EXPECT_EQ(Selection().size(), 4u);
}

TEST_F(ProcessTest, CancelClearsTheDrag) {
    ASSERT_TRUE(Load({"....", "...."}));
    EXPECT_FALSE(process.CancelSelection(false));  // nothing selected
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    recorder.Take();
    EXPECT_TRUE(process.CancelSelection(false));
    EXPECT_EQ(recorder.Take(), (Strings{"EV_SELECTION_CANCELLED", "EV_SELECTION_CLEARED"}));
    EXPECT_FALSE(process.IsSelecting());
    EXPECT_FALSE(process.ApplySelection(GEElement::FILLED, false));

    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {1, 0}, true));
    Cell(1, 0)->blocked = true;
    recorder.Take();
    EXPECT_FALSE(process.CancelSelection(false));
    EXPECT_TRUE(process.CancelSelection(true));
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_TRUE(Selection().empty());
}

// Cells reveal one after another, a step apart in accumulated update time
// (the timer starts on its first update and counts from the next); each
// posts right or wrong, the last one then the done event. A cell already
// opened is dropped and does not take a step.
TEST_F(ProcessTest, OpenRevealsCellAfterCellAndReportsOnce) {
    ASSERT_TRUE(Load({"##.##"}));
    Reveal({1, 0}, {1, 0}, GEElement::FILLED);
    const float step = 0.5f;
    const float delta = 0.25f;
    board.settings.SetFloat("open_delay", step);
    recorder.only = {EV_CELL_RIGHT, EV_CELL_WRONG, EV_OPEN_DONE, EV_OPEN_DONE_WITH_ERRORS};
    recorder.Take();

    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {4, 0}, false));
    ASSERT_TRUE(process.ApplySelection(GEElement::FILLED, false));
    ASSERT_EQ(process.History().History().size(), 2u);
    auto* command = static_cast<gcCommand_Open*>(process.History().History().back());
    EXPECT_EQ(Where(command->Cells()), "0,0 2,0 3,0 4,0");
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(recorder.events.empty());  // nothing opens before the first update

    const gcElement* order[] = {Cell(0, 0), Cell(2, 0), Cell(3, 0), Cell(4, 0)};
    float counted = 0.0f;  // time the timers have counted
    float countedBefore = 0.0f;
    int revealed = 0;
    for (int update = 1; update <= 20 && revealed < 4; ++update) {
        countedBefore = counted;
        Frames(1, delta);
        if (update > 1) counted += delta;
        while (revealed < 4 && order[revealed]->opened) {
            const float due = static_cast<float>(revealed) * step;
            EXPECT_GE(counted, due) << "cell " << revealed;
            if (update > 2) {
                EXPECT_LT(countedBefore, due) << "cell " << revealed;
            }
            ++revealed;
            EXPECT_EQ(command->IsDone(), revealed == 4);
        }
        for (int later = revealed; later < 4; ++later) EXPECT_FALSE(order[later]->opened);
    }
    EXPECT_EQ(revealed, 4);
    EXPECT_TRUE(command->IsDone());
    EXPECT_FALSE(command->AllRight());
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_RIGHT 0,0", "EV_CELL_WRONG 2,0", "EV_CELL_RIGHT 3,0",
                                        "EV_CELL_RIGHT 4,0", "EV_OPEN_DONE_WITH_ERRORS 4"}));
    EXPECT_FLOAT_EQ(process.GetProgress(), 1.0f);
}

TEST_F(ProcessTest, ReleasedButtonPicksTheToolAndOpenedCellsAreSkipped) {
    ASSERT_TRUE(Load({"#.#"}));
    recorder.only = {EV_CELL_RIGHT, EV_CELL_WRONG, EV_OPEN_DONE, EV_OPEN_DONE_WITH_ERRORS};
    // Dragged with the fill tool, released with the cross tool.
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {1, 0}, false));
    ASSERT_TRUE(process.ApplySelection(GEElement::EMPTY, false));
    Frames(2, 0.0f);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_WRONG 0,0", "EV_CELL_RIGHT 1,0", "EV_OPEN_DONE_WITH_ERRORS 2"}));

    // A selection of opened cells only: applied without effect.
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {1, 0}, false));
    EXPECT_TRUE(process.ApplySelection(GEElement::FILLED, false));
    Frames(3, 0.1f);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(process.History().History().size(), 1u);
    EXPECT_FALSE(process.IsSelecting());

    // A cell still revealing is busy: a second open drops it.
    board.settings.SetFloat("open_delay", 1.0f);
    ASSERT_TRUE(process.OpenCell({2, 0}));
    EXPECT_FALSE(Cell(2, 0)->Open(GEElement::FILLED, nullptr, nullptr, 0.0f));
    EXPECT_FALSE(process.OpenCell({7, 0}));
    Frames(2, 0.0f);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_RIGHT 2,0", "EV_OPEN_DONE 1"}));
}

TEST_F(ProcessTest, UndoTakesTheNewestFinishedCommand) {
    ASSERT_TRUE(Load({"###", "..."}));
    EXPECT_FALSE(process.Undo());  // nothing finished
    Reveal({0, 0}, {1, 0}, GEElement::FILLED);
    EXPECT_FLOAT_EQ(process.GetProgress(), 2.0f / 3.0f);

    // A second command still revealing is skipped in favour of the first.
    board.settings.SetFloat("open_delay", 1.0f);
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {2, 0}, false));
    ASSERT_TRUE(process.ExtendSelection(GEElement::FILLED, {2, 1}, false));
    ASSERT_TRUE(process.ApplySelection(GEElement::FILLED, false));
    Frames(2, 0.0f);  // (2,0) open, (2,1) waits a second
    EXPECT_TRUE(Cell(2, 0)->opened);
    recorder.only = {EV_OPEN_UNDONE};
    recorder.Take();
    ASSERT_TRUE(process.Undo());
    EXPECT_EQ(recorder.Take(), (Strings{"EV_OPEN_UNDONE 2"}));
    EXPECT_FALSE(Cell(0, 0)->opened);
    EXPECT_FALSE(Cell(1, 0)->opened);
    EXPECT_TRUE(Cell(2, 0)->opened);
    EXPECT_EQ(Where(process.List(gcProcess::kOpenedFilled)), "2,0");
    EXPECT_EQ(process.History().History().size(), 1u);
    // The running one cannot be undone until it has finished.
    EXPECT_FALSE(process.Undo());
    Frames(5, 0.25f);
    ASSERT_TRUE(process.Undo());
    EXPECT_EQ(recorder.Take(), (Strings{"EV_OPEN_UNDONE 2"}));
    EXPECT_FLOAT_EQ(process.GetProgress(), 0.0f);
    EXPECT_TRUE(process.History().History().empty());

    // The hint's single-cell open is undoable like any other.
    ASSERT_TRUE(process.OpenCell({1, 0}));
    Frames(2, 0.0f);
    ASSERT_TRUE(process.Undo());
    EXPECT_FALSE(Cell(1, 0)->opened);

    ASSERT_TRUE(Load({"..."}));
    EXPECT_FLOAT_EQ(process.GetProgress(), 0.0f);  // no filled cells: never solved
}

// A restart from inside a cell event and an undo from inside the done event:
// the events keep their order and nothing is used after it was deleted.
TEST_F(ProcessTest, ClearingOrUndoingFromInsideTheEvents) {
    struct Listener : KEL::gListener {
        gcProcess* process = nullptr;
        int clearOn = -1;
        int undoOn = -1;
        void OnCell(gcElement* cell) {
            if (cell->column == clearOn) process->Clear();
        }
        void OnDone(const std::vector<gcElement*>*) {
            if (undoOn >= 0) process->Undo();
        }
    } listener;
    listener.process = &process;
    listener.Slot(EV_CELL_RIGHT) = KEL::MakeClosure<&Listener::OnCell>(&listener);
    listener.Slot(EV_OPEN_DONE) = KEL::MakeClosure<&Listener::OnDone>(&listener);
    dispatcher.AddListener(&listener);
    // A listener after the one that undoes still gets a valid cell list.
    struct Reader : KEL::gListener {
        std::vector<std::size_t> sizes;
        void OnDone(const std::vector<gcElement*>* cells) {
            sizes.push_back(cells->size());
            for (const gcElement* cell : *cells) EXPECT_GE(cell->column, 0);
        }
    } reader;
    reader.Slot(EV_OPEN_DONE) = KEL::MakeClosure<&Reader::OnDone>(&reader);
    dispatcher.AddListener(&reader);

    ASSERT_TRUE(Load({"###"}));
    listener.undoOn = 1;
    recorder.only = {EV_CELL_RIGHT, EV_OPEN_DONE, EV_OPEN_UNDONE};
    Reveal({0, 0}, {2, 0}, GEElement::FILLED);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_RIGHT 0,0", "EV_CELL_RIGHT 1,0", "EV_CELL_RIGHT 2,0",
                                        "EV_OPEN_DONE 3", "EV_OPEN_UNDONE 3"}));
    EXPECT_EQ(reader.sizes, (std::vector<std::size_t>{3}));
    EXPECT_TRUE(process.History().History().empty());
    EXPECT_FALSE(Cell(0, 0)->opened);

    listener.undoOn = -1;
    listener.clearOn = 1;
    Reveal({0, 0}, {2, 0}, GEElement::FILLED);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_RIGHT 0,0", "EV_CELL_RIGHT 1,0"}));
    EXPECT_TRUE(process.List(gcProcess::kAllCells).empty());
    EXPECT_TRUE(process.List(gcProcess::kOpenedFilled).empty());
    EXPECT_TRUE(process.History().History().empty());
    Frames(3, 0.1f);
    listener.clearOn = -1;
    ASSERT_TRUE(Load({"#"}));
    Reveal({0, 0}, {0, 0}, GEElement::FILLED);
    EXPECT_FLOAT_EQ(process.GetProgress(), 1.0f);
}
