#pragma once
// The help windows: pages of help, each page a grid cell with its own widget
// tree. `gcWindow_Help` is the plain kind (control 2 closes it);
// `gcWindow_HelpEx` adds tab buttons, named by its settings, that switch
// between "Help_Solving", "Help_Gameplay" and "Help_TipsTricks", back to
// "Options" or to "Help"; a page of "Help_Solving" leads into the tutorial.
#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"
#include "engine/pages/KCPages.h"
#include "engine/windows/KCWindow.h"

class gcWindow_Help : public KCWindow, public KIPagesDelegate {
public:
    // The grid hangs under the window and is one of its drawables.
    gcWindow_Help();
    ~gcWindow_Help() override;

    // The root's child "pages" names the grid description ("file").
    void OnLoad(const pugi::xml_node& root) override;
    // The GUI's child "pages" names the page-number widget by id ("gui").
    void OnLoadGui(const pugi::xml_node& gui) override;
    // 2 hides the window.
    void OnControl(int id) override;
    // A plain cell per page.
    KEL::KCPagesItem* CreateItem(const pugi::xml_node& element, int index) override;

    KCPages pages;
};

class gcWindow_HelpEx : public gcWindow_Help {
public:
    // The window type this class registers under.
    static constexpr const char* kType = "TWindow_HelpEx";

    void OnLoadSettings(const pugi::xml_node& settings) override;
    // The first tab setting ("gui_solving", "gui_gameplay", "gui_tips",
    // "gui_close", "gui_back") equal to the id: this window hides and the
    // tab's window opens. A missing setting never matches; a tab naming
    // this window itself is ignored.
    void OnControl(int id) override;
    // In "Help_Solving" a page click leads into the tutorial behind the fade.
    void OnItemClick(KEL::KCPagesItem* item) override;
    // Behind the fade: the pause menu and the title hide at once, this
    // window hides, the tutorial screen shows, the fade hides.
    void ShowTutorialsBehindFade();

    KCPropertyMap settings;
};
