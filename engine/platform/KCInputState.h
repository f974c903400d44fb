#pragma once
// Per-key input states, the typed characters and the mouse position.
//
// Key states: 0 up; 1 pressed in this update step; 2..125 held (a count of
// update steps, wrapping from 125 back to 2); 255 released in this step.
// Codes 1, 2 and 4 are the left, right and middle mouse buttons. Slot 20 (caps
// lock) is not a key state: 1 when letter case is inverted (exactly one of
// shift held and caps lock on), else 0; it is never aged.
#include <cstdint>
#include <string>

class KCInputState {
public:
    static constexpr unsigned kCapsLock = 20;

    KCInputState();
    ~KCInputState();
    KCInputState(const KCInputState&) = delete;
    KCInputState& operator=(const KCInputState&) = delete;

    // Once per update step, before the message pump.
    void AgeKeys();
    // Records a press; `text` is what the platform says the press typed
    // (empty: derived from the key for letters, digits and space). Key 0 is
    // text typed through no key the engine has a code for: it holds no key
    // state. Calls KEL::g_OnKeyDown.
    void OnKeyDown(unsigned key, const std::u32string& text = {});
    // Records a release and calls KEL::g_OnKeyUp.
    void OnKeyUp(unsigned key);
    // The window lost the focus: whatever it saw go down and not up reads up
    // (0) at once, without key-up calls, since the release may go to the
    // window that took the focus. The next press is a fresh one (1).
    void ForgetHeld();
    // Stores a new mouse position (logical pixels) and calls KEL::g_OnMouseMove.
    void OnMouseMove(int x, int y);

    std::uint8_t keys[256] = {};
    std::wstring typed;       // characters the last key press produced (code points)
    int lastKey = 0;
    int mouseX = 0;
    int mouseY = 0;
    int prevMouseX = 0;
    int prevMouseY = 0;
};

namespace KEL {
extern KCInputState* g_InputInstance;
// Points at mouseX, followed by mouseY.
extern int* g_MousePosition;

// True for the keys that type no character: 8 backspace, 13 enter, 16 shift,
// 17 control, 20 caps lock, 27 escape, 35 end, 36 home, 37..40 arrows,
// 45 insert, 46 delete.
bool IsControlKey(unsigned key);
// The platform's locale name: always "no locale".
std::string GetSystemLocale();
}  // namespace KEL
