#pragma once
// The level-won screen ("GP_Finish", and "Tutorial_Finish" for tutorial
// levels): the solved picture in small, the level's time, best time,
// mistakes, hints and money, a rating picture for the mistakes, and up to
// three stars that pop in one after another; next level, restart (asked first, costing no heart) and back to
// the level list.
#include <vector>

#include "engine/core/KCPropertyMap.h"
#include "engine/windows/KCWindow.h"
#include "game/gameplay/gcGameplay.h"
#include "game/screens/gcScreenTools.h"

class gcWindow_GameFinish : public KCWindow, public gcFinishResultsReceiver {
public:
    static constexpr const char* kType = "TWindow_GameFinish";

    static KCWindow* Create();

    // Fills the labels and picks the rating picture; called at the win,
    // before the window opens. The results stay the level controller's.
    void SetResults(const gcLevelResults* results) override;

    // The settings and the three star widgets (none animated when one of
    // them is missing).
    void OnLoadSettings(const pugi::xml_node& settings) override;
    // "gameplay::pause"; the money labels again.
    void OnShowBegin() override;
    // The stars pop in, "star_time" apart.
    void OnShown() override;
    void OnControl(int id) override;

    // The solved picture in small, over the widgets.
    void OnDrawOver() override;
    // Where the solved picture's filled cells stand on the screen, row by
    // row: inside the frame named by "picture_frame" less "picture_margin"
    // on every side, at the largest whole-pixel cell size with which the
    // whole picture fits, centred. Each is drawn as the (hidden) image named
    // by "picture_cell", which follows the window's fade. None without
    // results, a picture or a shown frame.
    std::vector<gcScreens::ScreenRect> PictureCells();

    // The stars a number of mistakes earns: 3, 2 for one, 1 for more.
    static int StarsFor(int mistakes);

    // Next level, or through the fade to the pack (or tutorial) list after
    // the pack's last level.
    void NextLevel();
    // "Confirm_Restart_In_Finish"; yes restarts the level.
    void AskRestart();
    void OnRestartAnswer(bool yes);
    // Through the fade to the level list.
    void Back();
    void ToLevels();
    void AfterLastLevel();

    KCPropertyMap settings;
    std::vector<KC_GUI_OBJECT*> stars;  // "star_one", "star_two", "star_three"

private:
    float SettingFloat(const char* key) const;
    KC_GUI_OBJECT* SettingWidget(const char* key);
    void ShowMoney();

    const gcLevelResults* m_results = nullptr;
    std::wstring m_levelFormat;  // label 9's text, kept as format from the first use
};
