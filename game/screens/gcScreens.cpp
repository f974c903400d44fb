/*
 * Reaches windows through the context and the game object through the context's game pointer, so
 * each helper here does nothing or returns null or false while the pointer it needs is null.
 * Nothing is cached: the pointers are read again at each call.
 */
#include "game/screens/gcScreens.h"

#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"

namespace gcScreens {

gcContext* Context() { return gcConfig::Instance()->context; }

gcGame* Game() {
    gcContext* context = Context();
    // Null covers both a context not yet made and a context without a game, so callers test once.
    return context != nullptr ? context->game : nullptr;
}

void ShowButtonEnabled(KEL::KC_GUI_BUTTON5* button, bool enabled) {
    if (button == nullptr) return;
    if (enabled) {
        button->SetNormalState();
    } else {
        button->SetState(KEL::KC_GUI_BUTTON5::kDisabled);
    }
}

KCWindow* Open(const std::string& name, bool instant) {
    gcContext* context = Context();
    return context != nullptr ? context->windows.Open(name, instant) : nullptr;
}

bool Hide(const std::string& name, bool instant) {
    gcContext* context = Context();
    KCWindow* window = context != nullptr ? context->windows.FindOpenWindow(name) : nullptr;
    if (window == nullptr) return false;
    window->Hide(instant);
    return true;
}

bool IsOpen(const std::string& name) {
    gcContext* context = Context();
    // Being in the manager's open list is enough here; whether the window is hiding is not looked
    // at.
    return context != nullptr && context->windows.FindOpenWindow(name) != nullptr;
}

bool IsLevelActive() {
    gcGame* game = Game();
    return game != nullptr && game->gameplay.active;
}

void SendCommand(const std::string& command) {
    if (gcGame* game = Game()) game->SendCommand(command);
}

}  // namespace gcScreens
