/*
 * Runs the board of one level: it builds the cells from XML, turns pointer drags and scripted
 * commands into open commands, and steps and draws the result. A selection only gathers cells;
 * ApplySelection hands them to a command in the undo history, and the cell events that come back
 * maintain the list of opened filled cells behind GetProgress. A listener may clear the level in
 * the middle of an update or an event. Clear then buries the cells and the history, and
 * DeleteBuried frees them once nothing is running.
 */
#include "game/gameplay/gcProcess.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelEngine.h"
#include "engine/core/KelRandom.h"
#include "engine/core/KelText.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/media/KCFont.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "game/gameplay/gcBot_Elements.h"
#include "game/gameplay/gcCommand_Open.h"
#include "game/gameplay/gcGameEvents.h"

gcProcess::gcProcess(KCEventDispatcher& dispatcher, gcBoardSettings* board, const gcGameplayLinks& links)
    : m_dispatcher(dispatcher), m_numbers(dispatcher), m_links(links), m_history(std::make_unique<KCCommandList>()),
      m_board(board) {
    // Creates the four lists up front: the const methods read them with at(), which throws for an
    // absent key, and StartEffect ignores a target that has no entry.
    for (int id : {kAllCells, kFilledCells, kOpenedFilled, kSelection}) m_lists[id];
    Slot(EV_LEVEL_STARTED) = KEL::MakeClosure<&gcProcess::OnLevelStarted>(this);
    Slot(EV_CELL_RIGHT) = KEL::MakeClosure<&gcProcess::OnCellOpened>(this);
    Slot(EV_CELL_WRONG) = KEL::MakeClosure<&gcProcess::OnCellOpened>(this);
    Slot(EV_OPEN_UNDONE) = KEL::MakeClosure<&gcProcess::OnOpenUndone>(this);
    dispatcher.AddListener(this);
}

gcProcess::~gcProcess() {
    // The history goes before the cells because its commands refer to them. The buried lists are
    // freed directly further down, without the busy test of DeleteBuried, since there is no later
    // moment to wait for.
    m_history->Clear();
    m_effectBots.Clear();
    for (gcElement* cell : m_lists[kAllCells]) delete cell;
    m_updateDepth = 0;
    m_buriedHistories.clear();
    for (gcElement* cell : m_buriedCells) delete cell;
}

bool gcProcess::IsBusy() const {
    // Cells may be in use further up the call stack in two cases: inside Update, and while the
    // dispatcher is delivering an event.
    return m_updateDepth > 0 || m_dispatcher.IsDispatching();
}

void gcProcess::DeleteBuried() {
    // Objects that cannot be freed yet wait for the next Update or Clear to try again.
    if (IsBusy()) return;
    // Histories first: their commands refer to the buried cells.
    m_buriedHistories.clear();
    for (gcElement* cell : m_buriedCells) delete cell;
    m_buriedCells.clear();
}

// Starts from an empty level and empties it again on failure, so the caller never gets half a
// board. The later steps build on the earlier ones: bonuses are drawn from the filled cells, runs
// are computed from the cells, and the panels are laid out from the runs.
bool gcProcess::Load(pugi::xml_node elements) {
    Clear();
    if (!LoadNumbers() || !BuildCells(elements)) {
        Clear();
        return false;
    }
    MarkBonuses();
    m_numbers.BuildRuns(m_lists[kAllCells], m_board->columns, m_board->rows);
    if (m_panelsLoaded) {
        m_rowPanel.Layout(&m_numbers.RowRuns());
        m_columnPanel.Layout(&m_numbers.ColumnRuns());
    }
    return true;
}

