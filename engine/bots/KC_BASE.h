#pragma once
// The root of every animated or self-updating engine object: one virtual
// operation that takes an integer message with three floats and a pointer
// and answers an integer.
#include <cstdint>
#include <string>

class KCBotList;

// Messages (arguments a, b, param as noted; the others are 0).
inline constexpr int MSG_UPDATE = 1;                 // advance one frame (KEL::g_FrameDelta)
inline constexpr int MSG_DRAW = 2;                   // draw yourself
inline constexpr int MSG_SET_POSITION = 12;          // a = x, b = y, z becomes 0
inline constexpr int MSG_GET_WIDTH = 23;             // answer the width
inline constexpr int MSG_GET_HEIGHT = 24;            // answer the height
inline constexpr int MSG_SET_HOTSPOT = 25;           // param = hot-spot code 0..8
inline constexpr int MSG_SET_PARENT_TRANSFORM = 32;  // param = KS_TRANSFORM3*
inline constexpr int MSG_SET_CALLBACK = 38;          // param = KS_CALLBACK* to copy
inline constexpr int MSG_FINISH = 45;                // jump to the end state now
inline constexpr int MSG_MOUSE_DOWN = 47;            // param = button code 1, 2 or 4
inline constexpr int MSG_MOUSE_UP = 48;              // param = button code
inline constexpr int MSG_MOUSE_MOVE = 49;            // the pointer moved
inline constexpr int MSG_RESTORE_RESOURCES = 50;     // acquire textures again
inline constexpr int MSG_RELEASE_RESOURCES = 51;     // drop textures
inline constexpr int MSG_REFRESH = 56;               // refresh the displayed state

// Answers with a meaning for the bot list; anything else is 0 or a value.
inline constexpr int MSG_RESULT_HANDLED = -109;  // ends a tick or draw walk; a click was taken
inline constexpr int MSG_RESULT_DONE = -113;     // finished: the list deletes the object

namespace KEL {

// The button code (1, 2 or 4) of MSG_MOUSE_DOWN and MSG_MOUSE_UP travels in
// the message's pointer argument.
inline void* MouseButtonParam(int button) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(button)); }
inline int MouseButtonOf(const void* param) { return static_cast<int>(reinterpret_cast<std::intptr_t>(param)); }

class KC_BASE {
public:
    // "noid" in memory order.
    static constexpr std::int32_t kNoId = 0x64696F6E;
    // The order key of the simple bots, 3.4E+38 (bits 0x7F7FC99E): they are
    // updated first and drawn last.
    static constexpr float kTopOrderKey = 3.4e38f;

    std::string name = "nonamed";
    std::string secondName = "nolastname";
    std::int32_t id = kNoId;
    float orderKey = 0.0f;
    KCBotList* owner = nullptr;
    std::uint8_t tickGroup = 1;
    std::uint8_t drawGroup = 1;

    KC_BASE() = default;
    // Copies every field, the owner included.
    KC_BASE(const KC_BASE&) = default;
    KC_BASE& operator=(const KC_BASE&) = default;
    virtual ~KC_BASE();

    // Handles one message; `c` is unused by every handler. Messages the
    // object does not know answer 0.
    virtual int Message(int msg, float a, float b, float c, void* param) = 0;
};

}  // namespace KEL

using KEL::KC_BASE;
