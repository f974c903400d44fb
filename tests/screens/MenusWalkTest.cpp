// The menus walked by a new player on the built game: the title, the name
// prompt, the packs (buying a locked one), the levels, a level started behind
// the fade, back to the title through the sidebar, a second profile added,
// chosen and deleted, and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelEngine.h"
#include "engine/core/gListener.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/KCFont.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCPack.h"
#include "game/screens/gcScreenTools.h"
#include "game/screens/gcWindow_ConfirmEx.h"
#include "game/screens/gcWindow_TitleTop.h"
#include "tests/support/GameWalk.h"
#include "tests/support/SavedPlayers.h"

namespace {

namespace fs = std::filesystem;

class LevelStarts : public KEL::gListener {
public:
    LevelStarts() { Slot(EV_LEVEL_STARTED) = KEL::MakeClosure<&LevelStarts::OnStarted>(this); }
    void OnStarted() { ++count; }
    int count = 0;
};

class MenusWalk : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
    gcContext* Context() { return gcConfig::Instance()->context; }
    std::wstring LabelText(const std::string& window, int id) {
        KCWindow* w = OpenWindow(window);
        auto* label = w != nullptr ? dynamic_cast<KEL::KC_GUI_WLABEL*>(w->gui->root->FindById(id)) : nullptr;
        return label != nullptr ? label->text : L"<none>";
    }
    bool Saw(const std::vector<std::string>& seen, const std::string& text) {
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }
    // The player's click: the pointer rests on the place a moment (buttons
    // check the hover every 0.1 s) before the button goes down and up.
    void Tap(float x, float y) {
        MoveTo(x, y);
        Run(0.2f);
        Press(1);
        Release(1);
    }
    bool Tap(const std::string& window, int control) {
        float x = 0.0f, y = 0.0f;
        if (!ControlCentre(window, control, &x, &y)) return false;
        Tap(x, y);
        return true;
    }
    // Until the window is open and its opening has ended (it takes input).
    bool Shown(const std::string& name, float maxSeconds) {
        if (!RunUntilOpen(name, maxSeconds)) return false;
        return RunUntil([this, name] {
            KCWindow* w = OpenWindow(name);
            return w != nullptr && !w->inTransition;
        }, maxSeconds);
    }
    // Clicks the middle of a cell of a paged grid (a pack or a level).
    bool ClickCell(KEL::KCPagesItem& cell) {
        const KS_TRANSFORM3 world = cell.transform.GetWorld();
        Tap(world.position.x, world.position.y);
        return true;
    }
    bool ClickPack(KCPack& pack) { return ClickCell(pack); }
    // Clicks row `row` of the profiles' list.
    void ClickRow(int row) {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(ControlCentre("Players", 4, &x, &y));
        auto* list = dynamic_cast<KEL::KC_GUI_LISTBOX*>(OpenWindow("Players")->gui->root->FindById(4));
        ASSERT_NE(list, nullptr);
        Tap(x, y - list->panelHeight / 2.0f + (static_cast<float>(row) + 0.5f) * static_cast<float>(list->rowHeight));
    }
};

