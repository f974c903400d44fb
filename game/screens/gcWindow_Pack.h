#pragma once
// The packs screen: the pack manager's regular packs as cells of a paged
// grid, each open (stars earned of the stars it holds) or closed (the stars
// it needs), with a marker on the pack to play next. Choosing an open pack
// shows its levels; a locked pack is offered for the game's money.
//
// The grid borrows the packs: they belong to the pack manager, and the
// window lets them go (DetachPacks) before the packs are unloaded.
#include <string>

#include "engine/pages/KCPages.h"
#include "engine/windows/KCWindow.h"

class KCPack;

class gcWindow_Pack : public KCWindow, public KIPagesDelegate {
public:
    static KCWindow* Create();

    ~gcWindow_Pack() override;

    // The grid from the "pages" child's "file", then the packs of the
    // window's category appended to it.
    void OnLoad(const pugi::xml_node& root) override;
    // The page-number widget named by the "GUI" element's "pages" child.
    void OnLoadGui(const pugi::xml_node& gui) override;
    void OnShowBegin() override;
    void OnShown() override;
    void OnHideBegin() override;
    void OnRefresh() override;
    void OnControl(int /*id*/) override {}

    KEL::KCPagesItem* CreateItem(const pugi::xml_node& /*element*/, int /*index*/) override { return nullptr; }
    void OnItemClick(KEL::KCPagesItem* item) override;

    // Open and closed looks, the stars and the marker of every regular pack.
    void RefreshItems();
    void OnBuyAnswer(int answer);
    // Takes the packs out of the grid (they are the pack manager's).
    void DetachPacks();

    KEL::KCPages* pages = nullptr;  // owned through the drawables
    std::string chosenPack;

protected:
    // The category whose packs the grid shows and the title window opened
    // with it.
    virtual int Category() const { return 0; }
    virtual const char* TitleWindow() const { return "Pack_Title"; }
    // The pack's "gui_*" widget shown or hidden (recursively).
    static void ShowPart(KCPack* pack, const char* key, bool visible);
    // Finds the chosen pack among the regular packs, then the tutorial ones.
    static KCPack* FindChosen(const std::string& name);
    // Makes the named pack current (regular packs first) and shows its levels.
    void OpenLevelsOf(const std::string& name);
};
