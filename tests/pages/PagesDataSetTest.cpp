// The help tips grid of the built data set with real widgets: cells of
// frames, labels, images and buttons; a button click reaching its cell, the
// click limit of a drag over a button, the screen's page-number widget
// turning the grid (and doing nothing past the ends), current-page-only
// drawing, and balanced resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/pages/KCPages.h"
#include "tests/media/MediaRenderer.h"
#include "tests/pages/PagesDriver.h"

namespace {

using KEL::KC_GUI_BUTTON5;
using KEL::KCPages;
using KELTest::RecordingDelegate;

constexpr const char* kTips = "data/share/pages help_tips.xml";
constexpr const char* kScreen = "data/share/pages help_tips_gui.xml";

// Two input paths meet here: driver sends pointer events to grid, while ClickScreen walks the
// widgets of screen with the same input. They are joined only by the page-number widget bound in
// SetUp, and recorder logs the cell clicks and page turns that grid reports.
class HelpTips : public KELTest::MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        // The data folders are mounted before anything loads, since the grid, the screen and their
        // textures are looked up by name in them.
        for (const char* repository : {"gui", "font", "gameplay", "pages"}) MountDataSet(repository);
        driver = std::make_unique<KELTest::PagesDriver>();
        driver->Target(&grid);
        grid.delegate = &recorder;
        grid.LoadFile(kTips);
        pugi::xml_document* doc = manager.AcquireXml(kScreen);
        ASSERT_NE(doc, nullptr);
        screen.Load(doc->document_element());
        // The document goes back as soon as the screen is built, before the widget is asserted, so
        // a failed lookup doesn't leave it acquired.
        manager.ReleaseXml(doc);
        widget = dynamic_cast<KCGUI_PageNumber*>(screen.root->FindById(50));
        ASSERT_NE(widget, nullptr);
        grid.SetPageNumberWidget(widget);
        grid.RestoreResources();
        screen.RestoreResources();
    }
    // Resources are given back before the base class tears down the renderer and manager. The
    // driver goes while grid, its target, still exists; grid itself is a member and outlives
    // TearDown.
    void TearDown() override {
        grid.ReleaseResources();
        screen.ReleaseResources();
        driver.reset();
        MediaRenderer::TearDown();
    }
    // The screen position of the "Try it" button of a cell.
    void ButtonOf(std::size_t cell, int* x, int* y) {
        // The world transform includes the page offset and any slide, so a cell on another page
        // gives a position off the screen, and a position read before a turn is stale after it.
        const KS_TRANSFORM3 world = grid.cells[cell]->gui->root->FindById(5)->transform->GetWorld();
        *x = static_cast<int>(world.position.x);
        *y = static_cast<int>(world.position.y);
    }
    // A click on the screen's widgets (the window's own walks).
    void ClickScreen(int x, int y) { KELTest::ClickWidgets(screen.root, driver->input, x, y); }
    std::size_t DrawnVertices() {
        // Draws recorded earlier are taken and dropped first, so the count covers this one Draw of
        // the grid.
        TakeDraws();
        grid.Draw();
        std::size_t n = 0;
        for (const auto& d : TakeDraws()) n += d.vertices.size();
        return n;
    }

    std::unique_ptr<KELTest::PagesDriver> driver;
    RecordingDelegate recorder;
    KCPages grid;
    KEL::KCGUI_Root screen;
    // Points into the tree of screen and is not owned here. Members are destroyed in reverse
    // order, so screen goes before grid, one of the two orders the last test covers.
    KCGUI_PageNumber* widget = nullptr;
};

TEST_F(HelpTips, CellsHoldFramesLabelsImagesAndButtons) {
    ASSERT_EQ(grid.cells.size(), 6u);
    EXPECT_EQ(grid.cellsPerPage, 4);
    // Six cells at four a page fill one page and leave two cells on the second.
    EXPECT_EQ(grid.pageCount, 2);
    EXPECT_EQ(grid.slide.turnType, 0);
    EXPECT_EQ(grid.slide.left, 180.0f);
    EXPECT_EQ(grid.gridWidth, 624);
    EXPECT_EQ(grid.gridHeight, 424);
    const char* tips[] = {"fill", "cross", "clues", "drag", "mistakes", "finish"};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        KEL::KCPagesItem* cell = grid.cells[i];
        ASSERT_NE(cell->gui, nullptr);
        EXPECT_NE(dynamic_cast<KEL::KC_GUI_PANEL9*>(cell->gui->root->FindById(1)), nullptr);
        EXPECT_NE(dynamic_cast<KEL::KC_GUI_IMAGE*>(cell->gui->root->FindById(2)), nullptr);
        auto* title = dynamic_cast<KEL::KC_GUI_WLABEL*>(cell->gui->root->FindById(3));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->loaded);
        EXPECT_NE(dynamic_cast<KC_GUI_BUTTON5*>(cell->gui->root->FindById(5)), nullptr);
        ASSERT_NE(cell->GetProperty("tip"), nullptr);
        EXPECT_EQ(cell->GetProperty("tip")->text, tips[i]);
    }
    // Page 0's cells: two columns and two rows centred on (512, 384).
    int x = 0;
    int y = 0;
    ButtonOf(0, &x, &y);
    EXPECT_EQ(x, 512 - 162);
    EXPECT_EQ(y, 384 - 112 + 62);
    ButtonOf(3, &x, &y);
    EXPECT_EQ(x, 512 + 162);
    ButtonOf(4, &x, &y);
    // Cell 4 is the first of page 1, so it has the column of cell 0 moved right by one page of
    // 1024: 350 + 1024 = 1374.
    EXPECT_EQ(x, 512 - 162 + 1024);
    EXPECT_TRUE(widget->visible) << "two pages: the page-number widget shows";
    EXPECT_EQ(widget->page.dots.pageCount, 2);
}

