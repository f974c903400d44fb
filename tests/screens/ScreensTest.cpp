// The menu screens' own rules: the marker of the pack or level to play next,
// the star halves, hearts before the open test, the greeting link's
// rectangle, the hearts bar's countdown and the sidebar's buttons.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/screens/gcWindow_BarHealth.h"
#include "game/screens/gcWindow_Level.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/screens/gcWindow_Sidebar.h"
#include "game/screens/gcWindow_TitleTop.h"
#include "tests/screens/MenusFixture.h"

namespace {

using KELTest::MenusFixture;

// A cell's widgets: marker 1, open look 2, closed look 3, labels 4 and 5,
// images 5, 6, 7 for the stars of a level.
const char* kPackCell = R"(<pack size="220 180"><GUI>
  <IMAGE ID="1" TEXTURE="a.png" /><IMAGE ID="2" TEXTURE="a.png" /><IMAGE ID="3" TEXTURE="a.png" />
  <WLABEL ID="4" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="" /><WLABEL ID="5" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="" />
  </GUI><property>
  <item key="gui_active" value="1" /><item key="gui_open" value="2" /><item key="gui_close" value="3" />
  <item key="gui_score" value="4" /><item key="gui_required" value="5" /></property></pack>)";

// Each star picture is a sheet cut two by one, so a single frame covers half the texture's width;
// the star test relies on this when it expects 0.5 steps in u. Only the first star's id is given
// as a property, so the three stars need the consecutive ids 5, 6 and 7.
const char* kLevelCell = R"(<level size="88 88"><GUI>
  <IMAGE ID="1" TEXTURE="a.png" /><IMAGE ID="2" TEXTURE="a.png" /><IMAGE ID="3" TEXTURE="a.png" />
  <WLABEL ID="4" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="" />
  <IMAGE ID="5" TEXTURE="s.png"><ANIMATION grid="2 1" frames="1" /></IMAGE>
  <IMAGE ID="6" TEXTURE="s.png"><ANIMATION grid="2 1" frames="1" /></IMAGE>
  <IMAGE ID="7" TEXTURE="s.png"><ANIMATION grid="2 1" frames="1" /></IMAGE>
  </GUI><property>
  <item key="gui_active" value="1" /><item key="gui_open" value="2" /><item key="gui_close" value="3" />
  <item key="gui_number" value="4" /><item key="gui_star" value="5" /></property></level>)";

// A widget that is missing from the cell reads as hidden, so a check for false also passes on a
// wrong id; the matching check for true on another cell is what proves the id exists. The item
// must have its gui loaded, since that is not tested here.
bool Visible(KEL::KCPagesItem* item, int id) {
    KC_GUI_OBJECT* widget = item->gui->root->FindById(id);
    return widget != nullptr && widget->visible;
}

// Builds packs and levels by hand in the context's own lists, so the windows under test find them
// there without a data set being loaded. Tests that set the current pack put it back to null
// before they end.
class Screens : public MenusFixture {
protected:
    // Regular packs from their cell document, each with `levels` levels.
    KCPack& AddPack(const std::string& name, bool open, const std::string& condition = "0", int levels = 2,
                    int category = KCPack::kRegular) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(kPackCell));
        // Callers keep the returned reference while they add more packs to the same category, so
        // the container must leave its elements in place as it grows.
        KCPack& pack = context->packs.GetCategory(category).emplace_back();
        pack.category = category;
        // The qualified name runs the page item's own Load, whatever KCPack declares itself; the
        // pack's name, open state and condition are then set by hand below.
        pack.KEL::KCPagesItem::Load(doc.document_element(), nullptr);
        pack.properties.SetString("name", name);
        pack.properties.SetBool("is_open", open);
        pack.properties.SetString("condition_to_pass", condition);
        pugi::xml_document cell;
        EXPECT_TRUE(cell.load_string(kLevelCell));
        for (int i = 0; i < levels; ++i) {
            auto* level = new KCLevel(cell.document_element(), i);
            // For pack "p" and i = 0 this gives the name "p.level01" and the number "1". The
            // hearts test expects that exact name as the chosen level.
            level->properties.SetString("name", name + ".level0" + std::to_string(i + 1));
            level->properties.SetString("number", std::to_string(i + 1));
            pack.levels.cells.push_back(level);
        }
        return pack;
    }
    // The plain cast holds because AddPack fills the list with KCLevel objects only. The index is
    // not checked, so it must be below the count passed to AddPack.
    KCLevel* Level(KCPack& pack, int i) { return static_cast<KCLevel*>(pack.levels.cells[static_cast<std::size_t>(i)]); }
};

