#pragma once
// Small operations the game's screens share: the game's services, widgets by
// id and class, the disabled look of a button, the fade that runs behind
// every screen change, and the name prompt.
#include <string>

#include "engine/core/Closure.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/windows/KCWindow.h"

class gcContext;
class gcGame;
class gcPlayer;
class KCWindowManager;
class KCWindow_Editbox;
namespace KEL {
class KC_GUI_BUTTON5;
}

namespace gcScreens {

inline constexpr const char* kFade = "Fade_Transition";
inline constexpr const char* kNamePrompt = "Players_EditBox";

gcContext* Context();
gcGame* Game();
KCWindowManager* Windows();
gcPlayer* CurrentPlayer();
// Whether the edition's platform is a mobile one (neither 0 nor 1).
bool IsMobile();

// The widget with that id below the window's root when it is of class T;
// null otherwise.
template <class T>
T* FindWidget(KCWindow* window, int id) {
    if (window == nullptr || window->gui == nullptr || window->gui->root == nullptr) return nullptr;
    return dynamic_cast<T*>(window->gui->root->FindById(id));
}
template <class T>
T* FindWidget(KC_GUI_OBJECT* root, int id) {
    return root != nullptr ? dynamic_cast<T*>(root->FindById(id)) : nullptr;
}

// State and frame 0 when enabled, 4 (the disabled frame) when not.
void SetButtonLook(KEL::KC_GUI_BUTTON5* button, bool enabled);

// Opens a loaded window with its effect (instant false) or at once; null
// when no window has that name.
KCWindow* Open(const std::string& name, bool instant = false);
// Hides the window when it is open; false when it is not.
bool Hide(const std::string& name, bool instant = false);
bool IsOpen(const std::string& name);

// Whether a level is loaded in the level controller.
bool IsLevelActive();
// Runs a "::" command through the game object (nothing without one).
void SendCommand(const std::string& command);

// Opens the fade and calls `covered` once it covers the screen. Without a
// fade window the call is made at once.
void FadeThen(Closure<void()> covered);
// Clears the fade's on-shown closure and hides it when it is open.
void EndFade();

// Opens the name prompt with the answer and the free-name validator; null
// when there is no edit-box window of that name.
KCWindow_Editbox* AskName(Closure<void(int, std::wstring)> answer);

}  // namespace gcScreens