TEST_F(HelpTips, AButtonClickReachesItsCellAndADragOfFourPixelsDoesNot) {
    int x = 0;
    int y = 0;
    ButtonOf(1, &x, &y);
    // The limit is tried from both sides: moves of 0 and 3 pixels still click, and 4 is already a
    // drag. The list is cleared each round so that one round's click can't pass for the next
    // one's.
    for (int d : {0, 3, 4}) {
        SCOPED_TRACE(d);
        recorder.clicked.clear();
        driver->MoveTo(x, y);
        driver->Press(x, y);
        driver->MoveTo(x + d, y);
        const int answer = driver->Release();
        EXPECT_EQ(answer, d < 4 ? 1 : 0);
        EXPECT_EQ(recorder.clicked, d < 4 ? std::vector<int>{1} : std::vector<int>{});
        if (d < 4) {
            ASSERT_NE(grid.cells[1]->gui->lastEvent, nullptr);
            // Id 5 is the button inside the cell, so the event came up from the button and the
            // cell was not merely hit as a whole.
            EXPECT_EQ(grid.cells[1]->gui->lastEvent->id, 5);
            EXPECT_EQ(grid.cells[1]->gui->lastEvent->code, KEL::GUI_EVENT_CLICK);
        }
        // x and y were read once before the loop, so the grid gets time to settle after the drag,
        // and the pointer leaves the button before the next round.
        driver->Run(0.2f);
        driver->MoveTo(0, 0);
    }
    // A click on the frame beside the button still clicks the cell.
    driver->Press(x + 120, y - 40);
    EXPECT_EQ(driver->Release(), 1);
    // The 4 pixel round left the list empty, so this 1 can only come from the press beside the
    // button.
    EXPECT_EQ(recorder.clicked, std::vector<int>{1});
}

TEST_F(HelpTips, PageNumberButtonsMoveTheGrid) {
    KC_GUI_BUTTON5* previous = widget->page.previous;
    KC_GUI_BUTTON5* next = widget->page.next;
    EXPECT_EQ(previous->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kNormal);
    ClickScreen(512 - 120, 650);  // previous on the first page: nothing
    // A full second passes before the checks, so a turn started by mistake would have shown up in
    // currentPage or in the recorded pages.
    driver->Run(1.0f);
    EXPECT_EQ(grid.currentPage, 0);
    EXPECT_TRUE(recorder.pages.empty());

    ClickScreen(512 + 120, 650);
    // The dots change with the click itself; the grid's page is checked after the slide has had
    // time to finish.
    EXPECT_EQ(widget->page.dots.currentPage, 1);
    driver->Run(1.0f);
    EXPECT_EQ(grid.currentPage, 1);
    EXPECT_EQ(recorder.pages, std::vector<int>{1});
    // The content is centred at 512 on page 0 and moves left by 1024 a page, so page 1 puts it at
    // -512.
    EXPECT_EQ(grid.content.position.x, 512.0f - 1024.0f);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kDisabled) << "the last page";
    EXPECT_EQ(previous->state, KC_GUI_BUTTON5::kNormal);

    ClickScreen(512 + 120, 650);  // next on the last page: nothing
    driver->Run(1.0f);
    EXPECT_EQ(grid.currentPage, 1);
    EXPECT_EQ(recorder.pages, std::vector<int>{1});

    // Cells of page 1 take the clicks now.
    int x = 0;
    int y = 0;
    ButtonOf(4, &x, &y);
    // The turn brought cell 4 from 1374 to 350, which is where cell 0 stood on page 0.
    EXPECT_EQ(x, 512 - 162);
    driver->MoveTo(x, y);
    driver->Press(x, y);
    EXPECT_EQ(driver->Release(), 1);
    // The list is not cleared in this test, so a lone 4 also shows that the clicks on the
    // page-number widget were not taken for cell clicks.
    EXPECT_EQ(recorder.clicked, std::vector<int>{4});

    // Without page-widget navigation the widget steps alone.
    driver->Run(0.5f);  // the click's spring-back of 0 px arrives on page 1
    grid.pageWidgetNavigation = false;
    ClickScreen(512 - 120, 650);
    driver->Run(1.0f);
    // The widget is now on page 0 and the grid on page 1: with the flag off the two can disagree
    // until the grid turns.
    EXPECT_EQ(widget->page.dots.currentPage, 0);
    EXPECT_EQ(grid.currentPage, 1);

    // A swipe back reports the page to the widget.
    driver->Swipe(300, 500, 384, 200);
    driver->Run(1.0f);
    EXPECT_EQ(grid.currentPage, 0);
    EXPECT_EQ(widget->page.dots.currentPage, 0);
    EXPECT_EQ(previous->state, KC_GUI_BUTTON5::kDisabled);
}

