// Paged grids without the data set: the layout table, cells per page and
// page counts, the description's attributes, cells from the delegate, the
// grid and plain cells, clicks reaching only the current page, the click
// limit of a drag, swipes through the grid, current-page-only mode,
// removing cells, and the lifetime rules: a grid deleting its cells with
// their trees lent to the container, copies that clone their cells.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/KCGUI_Root.h"
#include "engine/pages/KCPages.h"
#include "tests/gui/ProbeWidget.h"
#include "tests/pages/PagesDriver.h"

namespace {

using KEL::KCPages;
using KEL::KCPagesItem;
using KELTest::PagesDriver;
using KELTest::RecordingDelegate;

// A description of n cells of w x h (no widgets) and the given attributes.
std::string Description(int n, const std::string& attributes, int w = 100, int h = 80) {
    // The attributes go in as they stand, so a caller may pass several in one string, quoted with
    // single quotes. For n = 0 the result is a grid element with no cells, which the layout table
    // uses.
    std::string xml = "<pages " + attributes + ">";
    for (int i = 0; i < n; ++i) xml += "<cell size='" + std::to_string(w) + " " + std::to_string(h) + "'/>";
    return xml + "</pages>";
}

// Cells whose widget tree is one probe widget.
std::string ProbeCells(int n) {
    std::string xml;
    for (int i = 0; i < n; ++i) {
        // Widget IDs start at 10 while the property n counts from 0: cell 3 holds widget 13 and n
        // = 3. Tests can therefore tell a cell's tree, its property and its index apart.
        xml += "<cell size='100 80'><GUI><PROBE ID='" + std::to_string(10 + i) +
               "'/></GUI><property><item key='n' value='" + std::to_string(i) + "'/></property></cell>";
    }
    return xml;
}

void Load(KCPages& grid, const std::string& xml) {
    pugi::xml_document doc;
    // A fatal assertion only returns from this helper, so it has to be void, and the calling test
    // goes on after a parse failure. The document is destroyed on return, so its nodes must not be
    // read through the grid later.
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    grid.Load(doc.document_element(), nullptr);
}

// This is the position relative to the grid's content, which a page turn leaves unchanged; PointAt
// gives the one that moves with the slide.
KS_VECTOR3 Position(const KCPages& grid, std::size_t i) { return grid.cells[i]->transform.position; }

class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        // This runs before each test, so registering the same name again within one process must
        // also answer true.
        ASSERT_TRUE(KEL::RegisterGuiLoader("PROBE", &KELTest::LoadProbe));
        // The driver sends messages only to this grid. A test that works on another grid has to
        // change the target first, as the copy test does.
        driver.Target(&grid);
    }
    // A grid of n cells, 2 x 1 to a page, centred on the screen, swipeable
    // all over it, laid out.
    void Build(int n, const std::string& extra = "") {
        // The delegate must be set before loading, because the cells are created during the load
        // and it is the one asked for them.
        grid.delegate = &recorder;
        // Two 100 px cells with a 20 px gap have their centres 60 px either side of 512, so cells
        // 0 and 1 stand at x 452 and 572. Each further page lies 1024 px to the right.
        Load(grid, Description(n, "cols='2' rows='1' interval_x='20' pos='512 384' slide_rect='0 0 1024 768' " + extra));
        grid.RestoreResources();
    }
    // The screen position of cell i.
    void PointAt(std::size_t i, int* x, int* y) {
        // The world transform takes in the content's slide. Cell 2 has the local x 964 and so
        // stands at 1476 while page 0 is shown, and at 452 once the content has moved to -512.
        const KS_TRANSFORM3 world = grid.cells[i]->transform.GetWorld();
        *x = static_cast<int>(world.position.x);
        *y = static_cast<int>(world.position.y);
    }
    int ClickCell(std::size_t i) {
        int x = 0;
        int y = 0;
        PointAt(i, &x, &y);
        // Neither the pointer nor the clock moves between press and release, so the drag distance
        // is 0 and the release counts as a click.
        driver.Press(x, y);
        return driver.Release();
    }

    // Members are built in this order and destroyed in reverse: the fake clock is installed before
    // the grid exists, and the recorder outlives the grid that points to it.
    PagesDriver driver;
    RecordingDelegate recorder;
    KCPages grid;
};

