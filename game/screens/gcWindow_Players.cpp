/*
 * Lists the player profiles and lets the user add, delete or pick one. The host creates, deletes
 * and switches players; this window only asks, and its questions come back later through OnNewName
 * and OnDeleteAnswer. After a change the list is rebuilt from the players, then a row is selected,
 * then both buttons are updated, because their looks are read from the list.
 */
#include "game/screens/gcWindow_Players.h"

#include "engine/core/KelUtf8.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "game/app/gcContext.h"
#include "game/screens/gcScreenTools.h"
#include "game/screens/gcWindow_ConfirmEx.h"

KCWindow* gcWindow_Players::Create() { return new gcWindow_Players; }

namespace {
const bool kRegistered = (KCWindowRegistry::Register("GG_WINDOW_PLAYERS", &gcWindow_Players::Create), true);
}

// Without a context there are no players to clash with, so the name counts as free.
bool gcWindow_Players::IsNameFree(void* /*user*/, const std::wstring& name) {
    gcContext* context = gcScreens::Context();
    return context == nullptr || context->players.FindPlayer(name) == nullptr;
}

void gcWindow_Players::OnLoadGui(const pugi::xml_node& /*gui*/) {
    list = Widget<KEL::KC_GUI_LISTBOX>(kList);
    addButton = Widget<KEL::KC_GUI_BUTTON5>(kAdd);
    deleteButton = Widget<KEL::KC_GUI_BUTTON5>(kDelete);
}

// The order matters: filling clears the selection, and the delete button's look depends on the row
// selected afterwards.
void gcWindow_Players::OnShowStarted() {
    FillList();
    SelectCurrent();
    UpdateDeleteButton();
    UpdateAddButton();
}

// The title returns however the window was hidden, not just after Back.
void gcWindow_Players::OnHidden() { gcScreens::Open("Title"); }

void gcWindow_Players::OnControl(int id) {
    switch (id) {
        case kAdd: AddPlayer(); break;
        case kDelete: DeletePlayer(); break;
        case kBack: Back(); break;
        default: break;
    }
}

void gcWindow_Players::AddPlayer() {
    if (list == nullptr) return;
    KCWindow_Editbox* prompt = gcScreens::AskName(KEL::MakeClosure<&gcWindow_Players::OnNewName>(this));
    // The length limit can only be set once the prompt exists, so it follows the opening.
    if (prompt != nullptr && prompt->lineBox != nullptr) prompt->lineBox->maxLength = kNameLength;
}

void gcWindow_Players::DeletePlayer() {
    if (list == nullptr || list->GetSelectedText() == nullptr) return;
    KCWindow* window = gcScreens::AskYesNo(gcScreens::Windows(), "Players_Confirm_Del",
                                           KEL::MakeClosure<&gcWindow_Players::OnDeleteAnswer>(this));
    // The question names the selected player only if the window opened is of the extended kind;
    // otherwise it is asked without the name.
    if (auto* confirm = dynamic_cast<gcWindow_ConfirmEx*>(window)) confirm->SetExtraText(list->GetSelectedText());
}

void gcWindow_Players::Back() {
    gcScreens::Hide("Players");
    // With no row selected the player in use is kept.
    if (list != nullptr && list->GetSelectedText() != nullptr) {
        if (gcScreenHost* host = gcScreens::Host()) host->SwitchPlayer(list->GetSelectedText());
    }
}

void gcWindow_Players::OnNewName(int ok, std::wstring name) {
    if (ok == 0) return;
    gcScreenHost* host = gcScreens::Host();
    // A refused creation returns null and leaves the list, the selection and the save as they
    // were.
    if (host == nullptr || host->CreatePlayer(name) == nullptr) return;
    FillList();
    if (list != nullptr) list->SelectItem(name);
    UpdateDeleteButton();
    UpdateAddButton();
    host->SaveGame();
}

void gcWindow_Players::OnDeleteAnswer(bool yes) {
    // The answer arrives after the question was opened, so the selection is tested again here.
    if (!yes || list == nullptr || list->GetSelectedText() == nullptr) return;
    // A copy of its own, so the name does not depend on the list's text while the player is being
    // deleted.
    const std::wstring name = list->GetSelectedText();
    gcScreenHost* host = gcScreens::Host();
    if (host == nullptr || !host->DeletePlayer(name)) return;
    FillList();
    SelectCurrent();
    UpdateDeleteButton();
    UpdateAddButton();
    // With no profile left the game asks for the one it will play as.
    if (gcScreens::Context()->players.players.empty()) AddPlayer();
}

void gcWindow_Players::FillList() {
    if (list == nullptr) return;
    list->items.clear();
    // The old row number would mean nothing after the clear; -1 also makes the delete button read
    // as disabled until a row is selected.
    list->selected = -1;
    for (const std::wstring& name : gcScreens::Context()->players.GetPlayerNames()) {
        // Names beyond the list's capacity are left out: with room for 5 rows and 7 players, the
        // last two are not shown and UpdateAddButton disables adding.
        if (list->items.size() >= list->maxRows) break;
        list->AddItem(KEL::WideToUtf8(name).c_str());
    }
}

void gcWindow_Players::SelectCurrent() {
    gcContext* context = gcScreens::Context();
    if (list == nullptr || context->players.players.empty()) return;
    if (KCPlayer* current = context->players.current) {
        list->SelectItem(current->name);
    } else {
        // With players but no current one the first row is taken, so Back and delete have a name
        // to work on.
        list->SelectItem(list->GetFirstItemText());
    }
}

void gcWindow_Players::UpdateDeleteButton() {
    if (deleteButton == nullptr || list == nullptr) return;
    gcScreens::SetButtonLook(deleteButton, list->SelectedRow() >= 0);
}

void gcWindow_Players::UpdateAddButton() {
    if (addButton == nullptr || list == nullptr) return;
    gcScreens::SetButtonLook(addButton, list->items.size() < list->maxRows);
}
