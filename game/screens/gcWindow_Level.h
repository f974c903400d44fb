#pragma once
// The levels screen: the current pack's own grid of levels, borrowed while
// the screen shows (never deleted here), with the open and closed looks,
// earned stars as halves of the star picture and the marker of the level
// to play next. Choosing an open level starts it behind the fade; without
// hearts (outside a tutorial pack) the player is offered the shop instead.
#include <string>

#include "engine/core/KCPropertyMap.h"
#include "engine/pages/KCPages.h"
#include "engine/windows/KCWindow.h"

class KCLevel;

namespace KEL {
class KC_GUI_IMAGE;
}

class gcWindow_Level : public KCWindow, public KIPagesDelegate {
public:
    static KCWindow* Create() { return new gcWindow_Level; }

    ~gcWindow_Level() override;

    void OnLoadSettings(const pugi::xml_node& settings) override;
    void OnShowBegin() override;
    void OnShown() override;
    void OnHideBegin() override;
    void OnHidden() override;
    void OnRefresh() override;
    void OnControl(int /*id*/) override {}

    KEL::KCPagesItem* CreateItem(const pugi::xml_node& /*element*/, int /*index*/) override { return nullptr; }
    void OnItemClick(KEL::KCPagesItem* item) override;

    void RefreshItems();
    void OnNoHeartsAnswer(bool yes);
    // The fade covers the screen: the menus go, then the level starts.
    void CloseMenus();
    void StartChosenLevel();
    // Takes the borrowed grid out of the drawables (it stays the pack's).
    void DetachPages();

    // Shows half f (0 not earned, 1 earned) of an image's two-frame picture.
    static void ShowStarHalf(KEL::KC_GUI_IMAGE* star, int f);

    KCPropertyMap settings;
    KEL::KCPages* pages = nullptr;  // the current pack's; not owned
    std::string chosenLevel;
};