bool gcProcess::LoadNumbers() {
    m_panelsLoaded = false;
    // Without documents the level still loads, only with no number panels, because m_panelsLoaded
    // stays false and Load skips the layout. Without a board it is BuildCells that refuses.
    if (m_links.documents == nullptr || m_board == nullptr) return true;
    pugi::xml_document* document = AcquireGameplayDocument(*m_links.documents, "numbers");
    const pugi::xml_node root = GameplayDocumentRoot(document);
    const gcBoardSettings& board = *m_board;
    // The row panel takes the vertical measures and the column panel the horizontal ones. When the
    // row panel fails, the column panel is not read at all.
    const bool loaded =
        m_rowPanel.Load(root.child("numbersLeft"), board.shiftY, board.cellHeight, board.rows, board.blockHeight) &&
        m_columnPanel.Load(root.child("numbersUp"), board.shiftX, board.cellWidth, board.columns, board.blockWidth);
    for (gcNumbersPanel* panel : {&m_rowPanel, &m_columnPanel}) {
        panel->SetBoardCorner(board.cornerX, board.cornerY);
        // Must follow the loading of the panels: it overwrites the font and the spacing just read,
        // and it uses their cell size.
        if (loaded && board.clues.given) panel->FitToCell(board.clues.font, board.clues.first, board.clues.step);
    }
    KEL::g_ResourceManager->ReleaseXml(document);
    m_panelsLoaded = loaded;
    return loaded;
}

void gcProcess::Clear() {
    DeleteBuried();
    CellList& all = m_lists[kAllCells];
    // The cells point into m_awake, which is emptied next. Buried cells live on for a while, so a
    // pointer left in them would dangle.
    for (gcElement* cell : all) cell->awake = nullptr;
    m_awake.clear();
    if (IsBusy()) {
        // Cells and history are buried together, because a command that is still running may need
        // both. A fresh history takes over at once, so m_history is not left null.
        m_buriedCells.insert(m_buriedCells.end(), all.begin(), all.end());
        m_buriedHistories.push_back(std::move(m_history));
        m_history = std::make_unique<KCCommandList>();
    } else {
        m_history->Clear();
        for (gcElement* cell : all) delete cell;
    }
    for (auto& entry : m_lists) entry.second.clear();
    // The panels let go of the run tables before m_numbers clears them.
    m_rowPanel.Layout(nullptr);
    m_columnPanel.Layout(nullptr);
    m_numbers.Clear();
    m_effectBots.Clear();
    m_selecting = false;
}

void gcProcess::Update() {
    DeleteBuried();
    ++m_updateDepth;
    // A listener of a reveal may undo the very command that reports it: the
    // command is deleted when the update ends.
    KCCommandList* history = m_history.get();
    // The pointer is taken once because Clear may replace m_history during the loop. The buried
    // history stays alive while the depth is above zero, so Unhold reaches the same list that was
    // held.
    history->Hold();
    m_rowPanel.Update();
    m_columnPanel.Update();
    m_effectBots.Tick();
    // A listener may clear the level during a step: the list is read afresh
    // each time.
    // Cells without work are skipped: their step and their animations'
    // update would do nothing (animations do not move in a frame of no time).
    const bool animate = KEL::g_FrameDelta.load(std::memory_order_relaxed) != 0.0f;
    // In a frame of no time, a cell with nothing but animation work is passed over and keeps its
    // flag for the next frame in which time moves.
    const std::uint8_t visit = animate ? gcElement::kAwakeBots | gcElement::kAwakeAnimations : gcElement::kAwakeBots;
    const CellList& all = m_lists[kAllCells];
    CellList started;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i >= m_awake.size() || (m_awake[i] & visit) == 0) continue;
        gcElement* cell = all[i];
        const bool wasOpened = cell->opened;
        // A step can run listeners that clear and reload the level. The old cell is then buried
        // rather than freed, so no new cell can have its address and the comparison below tells
        // the two apart.
        cell->StepBots();
        // The step's events may have cleared the level.
        if (i < all.size() && all[i] == cell) {
            if (animate) cell->UpdateAnimations();
            // Stores the work that is left. At zero the cell is skipped until its byte is set
            // again, which cell->awake makes possible from outside this loop.
            if (i < m_awake.size()) m_awake[i] = cell->Work();
            if (!wasOpened && cell->opened) started.push_back(cell);
        }
    }
    if (!started.empty()) PaceReveals(started);
    history->Unhold();
    // The depth drops first; otherwise DeleteBuried would still find the level busy and free
    // nothing.
    --m_updateDepth;
    DeleteBuried();
}

