// The profiles window: its list against the list box's row limit, the add
// and delete buttons' looks, and deleting the current player.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "game/screens/gcWindow_Players.h"
#include "tests/screens/MenusFixture.h"

namespace {

using KELTest::MenusFixture;

class Players : public MenusFixture {
protected:
    gcWindow_Players* AddProfiles() {
        return Add<gcWindow_Players>(R"(<window _type="GG_WINDOW_PLAYERS" _name="Players" _typeOpen="SH_MOMENTAL" _typeClose="SH_MOMENTAL"><GUI>
            <LISTBOX ID="4" LIST_TEXTURE="s.png" PANEL_TEXTURE="p.png" SLIDER12_TEXTURE="x.png" FONT="f.xml" FONT_TEXTURE="f.png" MAX_ROW="5" />
            <BUTTON5 ID="5" TEXTURE="b.png" /><BUTTON5 ID="6" TEXTURE="b.png" /><BUTTON5 ID="8" TEXTURE="b.png" />
            </GUI></window>)");
    }
};

TEST_F(Players, TheListShowsNoMoreNamesThanItsRowsAndTheButtonsFollow) {
    gcWindow_Players* window = AddProfiles();
    ASSERT_NE(window->list, nullptr);
    ASSERT_NE(window->addButton, nullptr);
    ASSERT_NE(window->deleteButton, nullptr);
    window->OnShowStarted();  // no player yet
    EXPECT_TRUE(window->list->items.empty());
    EXPECT_EQ(window->list->SelectedRow(), -1);
    EXPECT_EQ(window->deleteButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(window->addButton->state, KEL::KC_GUI_BUTTON5::kNormal);
    const wchar_t* names[] = {L"Ann", L"Bob", L"Cid", L"Dee", L"Eve", L"Fay", L"Gus"};
    for (const wchar_t* name : names) ASSERT_NE(game->CreatePlayer(name), nullptr);
    context->players.SelectPlayerByName(L"Cid");
    window->OnShowStarted();
    ASSERT_EQ(window->list->items.size(), 5u);
    EXPECT_EQ(window->list->items.back(), L"Eve");
    EXPECT_EQ(window->list->GetSelectedText(), std::wstring(L"Cid"));
    EXPECT_EQ(window->deleteButton->state, KEL::KC_GUI_BUTTON5::kNormal);
    EXPECT_EQ(window->addButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
}

TEST_F(Players, DeletingTheCurrentPlayerMakesTheNextOneCurrent) {
    gcWindow_Players* window = AddProfiles();
    for (const wchar_t* name : {L"Ann", L"Bob", L"Cid"}) ASSERT_NE(game->CreatePlayer(name), nullptr);
    context->players.SelectPlayerByName(L"Bob");
    window->OnShowStarted();
    window->OnDeleteAnswer(false);  // no: nothing
    EXPECT_EQ(context->players.players.size(), 3u);
    window->OnDeleteAnswer(true);
    EXPECT_EQ(context->players.players.size(), 2u);
    EXPECT_EQ(context->players.FindPlayer(L"Bob"), nullptr);
    // The profile after the deleted one is played as now, and shown so.
    ASSERT_NE(context->players.current, nullptr);
    EXPECT_EQ(context->players.current->name, L"Cid");
    ASSERT_EQ(window->list->items.size(), 2u);
    EXPECT_EQ(window->list->GetSelectedText(), std::wstring(L"Cid"));
    EXPECT_EQ(window->addButton->state, KEL::KC_GUI_BUTTON5::kNormal);
    // The last one of the list: the one before it.
    window->OnDeleteAnswer(true);
    ASSERT_NE(context->players.current, nullptr);
    EXPECT_EQ(context->players.current->name, L"Ann");
    ASSERT_NE(game->CreatePlayer(L"Bob"), nullptr);
    ASSERT_NE(game->CreatePlayer(L"Cid"), nullptr);
    window->OnShowStarted();
    window->list->SelectItem(std::wstring(L"Cid"));
    // Back makes the selected row the current player.
    AddSimple("Title", 0);
    window->Back();
    ASSERT_NE(context->players.current, nullptr);
    EXPECT_EQ(context->players.current->name, L"Cid");
    // A new name is listed and selected but chosen only as the first player.
    window->OnNewName(1, L"Zed");
    EXPECT_EQ(window->list->GetSelectedText(), std::wstring(L"Zed"));
    EXPECT_EQ(context->players.current->name, L"Cid");
    window->OnNewName(1, L"Zed");  // taken: nothing
    EXPECT_EQ(context->players.players.size(), 4u);
    window->OnNewName(0, L"Yan");  // cancelled
    EXPECT_EQ(context->players.players.size(), 4u);
}

}  // namespace
