#pragma once
// The title screen: play, options and exit. It opens the greeting bar with
// itself, asks a name first when play or options need a player and none
// exists, and goes on to the packs behind the fade.
#include <string>

#include "engine/windows/KCWindow.h"

class gcWindow_Title : public KCWindow {
public:
    static constexpr int kPlay = 1;
    static constexpr int kOptions = 2;
    static constexpr int kExit = 3;

    static KCWindow* Create();

    // Opens "Title_Top".
    void OnShowBegin() override;
    // Hides "Title_Top" at once.
    void OnHideBegin() override;
    void OnControl(int id) override;

    void OnPlay();
    void OnOptions();
    void OnExit();
    void OnNameForPlay(int ok, std::wstring name);
    void OnNameForOptions(int ok, std::wstring name);
    void FadeToPacks();
    void ShowPacksBehindFade();
    // Yes ends the run loop; the game then shuts down normally.
    void OnExitAnswer(bool yes);

private:
    // Creates, selects and saves the named player; false when the name is
    // taken.
    static bool CreateAndSelect(const std::wstring& name);
};
