#pragma once
// The navigation sidebar beside the menu screens: packs, trophies, options,
// back, shop, tutorial and offers. Back leaves the levels for their pack
// list, and the pack list for the title (behind the fade) on the desktop.
// On mobile platforms the back button shows only with the levels screen.
#include "engine/windows/KCWindow.h"

class gcWindow_Sidebar : public KCWindow {
public:
    static constexpr int kPacks = 2;
    static constexpr int kTrophies = 3;
    static constexpr int kOptions = 4;
    static constexpr int kBack = 5;
    static constexpr int kShop = 6;
    static constexpr int kTutorial = 8;
    static constexpr int kOffers = 9;

    // Follows the "Levels" window's opening and closing when it is loaded
    // already (it is looked up again at every show otherwise).
    gcWindow_Sidebar();

    void OnShowStarted() override;
    void OnControl(int id) override;

    void OnLevelsShowStarted();
    void OnLevelsHideStarted();
    void HideScreens(bool instant);
    void Back();
    void BackToTitle();

private:
    // Installs the two closures on "Levels" once it exists.
    void FollowLevels();
    void SetBackButton(bool on);
    bool followingLevels_ = false;
};
