#pragma once
// The trophy screen: a paged grid with one cell per trophy
// (gcPagesItem_Trophy). While it moves only the current page is drawn;
// once it stands all pages are, so neighbours show while swiping.
#include <pugixml.hpp>

#include "engine/pages/KCPages.h"
#include "engine/windows/KCWindow.h"

class gcWindow_Trophy : public KCWindow, public KIPagesDelegate {
public:
    gcWindow_Trophy();
    // Takes the grid out of the drawables before it goes.
    ~gcWindow_Trophy() override;

    // The root's child "pages" names the grid description ("file").
    void OnLoad(const pugi::xml_node& root) override;
    // The GUI's child "pages" names the page-number widget by id ("gui").
    void OnLoadGui(const pugi::xml_node& gui) override;
    // Opens "Trophy_Title" and draws only the current page while moving.
    void OnShowBegin() override;
    void OnShown() override;
    void OnHideBegin() override;
    void OnHidden() override;
    // Each cell re-reads its trophy's achieved flag.
    void OnRefresh() override;
    void OnControl(int id) override;

    KEL::KCPagesItem* CreateItem(const pugi::xml_node& element, int index) override;

    KCPages pages;

private:
    void ShowAllPages();
    void ShowCurrentPageOnly();
};
