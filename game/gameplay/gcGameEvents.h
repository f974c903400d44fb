#pragma once
// The game's event ids, their names, their argument and how the events
// without an argument are delivered (at once or queued to the end of the
// frame's update). Events with an argument are always delivered at once.
#include <cstdint>

class KCEventDispatcher;

enum gcGameEvent : std::int32_t {
    EV_TROPHY_ACHIEVED = -1,
    EV_SOUND_VOLUME = 0,
    EV_MUSIC_VOLUME = 1,
    EV_DISPLAY_MODE = 2,
    EV_CURSOR_MODE = 3,
    EV_LEVEL_STARTED = 4,
    EV_LEVEL_FINISHED = 5,
    EV_FINISH_SHOWN = 6,
    EV_PAUSED = 7,
    EV_RESUMED = 8,
    EV_POINTER_ON_BOARD = 9,
    EV_POINTER_OFF_BOARD = 10,
    EV_BUY = 11,
    EV_SELECTION_BEGIN = 12,
    EV_SELECTION_BEGAN = 13,
    EV_SELECTION_EXTEND = 14,
    EV_SELECTION_EXTENDED = 15,
    EV_SELECTION_CANCELLED = 16,
    EV_SELECTION_CLEARED = 17,
    EV_CELL_RIGHT = 18,
    EV_CELL_WRONG = 19,
    EV_OPEN_DONE = 20,
    EV_OPEN_DONE_WITH_ERRORS = 21,
    EV_OPEN_UNDONE = 22,
    EV_HINT_STARTED = 23,
    EV_HINT_USED = 24,
    EV_SHOP_OPENING = 25,
    EV_SHOP_SHOWN = 26,
    EV_SHOP_CLOSED = 27,
    EV_STATISTIC_CHANGED = 28,
};

// What a listener's closure takes for an event:
//   None: Closure<void()>
//   Cell: Closure<void(gcElement*)>
//   CellAndTool: Closure<void(gcElement*, GEElement::Type)>
//   CellList: Closure<void(const std::vector<gcElement*>*)>
//   Text: Closure<void(std::string)>
//   KeyAndProperty: Closure<void(std::string, const KCProperty*)>
//   Trophy: Closure<void(G_TROPHY*)>
enum class gcEventArgument { None, Cell, CellAndTool, CellList, Text, KeyAndProperty, Trophy };

struct gcGameEventInfo {
    std::int32_t id;
    const char* name;
    gcEventArgument argument;
    bool queued;  // delivered by the dispatcher's end-of-update flush
};

// The entry of an id, or null for an unknown id.
const gcGameEventInfo* FindGameEvent(std::int32_t id);
// "EV_CELL_RIGHT" ...; "" for an unknown id.
const char* GameEventName(std::int32_t id);
// Posts an event without an argument the way it is delivered (queued or at
// once). False (nothing posted) for an unknown id or one with an argument.
bool PostGameEvent(KCEventDispatcher& dispatcher, std::int32_t id);