TEST_F(Screens, TheMarkerSitsOnThePackBeforeTheFirstClosedOne) {
    struct Case {
        std::vector<bool> open;
        int marked;  // index of the pack with the marker, -1 none
    };
    // In the last case the first closed pack is at index 2, so the marker goes to index 1, and the
    // second gap further on changes nothing. With all packs open there is no closed one to stand
    // before, and a single closed pack has nothing ahead of it, so neither shows a marker.
    const Case cases[] = {
        {{true, false, false}, 0},
        {{true, true, true}, -1},
        {{false, false}, 0},  // placed while the second closed pack is met
        {{false}, -1},
        {{true, true, false, true, false}, 1},
    };
    for (const Case& c : cases) {
        // The category belongs to the context and outlives one round of the loop; without the
        // clear, each case would also see the packs of the cases before it.
        context->packs.GetCategory(KCPack::kRegular).clear();
        for (std::size_t i = 0; i < c.open.size(); ++i) AddPack("p" + std::to_string(i), c.open[i], "12");
        gcWindow_Pack window;
        window.RefreshItems();
        auto& packs = context->packs.GetCategory(KCPack::kRegular);
        for (std::size_t i = 0; i < packs.size(); ++i) {
            SCOPED_TRACE("case of " + std::to_string(c.open.size()) + " packs, pack " + std::to_string(i));
            // The index is compared as a signed number, so a marked value of -1 matches no pack
            // and the marker must be hidden on all of them. The marker is separate from the open
            // and closed looks: in the case of two closed packs it sits on a closed one.
            EXPECT_EQ(Visible(&packs[i], 1), static_cast<int>(i) == c.marked);
            EXPECT_EQ(Visible(&packs[i], 2), c.open[i]);
            EXPECT_EQ(Visible(&packs[i], 3), !c.open[i]);
        }
    }
}

// Ten levels of three stars each give the 30 behind the slash. The number before it is taken from
// GetTotalStars, so the label is held to the pack's own sum. The closed pack prints its condition
// as it was given, 18.
TEST_F(Screens, OpenPacksShowTheirStarsAndClosedOnesTheirCondition) {
    KCPack& a = AddPack("a", true, "0", 10);
    KCPack& b = AddPack("b", false, "18");
    Level(a, 0)->properties.SetInt("stars", 3);
    Level(a, 1)->properties.SetInt("stars", 4);  // held at three
    Level(a, 2)->properties.SetInt("stars", 1);
    gcWindow_Pack window;
    window.RefreshItems();
    auto* score = dynamic_cast<KEL::KC_GUI_WLABEL*>(a.gui->root->FindById(4));
    auto* required = dynamic_cast<KEL::KC_GUI_WLABEL*>(b.gui->root->FindById(5));
    ASSERT_NE(score, nullptr);
    ASSERT_NE(required, nullptr);
    EXPECT_EQ(score->text, std::to_wstring(a.GetTotalStars()) + L"/30");
    EXPECT_EQ(required->text, L"18");
}

