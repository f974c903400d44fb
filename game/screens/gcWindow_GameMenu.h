#pragma once
// The pause menu ("GP_Menu"): pauses the level while it stands; resume,
// restart and leave (each of the last two asked first and costing the level's
// heart), options and the shop. Restart is disabled when the player has no
// heart left, except in a tutorial pack.
#include "engine/windows/KCWindow.h"

class gcWindow_GameMenu : public KCWindow {
public:
    static constexpr const char* kType = "TWindow_GameMenu";

    static KCWindow* Create();

    // "gameplay::pause".
    void OnShowBegin() override;
    // The restart button's enabled look.
    void OnShowStarted() override;
    void OnControl(int id) override;

    // Hides the menu and resumes the level.
    void OnResume();
    // "Confirm_Restart_Level" ("..._Tutor" in a tutorial pack).
    void AskRestart();
    // "Confirm_Close_Lvl" ("..._Tutor" in a tutorial pack).
    void AskLeave();
    // Yes: the heart, "gameplay::restart", the menu hides. Nothing without
    // a level loaded.
    void OnRestartAnswer(bool yes);
    // Yes: the heart, then the level list behind the fade. Nothing without
    // a level loaded.
    void OnLeaveAnswer(bool yes);
    // Behind the fade: the menu hides and the level list shows.
    void LeaveToLevels();

private:
    void Ask(const char* name, void (*answer)(void*, bool));
};
