#include "game/gameplay/gcCommand_Open.h"

#include <algorithm>

#include "engine/core/KCEventDispatcher.h"
#include "game/gameplay/gcElement.h"
#include "game/gameplay/gcGameEvents.h"

gcCommand_Open::gcCommand_Open(KCEventDispatcher& dispatcher, const std::vector<gcElement*>& cells,
                               GEElement::Type tool, float delayStep)
    : m_dispatcher(dispatcher), m_cells(cells), m_tool(tool), m_delayStep(delayStep) {
    name = "open";
}

bool gcCommand_Open::Execute() {
    float delay = 0.0f;
    std::vector<gcElement*> accepted;
    accepted.reserve(m_cells.size());
    for (gcElement* cell : m_cells) {
        if (cell == nullptr || !cell->Open(m_tool, this, &gcCommand_Open::CellOpened, delay)) continue;
        accepted.push_back(cell);
        delay += m_delayStep;
    }
    m_cells = std::move(accepted);
    return !m_cells.empty();
}

void gcCommand_Open::Undo() {
    for (gcElement* cell : m_cells) cell->opened = false;
    const std::vector<gcElement*>* cells = &m_cells;
    m_dispatcher.Post(EV_OPEN_UNDONE, cells);
}

bool gcCommand_Open::IsDone() {
    return m_reported == static_cast<std::int32_t>(m_cells.size());
}

void gcCommand_Open::CellOpened(void* owner, gcElement* cell, bool correct) {
    static_cast<gcCommand_Open*>(owner)->OnCellOpened(cell, correct);
}

void gcCommand_Open::OnCellOpened(gcElement* cell, bool correct) {
    if (!correct) m_allRight = false;
    m_dispatcher.Post(correct ? EV_CELL_RIGHT : EV_CELL_WRONG, cell);
    m_reported += 1;
    if (!IsDone()) return;
    // A listener of the done event may undo this very command (and the
    // history then deletes it), so the listeners get a list of their own and
    // nothing of the command is touched after the post.
    const std::vector<gcElement*> cells = m_cells;
    const int id = m_allRight ? EV_OPEN_DONE : EV_OPEN_DONE_WITH_ERRORS;
    m_dispatcher.Post(id, &cells);
}
