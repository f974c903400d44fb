/*
 * Shows help as pages in a grid and moves between the help windows. The window is the grid's
 * delegate, which supplies the cells and, in the tabbed kind, handles page clicks. A tab hides
 * this window and opens another by name, while a click in the solving help goes through the fade
 * to the tutorials.
 */
#include "game/screens/gcWindow_Help.h"

#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/windows/KCWindowRegistry.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcScreenTools.h"

namespace {

constexpr int kClose = 2;

// The tabs in the order they are compared, with the window each opens.
struct Tab {
    const char* setting;
    const char* window;
};
constexpr Tab kTabs[] = {{"gui_solving", "Help_Solving"},
                         {"gui_gameplay", "Help_Gameplay"},
                         {"gui_tips", "Help_TipsTricks"},
                         {"gui_close", "Options"},
                         {"gui_back", "Help"}};

const bool g_Registered = [] {
    KCWindowRegistry::Register(gcWindow_HelpEx::kType, [] { return static_cast<KCWindow*>(new gcWindow_HelpEx); });
    return true;
}();

}  // namespace

gcWindow_Help::gcWindow_Help() {
    // Set before OnLoad loads the pages, since the delegate's CreateItem makes their cells.
    pages.delegate = this;
    pages.content.parent = current;
    drawables.objects.push_back(&pages);
}

// The grid is a member and is destroyed before the base class's list of drawables, so its pointer
// is taken out first.
gcWindow_Help::~gcWindow_Help() { drawables.Remove(&pages); }

void gcWindow_Help::OnLoad(const pugi::xml_node& root) {
    const pugi::xml_node description = root.child("pages");
    if (!description) return;
    pages.LoadFile(description.attribute("file").as_string());
    // Swiping is for touch screens that navigate by the page widget.
    pages.slide.dragEnabled = gcConfig::Instance()->IsMobilePlatform() && pages.pageWidgetNavigation;
}

void gcWindow_Help::OnLoadGui(const pugi::xml_node& guiElement) {
    const pugi::xml_node node = guiElement.child("pages");
    if (!node) return;
    pages.SetPageNumberWidget(Widget<KCGUI_PageNumber>(node.attribute("gui").as_int()));
}

void gcWindow_Help::OnControl(int id) {
    if (id == kClose) Hide(false);
}

KEL::KCPagesItem* gcWindow_Help::CreateItem(const pugi::xml_node& element, int index) {
    gcContext* context = gcScreens::Context();
    // Without a context the cells get no string table.
    return new KEL::KCPagesItem(element, index, context != nullptr ? &context->strings : nullptr);
}

void gcWindow_HelpEx::OnLoadSettings(const pugi::xml_node& element) { settings.Load(element); }

// The base handler is not called, so control 2 has an effect in this kind only if one of the tab
// settings holds 2.
void gcWindow_HelpEx::OnControl(int id) {
    for (const Tab& tab : kTabs) {
        const KCProperty* setting = settings.Find(tab.setting);
        if (setting == nullptr || setting->asInt != id) continue;
        // If gui_gameplay is 4, control 4 pressed in Help_Gameplay ends here and the window stays
        // open.
        if (name == tab.window) return;  // this window's own tab
        Hide(false);
        gcScreens::Open(tab.window, false);
        return;
    }
}

void gcWindow_HelpEx::OnItemClick(KEL::KCPagesItem* /*item*/) {
    if (name != "Help_Solving") return;
    gcScreens::FadeThen(KEL::MakeClosure<&gcWindow_HelpEx::ShowTutorialsBehindFade>(this));
}

void gcWindow_HelpEx::ShowTutorialsBehindFade() {
    gcScreens::Hide("GP_Menu", true);
    gcScreens::Hide("Title", true);
    Hide(false);
    if (gcScreenHost* host = gcScreens::Host()) host->ShowTutorials();
    // Comes last, so the host has been asked for the tutorials before the fade lifts.
    gcScreens::EndFade();
}