TEST_F(Screens, LevelStarsShowTheRightHalfOfTheirPictureWhenEarned) {
    KCPack& pack = AddPack("p", true, "0", 4);
    // Covers no star, some stars, all three, and a count above three, which must simply light all
    // three. The fourth level is closed as well, so the star pictures are checked on a closed cell
    // too.
    const int stars[] = {0, 2, 3, 7};
    for (int i = 0; i < 4; ++i) {
        Level(pack, i)->properties.SetInt("stars", stars[i]);
        Level(pack, i)->properties.SetBool("is_open", i < 3);
    }
    gcWindow_Level window;
    // The window borrows the pack's pages here; they are taken away again at the end of the test,
    // before the window is destroyed.
    window.pages = &pack.levels;
    window.RefreshItems();
    for (int i = 0; i < 4; ++i) {
        KCLevel* level = Level(pack, i);
        for (int k = 0; k < 3; ++k) {
            auto* star = dynamic_cast<KEL::KC_GUI_IMAGE*>(level->gui->root->FindById(5 + k));
            ASSERT_NE(star, nullptr);
            // With 2 stars, k = 0 and k = 1 start at 0.5, the right half, and k = 2 starts at 0,
            // the left half.
            const float u0 = k < stars[i] ? 0.5f : 0.0f;
            // The corners run clockwise from the top left: 0 and 3 share the left edge, 1 and 2
            // the right edge, and 2 lies at the bottom. A different order would show the picture
            // flipped or twisted.
            const KS_VERTEX* v = star->animation->vertexArray;
            SCOPED_TRACE("level " + std::to_string(i) + " star " + std::to_string(k));
            EXPECT_FLOAT_EQ(v[0].u, u0);  // top-left
            EXPECT_FLOAT_EQ(v[1].u, u0 + 0.5f);
            EXPECT_FLOAT_EQ(v[2].u, u0 + 0.5f);
            EXPECT_FLOAT_EQ(v[3].u, u0);
            EXPECT_FLOAT_EQ(v[0].v, 0.0f);
            EXPECT_FLOAT_EQ(v[2].v, 1.0f);
        }
    }
    // Levels 0..2 open: the marker on level 2, the number only on open ones.
    EXPECT_TRUE(Visible(Level(pack, 2), 1));
    // Only one level carries the marker: level 1 is open too, but the next one after it is also
    // open, so it must not be marked.
    EXPECT_FALSE(Visible(Level(pack, 1), 1));
    EXPECT_TRUE(Visible(Level(pack, 0), 4));
    EXPECT_FALSE(Visible(Level(pack, 3), 4));
    EXPECT_EQ(dynamic_cast<KEL::KC_GUI_WLABEL*>(Level(pack, 1)->gui->root->FindById(4))->text, L"2");
    window.pages = nullptr;
}

TEST_F(Screens, HeartsAreAskedForBeforeTheLevelIsLookedAt) {
    Add<KCWindow_Confirm>("<window _type=\"G_WINDOW_CONFIRM\" _name=\"confirm_health_is_empty\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"7\" />");
    AddSimple("Fade_Transition", 9);
    AddSimple("Shop", 6);
    KCPack& pack = AddPack("p", true, "0", 2);
    gcPlayer* ann = game->CreatePlayer(L"Ann");  // restores the packs' progress
    ASSERT_NE(ann, nullptr);
    // The open flags are set after the player is created, because restoring the progress could
    // overwrite flags set earlier.
    Level(pack, 0)->properties.SetBool("is_open", true);
    Level(pack, 1)->properties.SetBool("is_open", false);
    context->packs.current = &pack;
    ann->health.count = 0;
    gcWindow_Level window;
    // The closed level comes first: if the open test ran before the hearts test, that click would
    // open no question and the first round would fail.
    for (int i : {1, 0}) {  // a closed level asks too
        window.OnItemClick(Level(pack, i));
        Frames();
        EXPECT_TRUE(IsOpen("confirm_health_is_empty")) << i;
        EXPECT_FALSE(IsOpen("Fade_Transition")) << i;
        auto* confirm = dynamic_cast<KCWindow_Confirm*>(context->windows.FindWindow("confirm_health_is_empty"));
        // Answering No has to close the question, otherwise the second round would find it still
        // open and prove nothing about its own click.
        confirm->OnControl(KCWindow_Confirm::kNo);
        Frames();
    }
    // Checked before Yes is given, so the shop seen afterwards can only come from that answer and
    // not from one of the two refusals.
    EXPECT_FALSE(IsOpen("Shop"));
    window.OnItemClick(Level(pack, 0));
    Frames();
    dynamic_cast<KCWindow_Confirm*>(context->windows.FindWindow("confirm_health_is_empty"))->OnControl(KCWindow_Confirm::kYes);
    Frames();
    EXPECT_TRUE(IsOpen("Shop"));
    // In a tutorial pack the hearts do not count: an open level fades in.
    pack.category = KCPack::kTutorial;
    // The player still has no hearts here, so a missing fade is due to the closed level alone, and
    // the fade after the next click shows that hearts are ignored in a tutorial pack.
    window.OnItemClick(Level(pack, 1));  // closed: nothing
    Frames();
    EXPECT_FALSE(IsOpen("Fade_Transition"));
    AddSimple("Levels", 1);
    window.OnItemClick(Level(pack, 0));
    // Looked at before a frame runs: the click itself must show the fade and record the level's
    // name, as the later frames take the fade away again.
    EXPECT_TRUE(context->windows.FindWindow("Fade_Transition")->shown);
    EXPECT_EQ(window.chosenLevel, "p.level01");
    // The fade covers the screen, the menus go and the level (without a
    // file here) fails to start: the fade goes and the levels show again.
    Frames(12);
    EXPECT_FALSE(IsOpen("Fade_Transition"));
    EXPECT_TRUE(IsOpen("Levels"));
    // A callback left on the fade could start the level again the next time the fade is used for
    // something else.
    EXPECT_EQ(context->windows.FindWindow("Fade_Transition")->onShown.fn, nullptr);
    pack.category = KCPack::kRegular;
    context->packs.current = nullptr;
}

