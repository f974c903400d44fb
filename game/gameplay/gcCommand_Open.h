#pragma once
// The undoable open of a list of cells with one tool: the cells reveal one
// after another, a delay step apart; each reveal posts a right or wrong cell
// event and the last one the command's done event.
#include <cstdint>
#include <vector>

#include "engine/core/KICommandBase.h"
#include "game/gameplay/GEElement.h"

class KCEventDispatcher;
class gcElement;

class gcCommand_Open : public KICommandBase {
public:
    gcCommand_Open(KCEventDispatcher& dispatcher, const std::vector<gcElement*>& cells, GEElement::Type tool,
                   float delayStep);

    // Schedules every cell that accepts the open; the others are dropped.
    // False when no cell is left.
    bool Execute() override;
    // Hides the cells again and posts the undone event.
    void Undo() override;
    // Every cell has completed its open.
    bool IsDone() override;

    // A cell's open completed.
    void OnCellOpened(gcElement* cell, bool correct);

    const std::vector<gcElement*>& Cells() const { return m_cells; }
    GEElement::Type Tool() const { return m_tool; }
    bool AllRight() const { return m_allRight; }
    std::int32_t Reported() const { return m_reported; }

private:
    static void CellOpened(void* owner, gcElement* cell, bool correct);

    KCEventDispatcher& m_dispatcher;
    std::vector<gcElement*> m_cells;
    GEElement::Type m_tool;
    float m_delayStep;
    bool m_allRight = true;
    std::int32_t m_reported = 0;
};
