#pragma once
// The profiles: a list of the players' names, add (asks a name), delete
// (asks with the name shown verbatim) and back, which makes the selected
// name the current player. Closing it opens the title again.
#include <string>

#include "engine/windows/KCWindow.h"

namespace KEL {
class KC_GUI_BUTTON5;
class KC_GUI_LISTBOX;
}  // namespace KEL

class gcWindow_Players : public KCWindow {
public:
    static constexpr int kList = 4;
    static constexpr int kAdd = 5;
    static constexpr int kDelete = 6;
    static constexpr int kBack = 8;
    static constexpr unsigned kNameLength = 15;

    static KCWindow* Create();
    // The name prompt's validator: true when no player has that name.
    static bool IsNameFree(void* user, const std::wstring& name);

    void OnLoadGui(const pugi::xml_node& gui) override;
    void OnShowStarted() override;
    void OnHidden() override;
    void OnControl(int id) override;

    void AddPlayer();
    void DeletePlayer();
    void Back();
    void OnNewName(int ok, std::wstring name);
    void OnDeleteAnswer(bool yes);
    void FillList();
    void SelectCurrent();
    void UpdateDeleteButton();
    void UpdateAddButton();

    KEL::KC_GUI_LISTBOX* list = nullptr;
    KEL::KC_GUI_BUTTON5* addButton = nullptr;
    KEL::KC_GUI_BUTTON5* deleteButton = nullptr;
};