TEST_F(Screens, TheProfileLinkAnswersOnlyInsideItsRectangle) {
    // Text at (500, 100), half width 60, half line height 10, a big line of
    // 40: the rectangle is 440 < x < 560 and 97 < y < 157 (c = 107).
    const float x = 500.0f, y = 100.0f, w = 60.0f, h = 10.0f, H = 40.0f;
    struct Case {
        int px, py;
        bool on;
    };
    // After the middle point, each line pairs the last pixel inside an edge with the first one
    // outside. The edges themselves do not count: 440 and 560 are 500 less and plus the half width
    // of 60, and both miss.
    const Case cases[] = {
        {500, 120, true},
        {441, 120, true},  {440, 120, false},  // left edge
        {559, 120, true},  {560, 120, false},  // right edge
        {500, 98, true},   {500, 97, false},   // top edge
        {500, 156, true},  {500, 157, false},  // bottom edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcWindow_TitleTop::IsOnLink(c.px, c.py, x, y, w, h, H), c.on) << c.px << "," << c.py;
    }
}

TEST_F(Screens, TheHeartsBarCountsDownOnceASecond) {
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_string("<T><Row><Cell><Data>heart_txt_full</Data></Cell><Cell><Data>Full</Data></Cell></Row></T>"));
    // Passes the sheet's single row, which maps the key heart_txt_full to "Full"; the label check
    // below depends on that text.
    context->strings.Load(sheet.document_element().first_child());
    auto* bar = Add<gcWindow_BarHealth>(R"(<window _type="GG_WINDOW_HEALTH" _name="Heart" _typeOpen="SH_MOMENTAL"><GUI>
        <WLABEL ID="1" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="0" />
        <WLABEL ID="2" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="heart_txt_full" /></GUI></window>)");
    gcPlayer* ann = game->CreatePlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    ann->health.count = 3;
    ann->health.countdown = 0.0;
    // Showing the bar fills both labels at once, without waiting for a second to pass. Three
    // hearts and no countdown read as full.
    bar->OnShowBegin();
    EXPECT_EQ(bar->heartsLabel->text, L"3");
    EXPECT_EQ(bar->countdownLabel->text, L"Full");
    ann->health.count = 2;
    ann->health.countdown = 75.0;
    // Steps of 0.4 make two updates reach 0.8 and the third 1.2, so the labels may change on the
    // third call only. The player's values are set by hand because the bar only shows them.
    KEL::g_FrameDelta = 0.4f;
    bar->OnUpdate();
    bar->OnUpdate();
    EXPECT_EQ(bar->heartsLabel->text, L"3");  // not a second yet
    bar->OnUpdate();
    EXPECT_EQ(bar->heartsLabel->text, L"2");
    EXPECT_EQ(bar->countdownLabel->text, KEL::FormatTime(75.0f));
    ann->health.countdown = 74.0;
    bar->OnUpdate();
    EXPECT_EQ(bar->countdownLabel->text, KEL::FormatTime(75.0f));  // the second starts over
    // These two calls bring the time since the last refresh to 1.2 again, and only then does the
    // label move from 75 to 74 seconds.
    bar->OnUpdate();
    bar->OnUpdate();
    EXPECT_EQ(bar->countdownLabel->text, KEL::FormatTime(74.0f));
}

// The offer is made in one state only, reached once the tutorial pack exists. Each later step
// changes one condition of that state, so each refusal has a single cause.
TEST_F(Screens, TheTutorialIsOfferedOnlyBeforeTheFirstLevelOfTheFirstPackWhileNoTutorialHasStars) {
    KCPack& first = AddPack("p1", true);
    KCPack& second = AddPack("p2", true);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // no pack current
    context->packs.current = &first;
    first.currentLevel = Level(first, 0);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // no tutorial pack at all
    KCPack& tutorial = AddPack("t1", true, "0", 2, KCPack::kTutorial);
    EXPECT_TRUE(game->ShouldOfferTutorial());
    first.currentLevel = Level(first, 1);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // not the first level
    context->packs.current = &second;
    second.currentLevel = Level(second, 0);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // not the first pack
    context->packs.current = &tutorial;
    tutorial.currentLevel = Level(tutorial, 0);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // a tutorial level itself
    // Back to the state that was offered before, so that the star set next is the only reason left
    // for a refusal. It is put on the second tutorial level to show that the first is not the only
    // one that counts.
    context->packs.current = &first;
    first.currentLevel = Level(first, 0);
    Level(tutorial, 1)->properties.SetUnsigned("stars", 1);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // a tutorial level has stars
    context->packs.current = nullptr;
}

