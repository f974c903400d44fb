/*
 * Places, shows and hides two sprites that cross at the cell a drag has reached. Load takes the
 * sizes and fixes one coordinate of each band from the board's corner; each extended selection
 * then sets only the other coordinate from the cell. The hiding events just clear the visible
 * flag, which Draw tests before it draws either band.
 */
#include "game/gameplay/gcHighlightLines.h"

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelText.h"
#include "engine/render/KC_MESH.h"
#include "game/gameplay/GEElement.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcElement.h"
#include "game/gameplay/gcGameEvents.h"

namespace {
// Adapter to the slot's two-argument signature: the element type is dropped, and self must be the
// gcHighlightLines the constructor put in the closure.
void OnExtended(void* self, gcElement* cell, GEElement::Type) {
    static_cast<gcHighlightLines*>(self)->OnSelectionExtended(cell);
}
}  // namespace

gcHighlightLines::gcHighlightLines(KCEventDispatcher& dispatcher) {
    horizontal.hotSpot = 3;
    vertical.hotSpot = 1;
    Slot(EV_SELECTION_CANCELLED) = KEL::MakeClosure<&gcHighlightLines::Hide>(this);
    Slot(EV_POINTER_OFF_BOARD) = KEL::MakeClosure<&gcHighlightLines::Hide>(this);
    Slot(EV_SELECTION_EXTENDED) = Closure<void(gcElement*, GEElement::Type)>{this, &OnExtended};
    dispatcher.AddListener(this);
}

bool gcHighlightLines::Load(const pugi::xml_node& node, const gcBoardSettings& board) {
    if (!node) return false;
    const pugi::xml_attribute verticalFile = node.attribute("vertical");
    const pugi::xml_attribute horizontalFile = node.attribute("horisontal");
    const pugi::xml_attribute shiftValue = node.attribute("shift");
    // All three attributes are checked before any member is written, so a failed load leaves the
    // bands as they were.
    if (!verticalFile || !horizontalFile || !shiftValue) return false;
    vertical.SetFile(verticalFile.as_string());
    horizontal.SetFile(horizontalFile.as_string());
    KEL::ParseIntPair(shift, shiftValue.as_string());
    cellWidth = board.cellWidth;
    cellHeight = board.cellHeight;
    boardWidth = board.boardWidth;
    boardHeight = board.boardHeight;
    // A new board: the bands wait for the pointer on one of its cells.
    visible = false;
    Layout();
    horizontal.mesh.transform->position.x = board.cornerX;
    vertical.mesh.transform->position.y = board.cornerY;
    return true;
}

void gcHighlightLines::SizeBand(KEL::G_SPRITE& band, float width, float height) {
    band.SetSize(width, height);
    band.UpdateTexCoords();
}

void gcHighlightLines::Layout() {
    SizeBand(horizontal, static_cast<float>(boardWidth), static_cast<float>(cellHeight));
    SizeBand(vertical, static_cast<float>(cellWidth), static_cast<float>(boardHeight));
}

void gcHighlightLines::Restore() {
    horizontal.Restore();
    vertical.Restore();
    // The sizes are applied again from the stored board and cell measures, so restoring needs no
    // new Load.
    Layout();
}

void gcHighlightLines::Release() {
    horizontal.Release();
    vertical.Release();
}

void gcHighlightLines::OnSelectionExtended(gcElement* cell) {
    // Without a cell the bands keep their last place and visibility.
    if (cell == nullptr) return;
    visible = true;
    horizontal.mesh.transform->position.y = cell->transform.position.y;
    vertical.mesh.transform->position.x = cell->transform.position.x;
}

void gcHighlightLines::Hide() {
    visible = false;
}

void gcHighlightLines::Draw() {
    if (!visible) return;
    horizontal.Draw();
    vertical.Draw();
}
