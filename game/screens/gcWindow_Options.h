#pragma once
// The options: the current player's sound and music volumes (applied live,
// also while a slider is dragged), the game-cursor option and the game's
// full-screen setting, each applied at once through the event bus. OK keeps
// the changes and saves; cancel puts back what was stored when the window
// opened and applies it again. On a desktop smaller than the game the
// full-screen option is hidden (the game always runs full screen then).
#include <memory>

#include <pugixml.hpp>

#include "engine/windows/KCWindow.h"

class gcPlayer;

class gcWindow_Options : public KCWindow {
public:
    static constexpr int kOk = 3;
    static constexpr int kCancel = 4;
    static constexpr int kHelp = 5;
    static constexpr int kCredits = 6;
    static constexpr int kFullscreen = 7;
    static constexpr int kGameCursor = 8;
    static constexpr int kSoundVolume = 9;
    static constexpr int kMusicVolume = 10;
    static constexpr int kFullscreenLabel = 11;

    gcWindow_Options();
    ~gcWindow_Options() override;

    // Both sliders at 0.5, full screen unchecked, the game cursor checked.
    void OnLoadGui(const pugi::xml_node& gui) override;
    // Takes the current player and a copy of it, and the full-screen setting.
    void OnShowBegin() override;
    // The sliders' drags change the volumes while they run.
    KS_GUI_EVENT* OnMouseMove() override;
    // The full-screen box shows the mode in force: a switch the desktop did
    // not grant leaves the setting windowed, and the box with it.
    void OnUpdate() override;
    void OnControl(int id) override;

    // A slider's value, its runner placed for it.
    void SetSliderValue(int id, float value);
    // Cancel: the copy's volumes and cursor and the saved full-screen
    // setting back, then applied.
    void RestoreSaved();
    // The credits' controls: 1 hides "Credits".
    void OnCreditsClick(int id);

    gcPlayer* player = nullptr;          // not owned
    std::unique_ptr<gcPlayer> saved;     // the copy taken at the opening
    bool savedFullscreen = false;
};