TEST_F(Pages, LayoutTable) {
    // Positions are relative to the content, with each page centred on its own origin. In the
    // first row the grid is 3 * 100 + 2 * 10 = 320 wide and 2 * 80 + 20 = 180 high, so cell 0 is
    // centred at -160 + 50 = -110 and -90 + 40 = -50. Cell 6 opens page 1 and repeats that place
    // 1024 px on. Zero or negative columns or rows give no pages. 65536 * 65536 does not fit an
    // int, so the cells per page stop at its maximum and three cells make one page.
    struct Case {
        int cells;
        const char* attributes;
        int perPage, pages, gridWidth, gridHeight;
        std::vector<std::pair<std::size_t, KS_VECTOR3>> positions;
    } cases[] = {
        {10, "cols='3' rows='2' interval_x='10' interval_y='20'", 6, 2, 320, 180,
         {{0, {-110, -50, 0}}, {2, {110, -50, 0}}, {3, {-110, 50, 0}}, {5, {110, 50, 0}},
          {6, {-110 + 1024, -50, 0}}, {9, {-110 + 1024, 50, 0}}}},
        {7, "cols='1' rows='1' turn_offset='600 300'", 1, 7, 100, 80, {{0, {0, 0, 0}}, {6, {3600, 0, 0}}}},
        {5, "cols='2' rows='2' turn_type='SLIDE_VERTICAL'", 4, 2, 200, 160,
         {{1, {50, -40, 0}}, {3, {50, 40, 0}}, {4, {-50, -40 + 768, 0}}}},
        {6, "cols='3' rows='1' interval_x='-10'", 3, 2, 280, 80, {{1, {0, 0, 0}}, {2, {90, 0, 0}}}},
        {4, "cols='0' rows='2'", 0, 0, 0, 0, {}},
        {4, "cols='2' rows='0'", 0, 0, 0, 0, {}},
        {0, "cols='2' rows='2'", 4, 0, 0, 0, {}},
        {3, "cols='-2' rows='-3'", 0, 0, 0, 0, {}},
        {3, "cols='65536' rows='65536'", 2147483647, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        KCPages g;
        Load(g, Description(c.cells, c.attributes));
        g.RestoreResources();
        EXPECT_EQ(g.cellsPerPage, c.perPage);
        EXPECT_EQ(g.pageCount, c.pages);
        // The slide keeps its own page count and one resting position for each page; both must
        // agree with the grid, or a turn could aim at a page that is not there.
        EXPECT_EQ(g.slide.pageCount, c.pages);
        EXPECT_EQ(g.slide.pagePositions.size(), static_cast<std::size_t>(c.pages));
        // A width of 0 in the table means that the row does not check the grid's size.
        if (c.gridWidth != 0) {
            EXPECT_EQ(g.gridWidth, c.gridWidth);
            EXPECT_EQ(g.gridHeight, c.gridHeight);
        }
        for (const auto& [index, p] : c.positions) {
            SCOPED_TRACE(index);
            EXPECT_FLOAT_EQ(Position(g, index).x, p.x);
            EXPECT_FLOAT_EQ(Position(g, index).y, p.y);
        }
    }
}

TEST_F(Pages, DescriptionAttributes) {
    KCPages g;
    // Before loading, the slide has its default swipe rectangle, which starts at x 412; slide_rect
    // replaces it.
    EXPECT_EQ(g.slide.left, 412.0f);
    Load(g, "<pages turn_type='MOMENTAL' turn_speed='900' turn_time='0.4' pos='300 200' slide_rect='1 2 3 4'/>");
    EXPECT_EQ(g.turnType, 2);
    EXPECT_EQ(g.slide.turnType, 2);
    EXPECT_EQ(g.turnSpeed, 0.0f) << "a turn time zeroes the speed";
    EXPECT_FLOAT_EQ(g.turnTime, 0.4f);
    // Without a turn_offset attribute the pages lie a full 1024 x 768 screen apart.
    EXPECT_EQ(g.turnOffset.x, 1024.0f);
    EXPECT_EQ(g.turnOffset.y, 768.0f);
    EXPECT_EQ(g.content.position.x, 300.0f);
    EXPECT_EQ(g.content.position.y, 200.0f);
    EXPECT_EQ(g.slide.right, 3.0f);
    EXPECT_EQ(g.slide.bottom, 4.0f);
    EXPECT_EQ(g.slide.speed, 1500.0f) << "the slide's speed is its own";

    KCPages h;
    Load(h, "<pages turn_offset='640 480' slide_rect='10 20 30' turn_type='SLIDE_HORIZONTAL'/>");
    EXPECT_EQ(h.slide.pageOffsetX, 640.0f);
    EXPECT_EQ(h.slide.pageOffsetY, 480.0f);
    // The three numbers given are dropped as a whole, not used in part. With all edges at 0 no
    // point lies strictly inside, so no drag can start.
    EXPECT_EQ(h.slide.left, 0.0f) << "fewer than four numbers: no swipe area";
    EXPECT_EQ(h.slide.right, 0.0f);
    EXPECT_EQ(h.slide.leftThreshold, 0.0f);
}

TEST_F(Pages, CellsComeFromTheDelegateTheGridOrAsPlainCells) {
    // The delegate refuses "skip" elements without using up an index; text
    // and comments are no cells.
    grid.delegate = &recorder;
    // Elements a, b and c get the ids 0, 1 and 2. If a refused element used up an index, the ids
    // would no longer match the places in the cell list.
    Load(grid, "<pages cols='2' rows='2'><a size='1 2'/><skip/>text<!--c--><b/><skip/><c/></pages>");
    ASSERT_EQ(grid.cells.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(grid.cells[i]->id, static_cast<int>(i));
    EXPECT_EQ(grid.cells[0]->width, 1);
    EXPECT_EQ(grid.cells[0]->height, 2);
    // Cells hang from the content's transform, so sliding that one transform moves them all.
    EXPECT_EQ(grid.cells[1]->transform.parent, &grid.content);

    // Without a delegate: the grid's own kind, else a plain cell.
    struct Counting : KCPagesItem {
        Counting(const pugi::xml_node& e, int i) : KCPagesItem(e, i, nullptr) {}
        int refreshes = 0;
        void Refresh() override { ++refreshes; }
    };
    struct Grid : KCPages {
        // A null answer here leads to a plain cell, whereas a null answer from a delegate means no
        // cell at all.
        KCPagesItem* CreateItem(const pugi::xml_node& e, int i) override {
            return std::string(e.name()) == "counting" ? new Counting(e, i) : nullptr;
        }
    } own;
    Load(own, "<pages cols='1' rows='1'><counting/><plain size='5 6'/><counting/></pages>");
    ASSERT_EQ(own.cells.size(), 3u);
    EXPECT_NE(dynamic_cast<Counting*>(own.cells[0]), nullptr);
    EXPECT_EQ(dynamic_cast<Counting*>(own.cells[1]), nullptr);
    EXPECT_EQ(own.cells[1]->width, 5);
    EXPECT_EQ(own.pageCount, 3);
    own.Refresh();
    own.Refresh();
    EXPECT_EQ(static_cast<Counting*>(own.cells[2])->refreshes, 2);
}

TEST_F(Pages, CellMessagesAndProperties) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<x>" + ProbeCells(1) + "</x>").c_str()));
    // The id comes from the index argument, 7, and not from the description, whose property n
    // stays 0.
    KCPagesItem cell(doc.document_element().first_child(), 7, nullptr);
    EXPECT_EQ(cell.id, 7);
    EXPECT_EQ(cell.Message(MSG_SET_POSITION, 3.0f, 4.0f, 0.0f, nullptr), 1);
    EXPECT_EQ(cell.transform.position.x, 3.0f);
    EXPECT_EQ(cell.Message(MSG_GET_WIDTH, 0, 0, 0, nullptr), 100);
    EXPECT_EQ(cell.Message(MSG_GET_HEIGHT, 0, 0, 0, nullptr), 80);
    KS_TRANSFORM3 parent;
    // The answer is 0 although the cell takes the new parent, so this return value does not tell
    // failure from success.
    EXPECT_EQ(cell.Message(MSG_SET_PARENT_TRANSFORM, 0, 0, 0, &parent), 0);
    EXPECT_EQ(cell.transform.parent, &parent);
    EXPECT_EQ(cell.Message(MSG_REFRESH, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(cell.Message(MSG_RESTORE_RESOURCES, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(cell.Message(MSG_FINISH, 0, 0, 0, nullptr), 0);
    ASSERT_NE(cell.gui, nullptr);
    // The widget tree hangs from the cell's own transform and so follows the cell through layout
    // and slides.
    EXPECT_EQ(cell.gui->root->transform->parent, &cell.transform);
    ASSERT_NE(cell.GetProperty("n"), nullptr);
    EXPECT_EQ(cell.GetProperty("n")->asInt, 0);
    EXPECT_EQ(cell.GetProperty("missing"), nullptr);
    cell.SetGuiVisible(10, false);
    EXPECT_FALSE(cell.gui->root->children[0]->visible);
    cell.SetGuiVisible(99, false);  // no such widget: nothing

    KCPagesItem bare;  // 0 x 0 at (0, 0): only the pointer at (0, 0) is inside
    EXPECT_EQ(bare.id, -1);
    driver.input.mouseX = 1;
    EXPECT_EQ(bare.gui, nullptr);
    EXPECT_EQ(bare.Message(MSG_MOUSE_UP, 0, 0, 0, KEL::MouseButtonParam(1)), 0);
}

TEST_F(Pages, ClicksReachOnlyTheCellsOfTheCurrentPage) {
    Build(4);
    EXPECT_EQ(ClickCell(1), 1);
    EXPECT_EQ(recorder.clicked, std::vector<int>{1});

    // Cell 2 lies one page to the right: the pointer there reaches nothing.
    int x = 0;
    int y = 0;
    PointAt(2, &x, &y);
    // Both the cell and the swipe rectangle matter here: x 1476 is beyond the rectangle's right
    // edge at 1024, so the press starts no drag either.
    EXPECT_EQ(x, 512 - 60 + 1024);
    EXPECT_EQ(ClickCell(2), 0);
    EXPECT_EQ(recorder.clicked.size(), 1u);

    grid.NextPage();
    // NextPage only starts the slide. The current page changes on arrival, so frames have to run
    // before it is checked.
    driver.Run(1.0f);
    EXPECT_EQ(grid.currentPage, 1);
    EXPECT_EQ(recorder.pages, std::vector<int>{1});
    PointAt(2, &x, &y);
    EXPECT_EQ(x, 512 - 60);
    EXPECT_EQ(ClickCell(2), 1);
    EXPECT_EQ(ClickCell(0), 0) << "page 0 is off the screen now and not current";
    EXPECT_EQ(recorder.clicked, (std::vector<int>{1, 2}));

    // Edges of a cell are inside; one pixel further is not; the middle
    // button never clicks.
    PointAt(3, &x, &y);
    // Cell 3 is centred at (572, 384) with half sizes 50 and 40, so this is its corner at (622,
    // 344).
    driver.Press(x + 50, y - 40);
    EXPECT_EQ(driver.Release(), 1);
    driver.Press(x + 51, y);
    EXPECT_EQ(driver.Release(), 0);
    driver.Press(x, y, 4);
    EXPECT_EQ(driver.Release(4), 0);
    EXPECT_EQ(recorder.clicked, (std::vector<int>{1, 2, 3}));

    grid.PrevPage();
    grid.PrevPage();  // the slide is still on page 1: to page 0 again
    driver.Run(1.0f);
    EXPECT_EQ(grid.currentPage, 0);
    grid.PrevPage();  // nothing before page 0
    // A running slide is an object in this list, so an empty list shows that none was started.
    EXPECT_TRUE(grid.slide.bots.objects.empty());
}

TEST_F(Pages, ADragOfThreePixelsStillClicksAndFourDoNot) {
    Build(4);
    // The content follows the pointer during a drag, so even after 20 px the pointer is still over
    // the cell; only the distance, taken without its sign, decides whether it is a click.
    for (int d : {3, -3, 4, -4, 20}) {
        SCOPED_TRACE(d);
        recorder.clicked.clear();
        int x = 0;
        int y = 0;
        PointAt(0, &x, &y);
        driver.Press(x, y);
        driver.MoveTo(x + d, y);
        EXPECT_EQ(driver.Release(), std::abs(d) < 4 ? 1 : 0);
        EXPECT_EQ(recorder.clicked.size(), std::abs(d) < 4 ? 1u : 0u);
        // The grid has to be at rest again before the next distance is tried, since a click of 3
        // px has also moved the content.
        driver.Run(0.2f);
        EXPECT_FLOAT_EQ(grid.content.position.x, 512.0f) << "springs back";
    }
    // Every press inside the swipe rectangle starts a drag, including the two that end as clicks.
    EXPECT_EQ(recorder.drags, 5);
}

TEST_F(Pages, SwipesTurnTheGridAndItsCellsFollow) {
    Build(6);
    int x = 0;
    int y = 0;
    // 150 px in 0.3 s is a quick swipe, so it turns the page although 550 lies between the quarter
    // lines.
    driver.Swipe(700, 550, 384, 300);
    driver.Run(1.0f);
    EXPECT_EQ(grid.currentPage, 1);
    EXPECT_EQ(grid.content.position.x, 512.0f - 1024.0f);
    PointAt(2, &x, &y);
    EXPECT_EQ(x, 452);
    // A slow swipe released between the quarter lines (256 and 768) springs back.
    driver.Swipe(700, 400, 384, 1000);
    driver.Run(1.0f);
    EXPECT_EQ(grid.currentPage, 1);
    // This swipe is just as slow, but 200 is left of the line at 256, so it turns forward.
    driver.Swipe(400, 200, 384, 1000);
    driver.Run(1.0f);
    EXPECT_EQ(grid.currentPage, 2);
    // The second 1 comes from the swipe that sprang back: returning to the same page is reported
    // as an arrival too.
    EXPECT_EQ(recorder.pages, (std::vector<int>{1, 1, 2}));
}

TEST_F(Pages, CurrentPageOnlyLendsOnlyTheCurrentPagesTrees) {
    grid.delegate = &recorder;
    Load(grid, "<pages cols='2' rows='1'>" + ProbeCells(5) + "</pages>");
    EXPECT_EQ(grid.container.root->children.size(), 5u);
    EXPECT_EQ(grid.container.levels[0].size(), 5u);
    EXPECT_EQ(grid.container.levels[1].size(), 5u) << "the probes, one level down";
    for (KCPagesItem* cell : grid.cells) EXPECT_EQ(cell->gui->root->parent, grid.container.root);

    grid.currentPageOnly = true;
    // The container's list is rebuilt here, after the flag or the page has been changed. With two
    // cells to a page, the five cells form the pages 0-1, 2-3 and 4.
    grid.UpdateVisibleItems();
    ASSERT_EQ(grid.container.root->children.size(), 2u);
    EXPECT_EQ(grid.container.root->children[1], grid.cells[1]->gui->root);
    EXPECT_EQ(grid.cells[2]->gui->root->parent, nullptr) << "trees not lent are let go";

    grid.currentPage = 2;  // as after arriving on the last page
    grid.UpdateVisibleItems();
    ASSERT_EQ(grid.container.root->children.size(), 1u);
    EXPECT_EQ(grid.container.root->children[0], grid.cells[4]->gui->root);

    grid.currentPageOnly = false;
    grid.UpdateVisibleItems();
    EXPECT_EQ(grid.container.root->children.size(), 5u);
}

TEST_F(Pages, RemovingACellGivesItBackWithoutItsPlaceInTheContainer) {
    Load(grid, "<pages cols='2' rows='1'>" + ProbeCells(3) + "</pages>");
    KCPagesItem* taken = grid.cells[1];
    EXPECT_TRUE(grid.RemoveItem(taken));
    // The pointer is no longer in the grid's list, so a second removal finds nothing and answers
    // false.
    EXPECT_FALSE(grid.RemoveItem(taken));
    EXPECT_EQ(grid.cells.size(), 2u);
    EXPECT_EQ(grid.container.root->children.size(), 2u);
    // The cell's widget tree goes with it. If the container still held that tree, the following
    // Draw would walk freed memory.
    delete taken;  // the caller's now; the grid draws on without it
    grid.Draw();
    grid.UpdatePageCount();
    // Two cells are left at two to a page, so the former second page is gone once the count is
    // updated.
    EXPECT_EQ(grid.pageCount, 1);
}

TEST_F(Pages, DestroyingAGridWithVisibleCellsDeletesEachTreeOnce) {
    auto owned = std::make_unique<KCPages>();
    Load(*owned, "<pages cols='3' rows='1'>" + ProbeCells(7) + "</pages>");
    // Each tree belongs to its cell but is also a child of the container's root, including those
    // of pages not shown. The grid has to undo the lending before both sides are destroyed.
    ASSERT_EQ(owned->container.root->children.size(), 7u);
    owned->RestoreResources();
    owned.reset();  // AddressSanitizer reports a tree deleted twice
    SUCCEED();
}

TEST_F(Pages, CopiesCloneTheirCellsAndTurnOnTheirOwn) {
    auto source = std::make_unique<KCPages>();
    source->delegate = &recorder;
    Load(*source, "<pages cols='2' rows='1' pos='512 384' slide_rect='0 0 1024 768'>" + ProbeCells(5) + "</pages>");
    source->RestoreResources();

    KCPages copy(*source);
    ASSERT_EQ(copy.cells.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(copy.cells[i], source->cells[i]) << "cells are never shared";
        EXPECT_EQ(copy.cells[i]->id, static_cast<int>(i));
        EXPECT_EQ(copy.cells[i]->transform.parent, &copy.content);
        EXPECT_EQ(copy.cells[i]->transform.position.x, source->cells[i]->transform.position.x);
        EXPECT_EQ(copy.cells[i]->gui, nullptr) << "widget trees are never copied";
        ASSERT_NE(copy.cells[i]->GetProperty("n"), nullptr);
        EXPECT_EQ(copy.cells[i]->GetProperty("n")->asInt, static_cast<int>(i));
    }
    // The slide must report to the copy and move the copy's content; pointers taken over from the
    // source would turn the wrong grid and dangle after its end.
    EXPECT_EQ(copy.slide.delegate, &copy);
    EXPECT_EQ(copy.slide.transform, &copy.content);
    // The outer delegate is shared, not cloned, so it must outlive both grids.
    EXPECT_EQ(copy.delegate, &recorder);
    EXPECT_EQ(copy.pageCount, 3);
    EXPECT_TRUE(copy.container.root->children.empty());
    EXPECT_EQ(copy.content.position.x, 512.0f);

    // The source goes first, so everything below shows that the copy works without it.
    source.reset();
    driver.Target(&copy);
    copy.NextPage();
    driver.Run(1.0f);
    EXPECT_EQ(copy.currentPage, 1);
    EXPECT_EQ(recorder.pages, std::vector<int>{1});
    // Cells without trees still click by their rectangle.
    int x = 0;
    int y = 0;
    // There is no gap in this description, so the centres are 50 px either side of the middle: on
    // page 1, cell 3 stands at (562, 384).
    const KS_TRANSFORM3 world = copy.cells[3]->transform.GetWorld();
    x = static_cast<int>(world.position.x);
    y = static_cast<int>(world.position.y);
    driver.Press(x, y);
    EXPECT_EQ(driver.Release(), 1);
    EXPECT_EQ(recorder.clicked, std::vector<int>{3});

    // Assignment replaces the cells with clones of the other grid's.
    KCPages other;
    Load(other, "<pages cols='1' rows='1'>" + ProbeCells(2) + "</pages>");
    copy = other;
    EXPECT_EQ(copy.cells.size(), 2u);
    EXPECT_EQ(copy.pageCount, 2);
    // Assignment takes over the other grid's slide settings but must keep the slide reporting to
    // this grid.
    EXPECT_EQ(copy.slide.delegate, &copy);
    EXPECT_NE(copy.cells[0], other.cells[0]);
    const KCPages& same = copy;
    // Assigning a grid to itself must leave its cells in place; deleting the old ones before
    // cloning would leave nothing to clone from.
    copy = same;
    EXPECT_EQ(copy.cells.size(), 2u);
}

}  // namespace