// Registers plain windows under the names the sidebar opens and closes, so each button can be
// judged by which names are open afterwards, without the real screens.
class Sidebar : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        for (const char* name : {"Pack_Title", "Level_Title", "Tutorial_Title", "Trophy_Title"}) AddSimple(name, 2);
        for (const char* name : {"Packs", "Levels", "Tutorial", "Trophy", "Title"}) AddSimple(name, 1);
        for (const char* name : {"Back", "Sumie", "Stars", "Heart"}) AddSimple(name, 3);
        for (const char* name : {"Options", "Shop"}) AddSimple(name, 6);
        AddSimple("Fade_Transition", 9);
        sidebar = Add<gcWindow_Sidebar>("<window _type=\"WindowSidebar\" _name=\"Sidebar\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"3\" />");
    }
    // Starts each case from the same state: whatever is open is hidden and given 20 frames to
    // close, then the bars and the wanted screen are opened. The loop walks the live stack, so
    // Hide must not take windows out of it at once.
    void Show(const char* screen) {
        for (KCWindow* w : context->windows.openStack) w->Hide(true);
        Frames(20);
        game->ShowMenuBars();
        context->windows.Open(screen, true);
        Frames();
    }
    gcWindow_Sidebar* sidebar = nullptr;
};

TEST_F(Sidebar, EachButtonOnEachScreen) {
    // Back on the levels screen looks at the current pack's category to choose where to go, so a
    // regular pack has to be current before the cases run.
    KCPack& pack = context->packs.GetCategory(KCPack::kRegular).emplace_back();
    context->packs.current = &pack;
    const std::string bars = "Back Heart Sidebar Stars Sumie";
    struct Case {
        const char* screen;
        int control;
        std::string open;  // the open windows afterwards, bars left out
    };
    const Case cases[] = {
        {"Packs", 2, "Packs"},             // open already: nothing
        {"Levels", 2, "Packs"},
        {"Packs", 3, "Trophy"},
        {"Trophy", 3, "Trophy"},
        {"Packs", 4, "Options Packs"},
        {"Levels", 5, "Packs"},            // back from the levels of a regular pack
        {"Packs", 6, "Packs Shop"},
        {"Packs", 8, "Tutorial"},
        {"Tutorial", 8, "Tutorial"},
        {"Packs", 9, "Packs"},             // no offer wall in this data
        {"Packs", 7, "Packs"},             // no such button
    };
    for (const Case& c : cases) {
        Show(c.screen);
        sidebar->OnControl(c.control);
        Frames(12);
        std::string open = OpenNames();
        // Each bar is removed with the blank after it. From "Back Heart Packs Sidebar Stars Sumie"
        // this leaves "Packs Sumie", as the last name has no blank behind it; the step after the
        // loop cuts those six characters and leaves "Packs".
        for (const char* bar : {"Back ", "Heart ", "Sidebar ", "Stars ", "Sumie "}) {
            const std::size_t at = open.find(bar);
            if (at != std::string::npos) open.erase(at, std::string(bar).size());
        }
        if (open.size() >= 6 && open.compare(open.size() - 6, 6, " Sumie") == 0) open.resize(open.size() - 6);
        EXPECT_EQ(open, c.open) << c.screen << " " << c.control;
    }
    // Back from the pack list fades to the title and closes the bars.
    Show("Packs");
    sidebar->OnControl(gcWindow_Sidebar::kBack);
    Frames(30);
    // The full list is compared here, bars included, so a bar that stayed open behind the title
    // would fail the test.
    EXPECT_EQ(OpenNames(), "Title");
    // Back from a tutorial pack's levels returns to the tutorial list.
    pack.category = KCPack::kTutorial;
    // The same pack is now a tutorial one, so the same button on the same screen must lead to the
    // other list, this time with the bars still open.
    Show("Levels");
    sidebar->OnControl(gcWindow_Sidebar::kBack);
    Frames(12);
    EXPECT_EQ(OpenNames(), bars + " Tutorial");
    context->packs.current = nullptr;
}

}  // namespace