// Brings the reveals that began in this update into step with one already playing, by copying its
// accumulator. With no older reveal, the first of the new ones sets the pace for the rest. For
// example, if the older one stands at 0.03 and a new one of the same fps at 0.01, the new one goes
// on from 0.03.
void gcProcess::PaceReveals(const CellList& started) {
    // Cleared meanwhile: the cells are buried, not part of the level.
    const CellList& all = m_lists[kAllCells];
    const auto inLevel = [&all](const gcElement* cell) { return std::find(all.begin(), all.end(), cell) != all.end(); };
    const auto playing = [](gcElement* cell) {
        KEL::G_ANIMATION* reveal = cell->RevealAnimation();
        // A reveal that is still waiting out its delay neither sets the pace nor takes it over.
        return reveal != nullptr && reveal->playing && reveal->delay <= 0.0f ? reveal : nullptr;
    };
    const KEL::G_ANIMATION* pace = nullptr;
    for (std::size_t i = 0; i < all.size() && pace == nullptr; ++i) {
        if (i >= m_awake.size() || (m_awake[i] & gcElement::kAwakeAnimations) == 0) continue;
        if (std::find(started.begin(), started.end(), all[i]) != started.end()) continue;
        pace = playing(all[i]);
    }
    for (gcElement* cell : started) {
        if (!inLevel(cell)) continue;
        KEL::G_ANIMATION* reveal = playing(cell);
        if (reveal == nullptr) continue;
        if (pace == nullptr) {
            pace = reveal;
        } else if (reveal->fps == pace->fps) {
            // Equal accumulators mean the same moment only at the same frame rate, so a reveal
            // with another fps keeps its own.
            reveal->accumulator = pace->accumulator;
        }
    }
}

// Later calls paint over earlier ones, so the effects end up above the numbers, the selection and
// the cells.
void gcProcess::Draw() {
    DrawCells();
    DrawSelection();
    DrawNumbers();
    m_effectBots.Draw();
}

void gcProcess::DrawNumbers() {
    if (m_rowPanel.font != nullptr && m_rowPanel.HasRuns()) m_rowPanel.DrawRows();
    if (m_columnPanel.font != nullptr && m_columnPanel.HasRuns()) m_columnPanel.DrawColumns();
    // Crossings need the runs but no font, so they are drawn even when the numbers are not.
    m_rowPanel.DrawCrossings();
    m_columnPanel.DrawCrossings();
}

// Goes over the list three times, so that an effect also lies above the squares and crosses of
// neighbouring cells. Which picture is drawn follows from the cell's own type, not from the tool
// that opened it.
void gcProcess::DrawCells() {
    const CellList& all = m_lists[kAllCells];
    for (gcElement* cell : all) {
        if (cell->opened && cell->IsFilled()) cell->square.Draw();
    }
    for (gcElement* cell : all) {
        if (cell->opened && !cell->IsFilled()) cell->cross.Draw();
    }
    for (gcElement* cell : all) {
        if (cell->effect.playing) cell->effect.Draw();
    }
}

void gcProcess::DrawSelection() {
    const CellList& selection = m_lists[kSelection];
    for (gcElement* cell : selection) {
        if (m_currentTool == GEElement::FILLED) {
            cell->fillSelection.Draw();
        } else if (m_currentTool == GEElement::EMPTY) {
            cell->crossSelection.Draw();
        }
    }
    KCFont* font = m_board != nullptr ? m_board->selectedFont.font : nullptr;
    // A single selected cell gets its marker but no count.
    if (selection.size() < 2 || font == nullptr) return;
    font->colour = m_board->selectedFont.colour;
    font->alignment = m_board->selectedFont.hotSpot;
    int n = 0;
    for (const gcElement* cell : selection) {
        // The count starts at 1 on the cell where the drag began, so the number on the last cell
        // is the length of the drag.
        font->Print(cell->transform.position.x, cell->transform.position.y, L"%i", ++n);
    }
}

// Belongs after Load: it dresses the cells that exist now and looks up the font names the panels
// hold by then. A level loaded later needs a new call.
void gcProcess::Show() {
    if (m_board == nullptr) return;
    for (gcElement* cell : m_lists[kAllCells]) cell->AttachVisuals(*m_board);
    m_rowPanel.ResolveFont(m_links.fonts);
    m_columnPanel.ResolveFont(m_links.fonts);
}

