#pragma once
// What the game's screens share: the context and game object they act on,
// typed widget look-ups by id, the disabled look of a button, and opening
// and hiding other windows by name through the window manager.
#include <string>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"

class gcContext;
class gcGame;
class KCWindow;

namespace gcScreens {

// The settings singleton's context and its game object (null before the
// settings start-up made them).
gcContext* Context();
gcGame* Game();

// The widget with that id when it exists and is of class T; else null.
template <class T>
T* Find(KEL::KCGUI_Root* gui, int id) {
    if (gui == nullptr || gui->root == nullptr) return nullptr;
    return dynamic_cast<T*>(gui->root->FindById(id));
}

// A button shown enabled (state and frame 0) or disabled (state and frame
// 4, which takes no clicks). Nothing for null.
void ShowButtonEnabled(KEL::KC_GUI_BUTTON5* button, bool enabled);

// Opens a loaded window (null when none has that name).
KCWindow* Open(const std::string& name, bool instant);
// Hides the window when it is open; false when it is not.
bool Hide(const std::string& name, bool instant);
bool IsOpen(const std::string& name);

// Whether a level is loaded in the level controller.
bool IsLevelActive();
// Runs a "::" command through the game object (nothing without one).
void SendCommand(const std::string& command);

}  // namespace gcScreens
