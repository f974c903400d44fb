/*
 * Keeps a state byte per key, the characters of the latest typing press and the pointer position,
 * which other code reaches through two globals. AgeKeys opens a step and the platform's events
 * follow, so a fresh press or release stays visible until the next AgeKeys. The key and mouse
 * handlers store the new state before they call their slot, so a callback already sees it.
 */
#include "engine/platform/KCInputState.h"

#include "engine/core/KS_CALLBACK.h"

namespace KEL {
KCInputState* g_InputInstance = nullptr;
int* g_MousePosition = nullptr;

bool IsControlKey(unsigned key) {
    switch (key) {
        case 8: case 13: case 16: case 17: case 20: case 27:
        case 35: case 36: case 37: case 38: case 39: case 40:
        case 45: case 46:
            return true;
        default:
            return false;
    }
}

std::string GetSystemLocale() { return "no locale"; }
}  // namespace KEL

KCInputState::KCInputState() {
    KEL::g_InputInstance = this;
    KEL::g_MousePosition = &mouseX;
}

KCInputState::~KCInputState() {
    // Cleared only if still ours: a newer instance may have taken the globals over.
    if (KEL::g_InputInstance == this) KEL::g_InputInstance = nullptr;
    if (KEL::g_MousePosition == &mouseX) KEL::g_MousePosition = nullptr;
}

void KCInputState::AgeKeys() {
    typed.clear();
    lastKey = 0;
    for (unsigned code = 0; code < 256; ++code) {
        if (code == kCapsLock) continue;
        std::uint8_t& s = keys[code];
        if (s == 255) {
            s = 0;
        } else if (s != 0) {
            ++s;
            // Wraps to 2 and not to 1, so a long hold is never taken for a new press.
            if (s > 125) s = 2;
        }
    }
}

void KCInputState::OnKeyDown(unsigned key, const std::u32string& text) {
    key &= 0xFF;
    lastKey = static_cast<int>(key);
    // Code 0 is text typed through no key the engine knows: nothing is held.
    if (key != kCapsLock && key != 0) {
        std::uint8_t& s = keys[key];
        // Repeated presses of a held key raise the count as well; wrapping this early keeps them
        // far from 255, which means released.
        if (s >= 121 && s <= 127) {
            s = 2;
        } else if (s == 255) {
            // Released and pressed again within one step: it is down now.
            s = 1;
        } else {
            s = static_cast<std::uint8_t>(s + 1);
        }
    }
    // A control key leaves typed alone, so a shift pressed after a letter in the same step does
    // not erase it.
    if (!KEL::IsControlKey(key)) {
        typed.clear();
        if (!text.empty()) {
            for (char32_t c : text) {
                if (typed.size() >= 6) break;
                typed.push_back(static_cast<wchar_t>(c));
            }
        } else if (key >= 'A' && key <= 'Z') {
            bool upper = (keys[kCapsLock] & 1) != 0;
            // With the slot's low bit clear, 65 becomes 65 - 65 + 97 = 97, a small a.
            typed.push_back(static_cast<wchar_t>(upper ? key : key - 'A' + 'a'));
        } else if ((key >= '0' && key <= '9') || key == ' ') {
            typed.push_back(static_cast<wchar_t>(key));
        }
    }
    KEL::CallKeySlot(KEL::g_OnKeyDown, key);
}

void KCInputState::OnKeyUp(unsigned key) {
    key &= 0xFF;
    if (key != kCapsLock) keys[key] = 255;
    KEL::CallKeySlot(KEL::g_OnKeyUp, key);
}

void KCInputState::ForgetHeld() {
    for (unsigned code = 0; code < 256; ++code) {
        if (code != kCapsLock) keys[code] = 0;
    }
}

void KCInputState::OnMouseMove(int x, int y) {
    prevMouseX = mouseX;
    prevMouseY = mouseY;
    mouseX = x;
    mouseY = y;
    KEL::CallSlot(KEL::g_OnMouseMove);
}