TEST_F(MenusWalk, ANewPlayerWalksThroughTheMenusIntoALevelAndOut) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    ASSERT_TRUE(Shown("Title", 5.0f));
    ASSERT_TRUE(IsOpen("Title_Top"));
    EXPECT_EQ(Game()->CurrentPlayer(), nullptr);

    // Play asks a name first; an empty one is refused, "Ann" is taken.
    ASSERT_TRUE(Tap("Title", 1));
    ASSERT_TRUE(Shown("Players_EditBox", 2.0f));
    ASSERT_TRUE(Tap("Players_EditBox", 3));
    ASSERT_TRUE(Run(0.5f));
    EXPECT_TRUE(IsOpen("Players_EditBox"));
    EXPECT_EQ(Game()->CurrentPlayer(), nullptr);
    Type(U"Ann");
    ASSERT_TRUE(Tap("Players_EditBox", 3));
    ASSERT_TRUE(Shown("Packs", 3.0f));
    ASSERT_NE(Game()->CurrentPlayer(), nullptr);
    EXPECT_EQ(Game()->CurrentPlayer()->name, L"Ann");
    EXPECT_NE(SavedPlayers().find("Ann"), std::string::npos);
    ASSERT_TRUE(Run(1.0f));
    for (const char* shown : {"Pack_Title", "Back", "Sidebar", "Sumie", "Stars", "Heart"}) EXPECT_TRUE(IsOpen(shown)) << shown;
    EXPECT_FALSE(IsOpen("Title"));

    // The first pack is open and marked, the second shows the stars it needs.
    KCPackManager& packs = Context()->packs;
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    KCPack* second = packs.FindPack("pack02", KCPack::kRegular);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->gui->root->FindById(2)->visible);
    EXPECT_TRUE(first->gui->root->FindById(1)->visible);
    EXPECT_TRUE(second->gui->root->FindById(3)->visible);
    EXPECT_EQ(dynamic_cast<KEL::KC_GUI_WLABEL*>(second->gui->root->FindById(5))->text, L"24");
    EXPECT_EQ(dynamic_cast<KEL::KC_GUI_WLABEL*>(first->gui->root->FindById(4))->text, L"0/36");
    // Each card's title, whatever its length, keeps clear of the marker of
    // the next pack (title 11, marker 1).
    for (KCPack& pack : packs.GetCategory(KCPack::kRegular)) {
        const KCProperty* packName = pack.GetProperty("name");
        SCOPED_TRACE(packName != nullptr ? packName->text : std::string("?"));
        auto* title = dynamic_cast<KEL::KC_GUI_WLABEL*>(pack.gui->root->FindById(11));
        auto* marker = dynamic_cast<KEL::KC_GUI_IMAGE*>(pack.gui->root->FindById(1));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(marker, nullptr);
        const KS_TRANSFORM3 t = title->transform->GetWorld();
        const KS_TRANSFORM3 m = marker->transform->GetWorld();
        const float halfTitle = static_cast<float>(title->font.GetLineWidth(title->text.c_str())) / 2.0f;
        const float halfTitleHeight = static_cast<float>(title->font.lineHeight) / 2.0f;
        const float halfMarker = marker->GetWidth() / 2.0f;
        const bool apartAcross = t.position.x + halfTitle <= m.position.x - halfMarker ||
                                 m.position.x + halfMarker <= t.position.x - halfTitle;
        const bool apartDown = t.position.y + halfTitleHeight <= m.position.y - halfMarker ||
                               m.position.y + halfMarker <= t.position.y - halfTitleHeight;
        EXPECT_TRUE(apartAcross || apartDown) << "title " << t.position.x - halfTitle << ".." << t.position.x + halfTitle
                                              << ", marker " << m.position.x - halfMarker << ".." << m.position.x + halfMarker;
    }

    // A locked pack (locked here: the shipped packs open with stars) is
    // offered for money: too little is refused, enough buys it at once.
    second->properties.SetBool("is_lock", true);
    second->properties.SetString("price", "150");
    gcPlayer* ann = Game()->CurrentPlayer();
    ann->AddStatistic("money", 149);
    // Saved locked and with the money: the purchase must change both in the file.
    Game()->Save();
    ASSERT_EQ(KELTest::SavedProgress(SavedPlayers(), "Ann", "packs", "pack02", "is_lock"), "1");
    ASSERT_EQ(KELTest::SavedStatistic(SavedPlayers(), "Ann", "money"), "149");
    ASSERT_TRUE(Run(0.2f));
    ASSERT_TRUE(ClickPack(*second));
    ASSERT_TRUE(Shown("confirm_pack_buy", 2.0f));
    EXPECT_EQ(LabelText("confirm_pack_buy", 2), L"It costs 150 coins.");
    ASSERT_TRUE(Tap("confirm_pack_buy", 3));
    ASSERT_TRUE(Shown("confirm_pack_buy_dont_have_money", 2.0f));
    EXPECT_EQ(ann->GetStatistic("money"), 149);
    ASSERT_TRUE(Tap("confirm_pack_buy_dont_have_money", 3));
    ASSERT_TRUE(Run(0.5f));
    ann->AddStatistic("money", 1);
    EXPECT_EQ(LabelText("Sumie", 2), L"150");  // the bar follows at once
    ASSERT_TRUE(ClickPack(*second));
    ASSERT_TRUE(Shown("confirm_pack_buy", 2.0f));
    ASSERT_TRUE(Tap("confirm_pack_buy", 3));
    ASSERT_TRUE(Run(0.5f));
    EXPECT_EQ(ann->GetStatistic("money"), 0);
    EXPECT_EQ(LabelText("Sumie", 2), L"0");
    EXPECT_TRUE(second->IsOpen());
    EXPECT_FALSE(second->IsLocked());
    EXPECT_TRUE(second->gui->root->FindById(2)->visible);  // the packs refreshed
    // Saved at once: the bought pack unlocked and the money spent, in the file.
    EXPECT_EQ(KELTest::SavedProgress(SavedPlayers(), "Ann", "packs", "pack02", "is_lock"), "0");
    EXPECT_EQ(KELTest::SavedStatistic(SavedPlayers(), "Ann", "money"), "0");

    // The levels of the first pack, with their stars.
    first->LevelAt(0)->properties.SetUnsigned("stars", 2);
    ASSERT_TRUE(ClickPack(*first));
    ASSERT_TRUE(Shown("Levels", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    EXPECT_TRUE(IsOpen("Level_Title"));
    EXPECT_FALSE(IsOpen("Packs"));
    KCLevel* level1 = first->LevelAt(0);
    for (int k = 0; k < 3; ++k) {
        auto* star = dynamic_cast<KEL::KC_GUI_IMAGE*>(level1->gui->root->FindById(5 + k));
        ASSERT_NE(star, nullptr);
        EXPECT_FLOAT_EQ(star->animation->vertexArray[0].u, k < 2 ? 0.5f : 0.0f) << k;
    }

    // A click on a locked level says how it opens, by the pointer, and
    // starts nothing.
    KCLevel* level2 = first->LevelAt(1);
    ASSERT_FALSE(level2->IsOpen());
    ASSERT_TRUE(ClickCell(*level2));
    ASSERT_TRUE(RunUntilOpen("FeedBack_Note", 2.0f));  // it fades away by itself
    EXPECT_EQ(LabelText("FeedBack_Note", 2), Context()->strings.GetTextW("note_level_locked"));
    EXPECT_FALSE(Game()->gameplay.active);
    EXPECT_TRUE(IsOpen("Levels"));
    // The note leaves the marker of the level to play next (level 1's) in
    // view; a level whose previous one is locked too says that more than
    // one level stands before it.
    KC_GUI_OBJECT* marker = level1->gui->root->FindById(1);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->visible);
    auto noteRect = [this] { return gcScreens::PanelRect(OpenWindow("FeedBack_Note")->gui->root->FindById(1)); };
    EXPECT_FALSE(noteRect().Overlaps(gcScreens::CentredRect(marker)));
    ASSERT_TRUE(ClickCell(*first->LevelAt(2)));
    ASSERT_TRUE(RunUntilOpen("FeedBack_Note", 2.0f));
    EXPECT_EQ(LabelText("FeedBack_Note", 2), Context()->strings.GetTextW("note_level_locked_earlier"));
    EXPECT_NE(LabelText("FeedBack_Note", 2), Context()->strings.GetTextW("note_level_locked"));
    EXPECT_FALSE(noteRect().Overlaps(gcScreens::CentredRect(marker)));

    // The level starts behind the fade, once, with the bars gone.
    LevelStarts starts;
    Context()->events.AddListener(&starts);
    ASSERT_TRUE(ClickCell(*level1));
    ASSERT_TRUE(RunUntil([this] { return Game()->gameplay.active; }, 3.0f));
    ASSERT_TRUE(Run(1.5f));
    // The first level asks whether to play the tutorial first: not now;
    // then the level's intro.
    if (IsOpen("GP_Tutorial_Question")) {
        ASSERT_TRUE(Tap("GP_Tutorial_Question", 4));
        ASSERT_TRUE(Run(1.0f));
    }
    if (IsOpen("GP_Start")) {
        ASSERT_TRUE(Tap("GP_Start", 1));
        ASSERT_TRUE(Run(1.0f));
    }
    // The game itself closed every menu screen over the level (the other
    // walks start levels without the fade and close them themselves).
    for (const char* gone : kMenuScreens) EXPECT_EQ(Context()->windows.FindOpenWindow(gone), nullptr) << gone;
    for (const char* gone : {"Back", "Sidebar", "Sumie", "Stars", "Heart", "Fade_Transition"}) {
        EXPECT_FALSE(IsOpen(gone)) << gone;
    }
    EXPECT_EQ(starts.count, 1);
    Context()->events.RemoveListener(&starts);

    // Leaving the level as its pause menu does, then back through the
    // sidebar: to the packs, then to the title.
    Game()->ShowLevels(true);
    ASSERT_TRUE(Shown("Levels", 2.0f));
    EXPECT_FALSE(Game()->gameplay.active);
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(Tap("Sidebar", 5));
    ASSERT_TRUE(Shown("Packs", 2.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(Tap("Sidebar", 5));
    ASSERT_TRUE(Shown("Title", 3.0f));
    ASSERT_TRUE(Run(1.0f));
    for (const char* gone : {"Packs", "Back", "Sidebar", "Sumie", "Stars", "Heart"}) EXPECT_FALSE(IsOpen(gone)) << gone;

    // A second profile through the greeting's link: added, chosen, deleted.
    auto* top = dynamic_cast<gcWindow_TitleTop*>(OpenWindow("Title_Top"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->playerName, L"Ann");
    float x = 0.0f, y = 0.0f;
    top->TextOrigin(&x, &y);
    const float link = y + static_cast<float>(top->fontBig.font->lineHeight);
    Tap(x, link);
    ASSERT_TRUE(Shown("Players", 2.0f));
    ASSERT_TRUE(Tap("Players", 5));
    ASSERT_TRUE(Shown("Players_EditBox", 2.0f));
    Type(U"Bob");
    ASSERT_TRUE(Tap("Players_EditBox", 3));
    ASSERT_TRUE(Run(0.6f));
    EXPECT_EQ(Context()->players.players.size(), 2u);
    EXPECT_EQ(Game()->CurrentPlayer(), ann);  // only the first player is chosen on creation
    ClickRow(1);
    ASSERT_TRUE(Run(0.2f));
    ASSERT_TRUE(Tap("Players", 8));
    ASSERT_TRUE(RunUntil([this] { return !IsOpen("Players"); }, 2.0f));
    ASSERT_TRUE(Run(0.6f));
    ASSERT_NE(Game()->CurrentPlayer(), nullptr);
    EXPECT_EQ(Game()->CurrentPlayer()->name, L"Bob");
    EXPECT_EQ(top->playerName, L"Bob");
    Tap(x, link);
    ASSERT_TRUE(Shown("Players", 2.0f));
    ASSERT_TRUE(Run(0.3f));
    ASSERT_TRUE(Tap("Players", 6));
    ASSERT_TRUE(Shown("Players_Confirm_Del", 2.0f));
    auto* confirm = dynamic_cast<gcWindow_ConfirmEx*>(OpenWindow("Players_Confirm_Del"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->extraText, L"Bob");
    ASSERT_NE(confirm->font, nullptr);
    // A name is printed as it is, never used as the format (profiles from
    // an older file may hold characters the prompt refuses).
    ASSERT_TRUE(Run(0.1f));
    EXPECT_EQ(std::wstring(confirm->font->text.data()), L"Bob");
    confirm->SetExtraText(L"Bob %s %ls %d %n");
    ASSERT_TRUE(Run(0.1f));
    EXPECT_EQ(std::wstring(confirm->font->text.data()), L"Bob %s %ls %d %n");
    confirm->SetExtraText(L"Bob");
    ASSERT_TRUE(Tap("Players_Confirm_Del", 3));
    ASSERT_TRUE(Run(0.6f));
    EXPECT_EQ(Context()->players.players.size(), 1u);
    EXPECT_EQ(Context()->players.FindPlayer(L"Bob"), nullptr);
    EXPECT_EQ(SavedPlayers().find("Bob"), std::string::npos);
    ASSERT_TRUE(Tap("Players", 8));
    ASSERT_TRUE(Shown("Title", 2.0f));
    EXPECT_NE(top->playerName, L"Bob");  // a removed player is never greeted

    // The exit asks first.
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(Tap("Title", 3));
    ASSERT_TRUE(Shown("Confirm_Exit", 2.0f));
    ASSERT_TRUE(Tap("Confirm_Exit", 3));
    const int result = Finish();
    EXPECT_EQ(result, KEL::kExitNormal);
    EXPECT_EQ(KEL::ToProcessStatus(result), 0);
}

TEST_F(MenusWalk, ShowingTheMenusClosesARunningLevel) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    ASSERT_TRUE(StartLevel("pack01.level01"));
    gcGameplay& level = Game()->gameplay;
    ASSERT_TRUE(RunUntil([&] { return level.TakesInput(); }, 10.0f));
    ASSERT_FALSE(level.levelPath.empty());
    ASSERT_NE(level.process.GetCell(0, 0), nullptr);  // a real level with its cells

    Game()->ShowPacks();
    EXPECT_FALSE(level.active);
    EXPECT_TRUE(level.levelPath.empty());
    EXPECT_EQ(level.process.GetCell(0, 0), nullptr);  // its cells are gone
    ASSERT_TRUE(Shown("Packs", 3.0f));
    for (const char* bar : {"Pack_Title", "Back", "Sidebar", "Sumie", "Stars", "Heart"}) EXPECT_TRUE(IsOpen(bar)) << bar;
    EXPECT_FALSE(level.active);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace

// The packs screen answers a click the same way whichever way it was
// reached: from the title, or through the sidebar from a pack's levels. A
// click on empty space does nothing, a closed pack says so; neither opens
// the levels of the pack visited last.
TEST_F(MenusWalk, ThePacksScreenReachedThroughTheSidebarOpensNoLevelsForAClickBesideThePacks) {
    constexpr int kSidebarPacks = 2;  // data/share/screens Sidebar.xml
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    ASSERT_TRUE(Shown("Title", 5.0f));
    ASSERT_TRUE(Tap("Title", 1));
    ASSERT_TRUE(Shown("Packs", 3.0f));
    KCPack* first = Context()->packs.FindPack("pack01", KCPack::kRegular);
    KCPack* second = Context()->packs.FindPack("pack02", KCPack::kRegular);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->IsOpen());
    ASSERT_TRUE(ClickPack(*first));
    ASSERT_TRUE(Shown("Levels", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(Tap("Sidebar", kSidebarPacks));
    ASSERT_TRUE(Shown("Packs", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_FALSE(IsOpen("Levels"));

    TakeEvents();
    // The pointer jumps from the sidebar's button to the empty space in one
    // move (a tablet, a touchpad tap, a script): the sidebar answers that
    // move with the button's leave, so the packs screen never sees it.
    Tap(880.0f, 600.0f);
    ASSERT_TRUE(Run(1.0f));
    std::vector<std::string> seen = TakeEvents();
    EXPECT_FALSE(Saw(seen, "open.Levels"));
    EXPECT_TRUE(IsOpen("Packs"));
    EXPECT_FALSE(IsOpen("Levels"));

    ASSERT_TRUE(ClickPack(*second));
    ASSERT_TRUE(Run(1.0f));
    seen = TakeEvents();
    EXPECT_FALSE(Saw(seen, "open.Levels"));
    EXPECT_TRUE(Saw(seen, "open.confirm_pack_is_close"));
    EXPECT_FALSE(IsOpen("Levels"));
    EXPECT_EQ(Context()->packs.current, first);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}