// Takes away the cells' visuals and the panels' fonts only. Cells, runs and history stay, so a
// later Show continues from the same state.
void gcProcess::Hide() {
    for (gcElement* cell : m_lists[kAllCells]) cell->ReleaseVisuals();
    m_rowPanel.font = nullptr;
    m_columnPanel.font = nullptr;
}

bool gcProcess::BuildCells(pugi::xml_node elements) {
    if (!elements || m_board == nullptr) return false;
    const gcBoardSettings& board = *m_board;
    // Multiplied in 64 bits, so that two large 32-bit dimensions do not overflow before the test.
    const std::int64_t wanted = static_cast<std::int64_t>(board.columns) * board.rows;
    if (wanted <= 0) return false;
    std::int64_t present = 0;
    // Counting comes before creating, so a list that is too short leaves no cells behind. Comments
    // and text nodes do not count, and the loop stops as soon as there are enough elements.
    for (pugi::xml_node child = elements.first_child(); child && present < wanted; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) ++present;
    }
    if (present < wanted) return false;

    CellList& all = m_lists[kAllCells];
    CellList& filled = m_lists[kFilledCells];
    all.reserve(static_cast<std::size_t>(wanted));
    const float halfWidth = static_cast<float>(board.cellWidth) * 0.5f;
    float x = board.originX + halfWidth;
    float y = board.originY + static_cast<float>(board.cellHeight) * 0.5f;
    std::int32_t column = 0;
    std::int32_t row = 0;
    // Cells are filled in row by row. The loop ends with the last row, so surplus elements are
    // ignored.
    for (pugi::xml_node child = elements.first_child(); child && row < board.rows; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const pugi::xml_attribute typeAttribute = child.attribute("type");
        const auto type = static_cast<GEElement::Type>(typeAttribute ? KEL::StringToInt(typeAttribute.value()) : 0);
        auto* cell = new gcElement(column, row, type, x, y, board.cellWidth, board.cellHeight);
        all.push_back(cell);
        if (cell->IsFilled()) filled.push_back(cell);

        ++column;
        // Each new block moves back by shiftX. With originX 100, cellWidth 30, blockWidth 5 and
        // shiftX 2, the centres are 115, 145, 175, 205 and 235, then 263 instead of 265.
        if (board.blockWidth != 0 && column % board.blockWidth == 0) x -= static_cast<float>(board.shiftX);
        x += static_cast<float>(board.cellWidth);
        if (column == board.columns) {
            ++row;
            column = 0;
            x = board.originX + static_cast<float>(board.cellWidth / 2);
            if (board.blockHeight != 0 && row % board.blockHeight == 0) y -= static_cast<float>(board.shiftY);
            y += static_cast<float>(board.cellHeight);
        }
    }
    // Every cell is looked at by the next update, which lets the idle ones
    // sleep.
    m_awake.assign(all.size(), gcElement::kAwakeBots | gcElement::kAwakeAnimations);
    // From here on m_awake must keep its size, because growing it could move the bytes these
    // pointers refer to.
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->awake = &m_awake[i];
    return true;
}

void gcProcess::MarkBonuses() {
    // Shuffles a copy, so the list of filled cells keeps its board order. Taking the front of the
    // copy gives distinct cells: 3 bonuses among 40 filled cells mark 3, and 5 among 2 mark just
    // 2.
    CellList order = m_lists[kFilledCells];
    if (order.empty() || m_board == nullptr) return;
    gcShuffleCells(order);
    const std::size_t count = std::min<std::size_t>(m_board->bonuses, order.size());
    for (std::size_t i = 0; i < count; ++i) order[i]->bonus = true;
}

gcElement* gcProcess::GetCell(std::int32_t column, std::int32_t row) const {
    const CellList& all = m_lists.at(kAllCells);
    if (all.empty() || m_board == nullptr) return nullptr;
    if (column < 0 || column >= m_board->columns || row < 0 || row >= m_board->rows) return nullptr;
    // Row by row, as BuildCells stores them: with 10 columns, column 3 of row 2 has index 23. The
    // size test below covers a list shorter than the board's dimensions.
    const std::size_t index =
        static_cast<std::size_t>(column) + static_cast<std::size_t>(m_board->columns) * static_cast<std::size_t>(row);
    return index < all.size() ? all[index] : nullptr;
}

