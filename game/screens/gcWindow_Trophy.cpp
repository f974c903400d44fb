/*
 * Shows trophies in a paged grid and switches how many pages are drawn as the window moves. OnLoad
 * reads the grid's description and OnLoadGui ties it to a page-number widget, while CreateItem
 * supplies the cells. The show and hide callbacks come in pairs: the beginning of a movement
 * limits drawing to the current page, and its end lifts the limit.
 */
#include "game/screens/gcWindow_Trophy.h"

#include "engine/gui/KCGUI_PageNumber.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcPagesItem_Trophy.h"
#include "game/screens/gcScreenTools.h"

gcWindow_Trophy::gcWindow_Trophy() {
    // The delegate must be in place before OnLoad reads the description, since the grid gets its
    // cells through CreateItem.
    pages.delegate = this;
    pages.content.parent = current;
}

// The list holds the address of a member, which is destroyed before the base class, so it has to
// be taken out here.
gcWindow_Trophy::~gcWindow_Trophy() { drawables.Remove(&pages); }

void gcWindow_Trophy::OnLoad(const pugi::xml_node& root) {
    const pugi::xml_node description = root.child("pages");
    if (!description) return;
    pages.LoadFile(description.attribute("file").as_string());
    pages.content.parent = current;
    // Swiping is for touch screens that navigate by the page widget.
    pages.slide.dragEnabled = gcConfig::Instance()->IsMobilePlatform() && pages.pageWidgetNavigation;
    drawables.objects.push_back(&pages);
}

void gcWindow_Trophy::OnLoadGui(const pugi::xml_node& guiElement) {
    const pugi::xml_node node = guiElement.child("pages");
    if (!node) return;
    pages.SetPageNumberWidget(Widget<KCGUI_PageNumber>(node.attribute("gui").as_int()));
}

void gcWindow_Trophy::OnShowBegin() {
    gcScreens::Open("Trophy_Title", false);
    ShowCurrentPageOnly();
}

void gcWindow_Trophy::OnShown() { ShowAllPages(); }
void gcWindow_Trophy::OnHideBegin() { ShowCurrentPageOnly(); }
// Lifts the limit after hiding too, so the flag does not stay set on a closed window.
void gcWindow_Trophy::OnHidden() { ShowAllPages(); }
void gcWindow_Trophy::OnRefresh() { pages.Refresh(); }
void gcWindow_Trophy::OnControl(int /*id*/) {}

KEL::KCPagesItem* gcWindow_Trophy::CreateItem(const pugi::xml_node& element, int index) {
    gcContext* context = gcScreens::Context();
    return new gcPagesItem_Trophy(element, index, context != nullptr ? &context->strings : nullptr);
}

void gcWindow_Trophy::ShowAllPages() {
    pages.currentPageOnly = false;
    // Changing the flag is not enough by itself; the grid has to work out its visible cells again.
    pages.UpdateVisibleItems();
}

void gcWindow_Trophy::ShowCurrentPageOnly() {
    pages.currentPageOnly = true;
    pages.UpdateVisibleItems();
}