TEST_F(HelpTips, CurrentPageOnlyDrawsTheCurrentPage) {
    // What each card draws on its own (texts differ in length).
    std::vector<std::size_t> card;
    // Each cell is drawn alone to get its own vertex count, which makes the sums below independent
    // of the wording of the tips.
    for (KEL::KCPagesItem* cell : grid.cells) {
        TakeDraws();
        cell->Draw();
        std::size_t n = 0;
        for (const auto& d : TakeDraws()) n += d.vertices.size();
        card.push_back(n);
    }
    // Adds the cards from first up to but not including last, so (0, 4) is page 0 and (4, 6) is
    // page 1.
    auto sum = [&card](std::size_t first, std::size_t last) {
        std::size_t n = 0;
        for (std::size_t i = first; i < last; ++i) n += card[i];
        return n;
    };
    // By default the cells of both pages are drawn, including the two off the screen.
    EXPECT_EQ(DrawnVertices(), sum(0, 6));
    grid.currentPageOnly = true;
    grid.UpdateVisibleItems();
    EXPECT_EQ(DrawnVertices(), sum(0, 4));
    // The page is set directly, without a slide, so UpdateVisibleItems has to be called for the
    // choice of drawn cells to follow it.
    grid.currentPage = 1;
    grid.UpdateVisibleItems();
    EXPECT_EQ(DrawnVertices(), sum(4, 6));
    grid.currentPageOnly = false;
    grid.UpdateVisibleItems();
    EXPECT_EQ(DrawnVertices(), sum(0, 6));
}

TEST_F(HelpTips, RestoreRestoreReleaseLeavesEveryCountWhereItStarted) {
    const char* textures[] = {"data/share/gui button.png", "data/share/gui panel_mid.png",
                              "data/share/font bold_20.png", "data/share/gameplay block.png"};
    // SetUp has already restored the grid once, so these are the counts of a single restore.
    std::vector<int> once;
    for (const char* t : textures) once.push_back(RefCount(t));
    EXPECT_GT(once[0], 0);
    // A second restore must add no references; otherwise the single release below would leave
    // counts above zero.
    grid.RestoreResources();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(RefCount(textures[i]), once[i]) << textures[i];
    grid.ReleaseResources();
    for (const char* t : textures) EXPECT_EQ(RefCount(t), 0) << t;
    // Restoring after a full release must work again, and it leaves the grid holding what TearDown
    // releases.
    grid.RestoreResources();
    EXPECT_EQ(RefCount(textures[0]), once[0]);
}

TEST_F(HelpTips, PageNumberWidgetAndGridMayGoInEitherOrder) {
    // The grid goes first: a later click on the widget calls no grid.
    auto early = std::make_unique<KCPages>();
    early->LoadFile(kTips);
    // Binding to a second grid takes the widget's callback over from the fixture's grid, so the
    // later click has only early to reach, and early is gone by then.
    early->SetPageNumberWidget(widget);
    EXPECT_EQ(widget->page.callback.user, early.get());
    early.reset();
    EXPECT_EQ(widget->page.callback.fn, nullptr);
    ClickScreen(512 + 120, 650);
    EXPECT_EQ(widget->page.dots.currentPage, 1);

    // The widget goes first: the grid forgets it.
    grid.SetPageNumberWidget(widget);
    KEL::KCGUI_Root other;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<GUI><PAGE_NUMBER ID='9'/></GUI>"));
    other.Load(doc.document_element());
    auto* second = dynamic_cast<KCGUI_PageNumber*>(other.root->children[0]);
    grid.SetPageNumberWidget(second);
    EXPECT_EQ(widget->page.callback.fn, nullptr) << "the widget let go is unbound";
    EXPECT_EQ(grid.PageNumberWidget(), second);
    // The widget is deleted while the grid is still bound to it. Its parent's child list is
    // cleared right after, so the tree keeps no pointer to the deleted widget.
    delete second;
    other.root->children.clear();
    EXPECT_EQ(grid.PageNumberWidget(), nullptr);
    // The grid is still on page 0, because the earlier click moved only the dots. Turning to page
    // 1 shows that it works with no widget bound.
    grid.NextPage();
    driver->Run(1.0f);
    EXPECT_EQ(grid.currentPage, 1);
}

}  // namespace