gcElement* gcProcess::CellAt(float x, float y) const {
    std::int32_t column = 0;
    std::int32_t row = 0;
    if (m_board == nullptr || !m_board->HitTest(x, y, &column, &row)) return nullptr;
    return GetCell(column, row);
}

gcElement* gcProcess::CellUnderPointer() const {
    if (KEL::g_MousePosition == nullptr) return nullptr;
    return CellAt(static_cast<float>(KEL::g_MousePosition[0]), static_cast<float>(KEL::g_MousePosition[1]));
}

bool gcProcess::BeginSelection(GEElement::Type tool) {
    gcElement* cell = CellUnderPointer();
    if (cell == nullptr) return false;
    return BeginSelectionAt(tool, {cell->column, cell->row}, false);
}

// The cell at the point starts a drag (an opened cell may too); a blocked
// cell only when allowed.
bool gcProcess::BeginSelectionAt(GEElement::Type tool, gcCellPoint point, bool allowBlocked) {
    gcElement* cell = GetCell(point);
    if (cell == nullptr || (cell->blocked && !allowBlocked)) return false;
    m_lists[kSelection].clear();
    // This event is posted while the selection is still empty. EV_SELECTION_BEGAN follows once the
    // cell, the tool and the drag flag are set, so listeners can act on either side of the change.
    m_dispatcher.Post(EV_SELECTION_BEGIN, cell, tool);
    m_selecting = true;
    m_currentTool = tool;
    m_lists[kSelection].push_back(cell);
    m_dispatcher.Post(EV_SELECTION_BEGAN, cell, tool);
    return true;
}

// Without a drag the selection holds the hovered cell; off the board it is
// emptied without an event.
bool gcProcess::MoveSelection(GEElement::Type tool) {
    gcElement* cell = CellUnderPointer();
    if (cell == nullptr) {
        if (!m_selecting) m_lists[kSelection].clear();
        return false;
    }
    return ExtendSelection(tool, {cell->column, cell->row}, false);
}

bool gcProcess::ExtendSelection(GEElement::Type tool, gcCellPoint point, bool allowBlocked) {
    CellList& selection = m_lists[kSelection];
    // A pointer resting on the last selected cell changes nothing, so no events are posted for it.
    if (!selection.empty() && selection.back()->column == point.column && selection.back()->row == point.row) {
        return false;
    }
    gcElement* cell = GetCell(point);
    if (cell == nullptr || (cell->blocked && !allowBlocked)) return false;
    if (!m_selecting) selection.clear();
    CellList path;
    if (m_selecting && !selection.empty()) {
        // The path is rebuilt from the first cell instead of being appended to. Dragging back
        // therefore shortens it, and a turn swings it over to the other axis.
        path = StraightPath({selection.front()->column, selection.front()->row}, point);
    } else {
        path.push_back(cell);
    }
    if (path.empty()) return false;
    // The events carry the end of the straightened path, which may be another cell than the one at
    // the point.
    gcElement* last = path.back();
    m_dispatcher.Post(EV_SELECTION_EXTEND, last, tool);
    m_currentTool = tool;
    m_lists[kSelection] = std::move(path);
    m_dispatcher.Post(EV_SELECTION_EXTENDED, last, tool);
    return true;
}

// Gives the step along the longer axis and moves b onto the line through a; a tie goes to the
// horizontal. From (2,2), the target (3,6) becomes (2,6) with step (0,1), and (5,5) becomes (5,2)
// with step (1,0).
gcCellPoint gcProcess::UnitStep(gcCellPoint a, gcCellPoint* b) {
    const std::int32_t dc = b->column - a.column;
    const std::int32_t dr = b->row - a.row;
    if (dc == 0 && dr == 0) return {0, 0};
    if (std::abs(dc) >= std::abs(dr)) {
        b->row = a.row;
        return {dc > 0 ? 1 : -1, 0};
    }
    b->column = a.column;
    return {0, dr > 0 ? 1 : -1};
}

