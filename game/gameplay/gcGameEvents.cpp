/*
 * Holds one table that gives an event id its name, argument kind and delivery. FindGameEvent turns
 * an id into a row by index, and GameEventName and PostGameEvent go through it, so an id outside
 * the table is caught in one place.
 */
#include "game/gameplay/gcGameEvents.h"

#include <iterator>

#include "engine/core/KCEventDispatcher.h"

namespace {

using A = gcEventArgument;

// The row order is part of the lookup: a row must sit at its id plus 1, so a new event goes where
// its enum value puts it. The id field is not compared when a row is found, so a misplaced row
// would answer for the wrong event.
constexpr gcGameEventInfo kEvents[] = {
    {EV_TROPHY_ACHIEVED, "EV_TROPHY_ACHIEVED", A::Trophy, false},
    {EV_SOUND_VOLUME, "EV_SOUND_VOLUME", A::None, false},
    {EV_MUSIC_VOLUME, "EV_MUSIC_VOLUME", A::None, false},
    {EV_DISPLAY_MODE, "EV_DISPLAY_MODE", A::None, false},
    {EV_CURSOR_MODE, "EV_CURSOR_MODE", A::None, false},
    {EV_LEVEL_STARTED, "EV_LEVEL_STARTED", A::None, false},
    {EV_LEVEL_FINISHED, "EV_LEVEL_FINISHED", A::None, false},
    {EV_FINISH_SHOWN, "EV_FINISH_SHOWN", A::None, false},
    {EV_PAUSED, "EV_PAUSED", A::None, true},
    {EV_RESUMED, "EV_RESUMED", A::None, true},
    {EV_POINTER_ON_BOARD, "EV_POINTER_ON_BOARD", A::None, false},
    {EV_POINTER_OFF_BOARD, "EV_POINTER_OFF_BOARD", A::None, false},
    {EV_BUY, "EV_BUY", A::Text, false},
    {EV_SELECTION_BEGIN, "EV_SELECTION_BEGIN", A::CellAndTool, false},
    {EV_SELECTION_BEGAN, "EV_SELECTION_BEGAN", A::CellAndTool, false},
    {EV_SELECTION_EXTEND, "EV_SELECTION_EXTEND", A::CellAndTool, false},
    {EV_SELECTION_EXTENDED, "EV_SELECTION_EXTENDED", A::CellAndTool, false},
    {EV_SELECTION_CANCELLED, "EV_SELECTION_CANCELLED", A::None, false},
    {EV_SELECTION_CLEARED, "EV_SELECTION_CLEARED", A::None, false},
    {EV_CELL_RIGHT, "EV_CELL_RIGHT", A::Cell, false},
    {EV_CELL_WRONG, "EV_CELL_WRONG", A::Cell, false},
    {EV_OPEN_DONE, "EV_OPEN_DONE", A::CellList, false},
    {EV_OPEN_DONE_WITH_ERRORS, "EV_OPEN_DONE_WITH_ERRORS", A::CellList, false},
    {EV_OPEN_UNDONE, "EV_OPEN_UNDONE", A::CellList, false},
    {EV_HINT_STARTED, "EV_HINT_STARTED", A::None, false},
    {EV_HINT_USED, "EV_HINT_USED", A::None, true},
    {EV_SHOP_OPENING, "EV_SHOP_OPENING", A::None, false},
    {EV_SHOP_SHOWN, "EV_SHOP_SHOWN", A::None, true},
    {EV_SHOP_CLOSED, "EV_SHOP_CLOSED", A::None, true},
    {EV_STATISTIC_CHANGED, "EV_STATISTIC_CHANGED", A::KeyAndProperty, false},
};

}  // namespace

const gcGameEventInfo* FindGameEvent(std::int32_t id) {
    // The table is in id order from -1.
    const std::int32_t index = id + 1;
    // EV_TROPHY_ACHIEVED (-1) is row 0 and EV_CELL_RIGHT (18) is row 19; the last row is 29, for
    // id 28.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kEvents))) return nullptr;
    return &kEvents[index];
}

const char* GameEventName(std::int32_t id) {
    const gcGameEventInfo* info = FindGameEvent(id);
    return info != nullptr ? info->name : "";
}

bool PostGameEvent(KCEventDispatcher& dispatcher, std::int32_t id) {
    const gcGameEventInfo* info = FindGameEvent(id);
    // An event with an argument is refused, since nothing here could supply the value its
    // listeners take.
    if (info == nullptr || info->argument != gcEventArgument::None) return false;
    dispatcher.Post(id, info->queued);
    return true;
}
