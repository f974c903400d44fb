#pragma once
// A paged grid: cells laid out a given number of columns and rows to a
// page, pages side by side (or one below the other for a vertical grid),
// turned by swiping (KCSlideEffect), by the buttons of a page-number widget
// or by calls. The widget trees of the visible cells are lent to one shared
// container so that they are drawn level by level and batched by texture;
// the mouse reaches only the cells of the current page; item clicks, drag
// starts and page changes go to an optional delegate.
//
// The grid owns its cells (a copy of the grid clones them: cells are never
// shared) and borrows the trees of the visible ones. Its owner is any
// transform parent with a drawables list: the owner sets the content
// transform's parent, gives the grid its resources and sends it the
// messages of a drawable.
#include <deque>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/bots/KC_BASE.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/pages/KCPagesItem.h"
#include "engine/pages/KCSlideEffect.h"
#include "engine/render/KS_TRANSFORM3.h"

class KCStringTable;
class KCGUI_PageNumber;

class KIPagesDelegate {
public:
    virtual ~KIPagesDelegate() = default;
    // The cell for a child element of the description; null skips the
    // element without using up an index.
    virtual KEL::KCPagesItem* CreateItem(const pugi::xml_node& element, int index) = 0;
    // A cell of the current page was clicked.
    virtual void OnItemClick(KEL::KCPagesItem*) {}
    // A swipe began.
    virtual void OnDragStart() {}
    // The grid has arrived at a page.
    virtual void OnPageChanged(int) {}
};

namespace KEL {

class KCPages : public KC_BASE, public KCSlideEffectDelegate {
public:
    int turnType = KCSlideEffect::kHorizontal;
    float turnSpeed = 0.0f;  // read from the description; nothing else reads them
    float turnTime = 0.0f;
    KS_VECTOR2 turnOffset{1024.0f, 768.0f};  // from one page to the next
    KS_TRANSFORM3 content;                   // parent of every cell
    int currentPage = 0;
    int columns = 0;
    int rows = 0;
    int intervalX = 0;
    int intervalY = 0;
    int gridWidth = 0;  // one page's block of cells
    int gridHeight = 0;
    int cellsPerPage = 0;
    int pageCount = 0;
    std::deque<KCPagesItem*> cells;  // owned, in creation order
    KCSlideEffect slide;             // bound to this grid and its content
    KCGUI_Root container;            // its root borrows the visible cells' trees
    KIPagesDelegate* delegate = nullptr;  // not owned
    // Only the current page's cells are put in the container (windows set
    // it while they move and clear it once they stand).
    bool currentPageOnly = false;
    // A page chosen on the page-number widget turns the grid.
    bool pageWidgetNavigation = true;

    KCPages();
    // Settings, transform, page and layout numbers, page-number widget,
    // delegate and flags of the other grid; a slide effect and a container
    // of its own; clones of its cells (a cell's widget tree is never copied).
    KCPages(const KCPages& other);
    KCPages& operator=(const KCPages& other);
    // Takes the borrowed trees out of the container, then deletes every
    // cell; a page-number widget still calling this grid is let go.
    ~KCPages() override;

    // Update, draw, mouse, resources; others answer 0.
    int Message(int msg, float a, float b, float c, void* param) override;

    // Draws the container (the cells' own Draw is not used).
    virtual void Draw();
    // MSG_UPDATE to every cell, then to the slide effect; answers 1.
    virtual int Update();
    // Buttons 1 and 2 only (others 0). The slide effect first; a release
    // that ended a real drag answers 0 and reaches no cell. Otherwise the
    // cells of the current page in order: the first to answer
    // MSG_RESULT_HANDLED to a press ends the walk with that answer; the
    // first to answer it to a release is the clicked cell (delegate's
    // OnItemClick, then this grid's), answer 1.
    virtual int OnMouseUp(int button);
    virtual int OnMouseDown(int button);
    // The slide effect, then the cells of the current page until one
    // answers MSG_RESULT_HANDLED (returned); else 0.
    virtual int OnMouseMove();
    // The description's attributes, then one cell per child element (from
    // the delegate, else this grid's CreateItem, else a plain cell).
    virtual void Load(const pugi::xml_node& element, KCStringTable* table);
    // The document's first element with no string table; a missing or
    // malformed document is the fatal load error.
    virtual void LoadFile(const std::string& name);
    // MSG_REFRESH to every cell.
    virtual void Refresh();
    // MSG_RESTORE_RESOURCES to every cell, then the layout.
    virtual void RestoreResources();
    virtual void ReleaseResources();
    // The slide to the page after / before the slide effect's current one
    // (nothing outside the pages).
    virtual void NextPage();
    virtual void PrevPage();
    // The content transform's position; the page positions are rebuilt.
    virtual void SetPosition(float x, float y);
    // The grid's own cell kind for an element; the base makes none.
    virtual KCPagesItem* CreateItem(const pugi::xml_node& element, int index);
    // After the delegate's OnItemClick; the base does nothing.
    virtual void OnItemClick(KCPagesItem* item);

    // From the slide effect: the delegate's OnDragStart.
    void OnDragStart() override;
    // The slide has arrived: current page, delegate, page-number widget.
    void OnPageChanged(int page) override;

    // Attaches the page-number widget (null detaches): its page count and
    // page are set, it is visible with its subtree only for more than one
    // page, and its button steps come to this grid. Not owned; a widget
    // destroyed while attached is let go.
    void SetPageNumberWidget(KCGUI_PageNumber* widget);
    // The attached widget, null when none or when it no longer exists.
    KCGUI_PageNumber* PageNumberWidget() const;

    // Appends a cell (owned from now on) under the content transform, then
    // the page count and the visible set.
    void AddItem(KCPagesItem* item);
    // Takes the cell out (not deleted) and rebuilds the visible set; false
    // when it is not in the grid.
    bool RemoveItem(KCPagesItem* item);

    // Pages = ceil(cells / cells per page), 0 with no cells per page; the
    // slide effect's page count and positions follow; the page-number
    // widget gets the count.
    void UpdatePageCount();
    // Lends the trees of the visible cells (all, or the current page's with
    // current-page-only) to the container and rebuilds its levels.
    void UpdateVisibleItems();
    // Places the cells row by row within a page, each page one turn offset
    // further, the block of a page centred on the content position.
    void LayoutItems();

    // The range of cell indices [first, last) of a page.
    void PageRange(int page, std::size_t* first, std::size_t* last) const;

private:
    static void OnPageChosen(void* grid);
    // The message to the cells of the current page in order until one
    // answers MSG_RESULT_HANDLED (answered); else 0.
    int SendToCurrentPage(int msg, void* param);
    void CopySettings(const KCPages& other);
    // Clones of the other grid's cells under this grid's content transform
    // (its page count was copied), then the visible set.
    void CloneCells(const KCPages& other);
    void BindSlide();
    void DeleteCells();
    // Lets the container's root forget the borrowed trees.
    void ReturnTrees();
    // columns x rows in 64 bits: 0 when either is 0 or less, capped to int.
    void UpdateCellsPerPage();

    KCGUI_PageNumber* m_pageWidget = nullptr;  // not owned
    std::weak_ptr<void> m_pageWidgetLife;
};

}  // namespace KEL

using KEL::KCPages;