// Walks from a to b with both ends included. The loop ends only because UnitStep has put b on the
// line; when a equals b the step is zero and the first round already breaks. Points off the board
// are left out.
gcProcess::CellList gcProcess::StraightPath(gcCellPoint a, gcCellPoint b) const {
    const gcCellPoint step = UnitStep(a, &b);
    CellList path;
    gcCellPoint at = a;
    while (true) {
        if (gcElement* cell = GetCell(at)) path.push_back(cell);
        if (at == b) break;
        at.column += step.column;
        at.row += step.row;
    }
    return path;
}

// A forced cancel is silent and works on blocked cells too. An unforced one is refused when the
// first cell is blocked; otherwise it posts one event while the cells are still selected and
// another after they are gone.
bool gcProcess::CancelSelection(bool forced) {
    CellList& selection = m_lists[kSelection];
    if (selection.empty()) return false;
    if (selection.front()->blocked && !forced) return false;
    if (!forced) m_dispatcher.Post(EV_SELECTION_CANCELLED);
    m_lists[kSelection].clear();
    m_selecting = false;
    if (!forced) m_dispatcher.Post(EV_SELECTION_CLEARED);
    return true;
}

void gcProcess::AddOpenCommand(const CellList& cells, GEElement::Type tool, float delayStep) {
    m_history->Add(new gcCommand_Open(m_dispatcher, cells, tool, delayStep));
}

// The tool of the open is the tool of the released button. A rejected
// command (every cell already opened or busy) leaves no history entry; the
// selection is cleared either way.
bool gcProcess::ApplySelection(GEElement::Type tool, bool allowBlocked) {
    CellList& selection = m_lists[kSelection];
    if (!m_selecting || selection.empty()) return false;
    if (selection.front()->blocked && !allowBlocked) return false;
    // The command is built from a copy, so the list stays whole even if a listener changes the
    // selection while the command is being added.
    const CellList cells = selection;
    AddOpenCommand(cells, tool, m_board != nullptr ? m_board->OpenDelay() : 0.0f);
    m_lists[kSelection].clear();
    m_selecting = false;
    return true;
}

// Bypasses the selection and the blocked test, but still goes through the history, so Undo can
// take it back.
bool gcProcess::OpenCell(gcCellPoint point) {
    gcElement* cell = GetCell(point);
    if (cell == nullptr) return false;
    AddOpenCommand(CellList{cell}, GEElement::FILLED, 0.0f);
    return true;
}

bool gcProcess::Undo() {
    return m_history->Undo();
}

float gcProcess::GetProgress() const {
    // Only filled cells count: 12 opened out of 40 give 0.3, and opened empty cells change
    // nothing.
    const auto opened = static_cast<unsigned>(m_lists.at(kOpenedFilled).size());
    const auto filled = static_cast<unsigned>(m_lists.at(kFilledCells).size());
    // A level without filled cells is never solved by progress.
    if (filled == 0) return 0.0f;
    return static_cast<float>(opened) / static_cast<float>(filled);
}

void gcProcess::OnLevelStarted() {
    // Lifts blocks that were set before the start as well, so a script that wants blocked cells in
    // play has to set them after this event.
    for (gcElement* cell : m_lists[kAllCells]) cell->blocked = false;
}

void gcProcess::OnCellOpened(gcElement* cell) {
    // A cell of a level cleared during this event is not ours any more.
    if (cell == nullptr || !cell->IsFilled() || GetCell(cell->column, cell->row) != cell) return;
    // The right and the wrong event both lead here, so a filled cell counts towards progress even
    // when it was opened by mistake.
    m_lists[kOpenedFilled].push_back(cell);
}

// Takes back what OnCellOpened added. Empty cells were never put in the list and are passed over.
void gcProcess::OnOpenUndone(const CellList* cells) {
    if (cells == nullptr) return;
    CellList& opened = m_lists[kOpenedFilled];
    for (const gcElement* cell : *cells) {
        auto it = std::find(opened.begin(), opened.end(), cell);
        if (it != opened.end()) opened.erase(it);
    }
}

// ---- scripted commands ----

namespace {

// The token at i, or empty text past the end.
const std::string& TokenAt(const gcProcess::Tokens& tokens, std::size_t i) {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::string empty;
    return i < tokens.size() ? tokens[i] : empty;
}

float NumberToken(const gcProcess::Tokens& tokens, std::size_t i) {
    float value = 0.0f;
    KEL::ParseFloat(&value, TokenAt(tokens, i));
    return value;
}

}  // namespace

// Only the exact text "cross" selects the empty tool; any other text means filling.
GEElement::Type gcProcess::ParseTool(const std::string& text) {
    return text == "cross" ? GEElement::EMPTY : GEElement::FILLED;
}

int gcProcess::ParseKind(const std::string& text) {
    if (text == "line") return kEffectLine;
    if (text == "cell") return kEffectCell;
    return kEffectRandom;
}

// Unknown text falls back to the whole board, so a misspelt target makes an effect run on more
// cells, not on none.
int gcProcess::ParseTarget(const std::string& text) {
    if (text == "filled") return kFilledCells;
    if (text == "filled_and_opened") return kOpenedFilled;
    if (text == "selected") return kSelection;
    if (text == "cell") return kExplicitCells;
    return kAllCells;
}

gcCellPoint gcProcess::ParsePoint(const std::string& text) {
    int pair[2] = {0, 0};
    KEL::ParseIntPair(pair, text.c_str());
    return {pair[0], pair[1]};
}

// The first token names the command and the others are read by position; an unknown command does
// nothing. A fill or selection reads start point, end point, time, delay and then the tool, while
// a block reads its points, the flag and an optional animation.
void gcProcess::ExecuteScript(const Tokens& tokens) {
    const std::string& command = TokenAt(tokens, 0);
    if (command == "effect_start") {
        ScriptEffectStart(tokens);
    } else if (command == "effect_end") {
        // Every bot ends as it would finish (drags reach their end, a fill
        // opens), then all of them go.
        m_effectBots.SendMessage(MSG_FINISH, 0.0f, 0.0f, 0.0f, nullptr, 0);
        m_effectBots.Clear();
    } else if (command == "fill" || command == "selection") {
        const gcCellPoint a = ParsePoint(TokenAt(tokens, 1));
        const gcCellPoint b = ParsePoint(TokenAt(tokens, 2));
        const float time = NumberToken(tokens, 3);
        const float delay = NumberToken(tokens, 4);
        // The tool is read only when there are exactly six tokens, the command included; with any
        // other count it is FILLED.
        const GEElement::Type tool = tokens.size() == 6 ? ParseTool(tokens[5]) : GEElement::FILLED;
        if (command == "fill") {
            AddEffectBot(new gcBot_ElementsFill(a, b, time, delay, this, tool));
        } else {
            AddEffectBot(new gcBot_ElementsSelection(a, b, time, delay, this, tool));
        }
    } else if (command == "make_bonus") {
        if (gcElement* cell = GetCell(ParsePoint(TokenAt(tokens, 1)))) cell->bonus = true;
    } else if (command == "undo") {
        Undo();
    } else if (command == "block") {
        std::vector<gcCellPoint> points;
        for (const auto& pair : KEL::ParsePointList(TokenAt(tokens, 1))) points.push_back({pair[0], pair[1]});
        BlockCells(KEL::StringToBool(TokenAt(tokens, 2)), points, tokens.size() > 3 ? tokens[3] : std::string());
    } else if (command == "is_block") {
        BlockAll(KEL::StringToBool(TokenAt(tokens, 1)), tokens.size() > 2 ? tokens[2] : std::string());
    } else if (command == "reset_selection") {
        // Forced, so it also drops a selection on blocked cells and posts no events.
        CancelSelection(true);
    }
}

// The positions shift with the kind and the target, which is why a running index is used. For a
// line effect on "filled", time, delay and animation are tokens 3, 4 and 5. For a cell effect on
// "cell", the point list is token 3, time and delay are 4 and 5, the extra number is 6 and the
// animation is 7.
void gcProcess::ScriptEffectStart(const Tokens& tokens) {
    const int kind = ParseKind(TokenAt(tokens, 1));
    const int target = ParseTarget(TokenAt(tokens, 2));
    std::size_t next = 3;
    CellList cells;
    if (target == kExplicitCells) {
        for (const auto& pair : KEL::ParsePointList(TokenAt(tokens, next))) {
            if (gcElement* cell = GetCell(pair[0], pair[1])) cells.push_back(cell);
        }
        ++next;
    }
    const float time = NumberToken(tokens, next);
    const float delay = NumberToken(tokens, next + 1);
    next += 2;
    float third = 0.0f;
    if (kind == kEffectRandom || kind == kEffectCell) third = NumberToken(tokens, next++);
    StartEffect(kind, target, cells, time, delay, third, TokenAt(tokens, next));
}

// The result points into the board's animation map and is valid only as long as that entry stays
// there.
const KEL::G_ANIMATION* gcProcess::FindAnimation(const std::string& name) const {
    if (m_board == nullptr) return nullptr;
    const auto found = m_board->animations.find(name);
    return found != m_board->animations.end() ? &found->second : nullptr;
}

// Candidates are filled cells that are unopened, unblocked and not busy; with none left the result
// is null. The random number is reduced to an index: 17 with 5 candidates picks index 2.
gcElement* gcProcess::PickHintCell() const {
    CellList candidates;
    for (gcElement* cell : List(kFilledCells)) {
        if (!cell->opened && !cell->blocked && !cell->IsBusy()) candidates.push_back(cell);
    }
    if (candidates.empty()) return nullptr;
    const std::uint32_t x = KEL::NextRandom();
    return candidates[x % static_cast<std::uint32_t>(candidates.size())];
}

// From here on the bot is part of m_effectBots: Update ticks it there, Draw draws it, and Clear or
// "effect_end" removes it.
void gcProcess::AddEffectBot(KC_BASE* bot) {
    bot->owner = &m_effectBots;
    m_effectBots.objects.push_back(bot);
}

void gcProcess::StartEffect(int kind, int target, const CellList& cells, float time, float delay, float third,
                            const std::string& animation) {
    const KEL::G_ANIMATION* look = FindAnimation(animation);
    // A name that the board does not know starts no effect, and neither does an empty one unless
    // the map has such an entry.
    if (look == nullptr) return;
    const bool explicitList = target == kExplicitCells;
    const auto list = m_lists.find(target);
    if (!explicitList && list == m_lists.end()) return;
    const CellList& source = explicitList ? cells : list->second;
    if (kind == kEffectRandom && !explicitList) {
        // Gets the address of the level's own list instead of a fixed set of cells, so cells that
        // join the list later are within its reach. That is why this case comes before the test
        // for an empty source.
        AddEffectBot(new gcBot_ElementsEffect_Random(time, delay, third, &list->second, look));
        return;
    }
    if (source.empty()) return;
    switch (kind) {
        case kEffectLine: AddEffectBot(new gcBot_ElementsEffect_Line(source, look, time, delay)); break;
        case kEffectRandom: AddEffectBot(new gcBot_ElementsEffect_Random(time, delay, third, source, look)); break;
        case kEffectCell: AddEffectBot(new gcBot_ElementsEffect_Cell(time, delay, third, source, *look)); break;
        default: break;
    }
}

// Sets or lifts the block, depending on the flag, and ignores points off the board. The optional
// effect plays in both cases, on just the cells that were found.
void gcProcess::BlockCells(bool flag, const std::vector<gcCellPoint>& points, const std::string& animation) {
    CellList blocked;
    for (const gcCellPoint point : points) {
        gcElement* cell = GetCell(point);
        if (cell == nullptr) continue;
        cell->blocked = flag;
        blocked.push_back(cell);
    }
    if (!animation.empty()) StartEffect(kEffectCell, kExplicitCells, blocked, 1.0f, 0.0f, 0.0f, animation);
}

// Works like BlockCells for the whole board. New blocks last until they are lifted by a script or
// by the start of the level.
void gcProcess::BlockAll(bool flag, const std::string& animation) {
    for (gcElement* cell : m_lists[kAllCells]) cell->blocked = flag;
    if (!animation.empty()) StartEffect(kEffectCell, kExplicitCells, m_lists[kAllCells], 1.0f, 0.0f, 0.0f, animation);
}
