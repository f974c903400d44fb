/*
 * Runs a paged grid of cells: builds them from XML, places them page by page, lends their widget
 * trees to one container for drawing and passes mouse input to the current page. Input goes to the
 * slide effect first, which works on the shared content transform and reports an arrival through
 * OnPageChanged; that sets currentPage, from which PageRange derives the cells to reach. The
 * container must give the trees back through ReturnTrees before the cells are deleted. Load
 * appends cells without placing them; RestoreResources does that through LayoutItems.
 */
#include "engine/pages/KCPages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

namespace {

// Decimal attribute, 0 when absent or not a number, held to the int range.
int IntAttribute(const pugi::xml_attribute& a) {
    return static_cast<int>(std::clamp<long>(std::strtol(a.value(), nullptr, 10), INT_MIN, INT_MAX));
}

float FloatAttribute(const pugi::xml_attribute& a) { return static_cast<float>(std::atof(a.value())); }

// Four numbers separated by blanks into out; false (out untouched) with
// fewer.
bool ParseRectangle(const char* text, float out[4]) {
    float values[4];
    int count = 0;
    for (const std::string& token : Split(text != nullptr ? text : "", ' ', true)) {
        if (count == 4) break;
        values[count] = 0.0f;
        ParseFloat(&values[count], token);
        ++count;
    }
    if (count < 4) return false;
    std::copy(values, values + 4, out);
    return true;
}

int ClampToInt(double value) {
    // std::clamp hands NaN through, and converting NaN to int is undefined, so it is answered as 0
    // first.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

KCPages::KCPages() {
    name = "KCPages";
    BindSlide();
}

KCPages::KCPages(const KCPages& other) : KC_BASE(other), KCSlideEffectDelegate(other) {
    CopySettings(other);
    CloneCells(other);
}

KCPages& KCPages::operator=(const KCPages& other) {
    if (this == &other) return *this;
    KC_BASE::operator=(other);
    // The old widget is let go before CopySettings overwrites the pointer to it, or it would go on
    // calling this grid. The user test spares a callback that belongs to another grid, since
    // copying a grid takes over the widget pointer but not the callback.
    if (KCGUI_PageNumber* widget = PageNumberWidget(); widget != nullptr && widget->page.callback.user == this) {
        widget->page.callback = KS_PAGE_CALLBACK{};
    }
    ReturnTrees();
    DeleteCells();
    CopySettings(other);
    CloneCells(other);
    return *this;
}

KCPages::~KCPages() {
    if (KCGUI_PageNumber* widget = PageNumberWidget(); widget != nullptr && widget->page.callback.user == this) {
        widget->page.callback = KS_PAGE_CALLBACK{};
    }
    // Trees first: ReturnTrees writes to each borrowed root, which may be gone once its cell is
    // deleted.
    ReturnTrees();
    DeleteCells();
}

void KCPages::CopySettings(const KCPages& other) {
    turnType = other.turnType;
    turnSpeed = other.turnSpeed;
    turnTime = other.turnTime;
    turnOffset = other.turnOffset;
    content = other.content;
    currentPage = other.currentPage;
    columns = other.columns;
    rows = other.rows;
    intervalX = other.intervalX;
    intervalY = other.intervalY;
    gridWidth = other.gridWidth;
    gridHeight = other.gridHeight;
    cellsPerPage = other.cellsPerPage;
    pageCount = other.pageCount;
    slide = other.slide;
    m_pageWidget = other.m_pageWidget;
    m_pageWidgetLife = other.m_pageWidgetLife;
    delegate = other.delegate;
    currentPageOnly = other.currentPageOnly;
    pageWidgetNavigation = other.pageWidgetNavigation;
    // Whatever pointers came with the copied slide effect, it must report to this grid and move
    // this grid's content.
    BindSlide();
}

void KCPages::CloneCells(const KCPages& other) {
    for (const KCPagesItem* cell : other.cells) {
        KCPagesItem* copy = cell->Clone();
        if (copy == nullptr) continue;
        copy->Message(MSG_SET_PARENT_TRANSFORM, 0.0f, 0.0f, 0.0f, &content);
        cells.push_back(copy);
    }
    UpdateVisibleItems();
}

void KCPages::BindSlide() {
    slide.delegate = this;
    slide.transform = &content;
}

void KCPages::DeleteCells() {
    std::deque<KCPagesItem*> doomed;
    // The member deque is emptied before the first delete, so code run by a cell's destructor
    // finds no half-deleted list.
    doomed.swap(cells);
    for (KCPagesItem* cell : doomed) delete cell;
}

void KCPages::ReturnTrees() {
    for (KC_GUI_OBJECT* tree : container.root->children) tree->parent = nullptr;
    container.root->children.clear();
    container.levels.clear();
}

int KCPages::Message(int msg, float, float, float, void* param) {
    switch (msg) {
        case MSG_UPDATE: return Update();
        case MSG_DRAW: Draw(); return 0;
        case MSG_MOUSE_DOWN: return OnMouseDown(MouseButtonOf(param));
        case MSG_MOUSE_UP: return OnMouseUp(MouseButtonOf(param));
        case MSG_MOUSE_MOVE: OnMouseMove(); return 0;
        case MSG_RESTORE_RESOURCES: RestoreResources(); return 0;
        case MSG_RELEASE_RESOURCES: ReleaseResources(); return 0;
        default: return 0;
    }
}

void KCPages::Draw() { container.Draw(); }

int KCPages::Update() {
    // Walking by index and asking for the size each time keeps the loop in bounds when a cell's
    // handler adds or removes cells, which would invalidate deque iterators.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->Message(MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr);
    slide.Message(MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr);
    return 1;
}

// Works in 64 bits because cells per page times page can overflow an int, then clamps both ends to
// the cell count. With 6 cells per page and 14 cells, page 2 gives 12 to 18, cut to [12, 14); page
// 3 gives the empty [14, 14) and page -1 the empty [0, 0).
void KCPages::PageRange(int page, std::size_t* first, std::size_t* last) const {
    const std::int64_t start = static_cast<std::int64_t>(cellsPerPage) * page;
    const std::int64_t end = start + cellsPerPage;
    const auto count = static_cast<std::int64_t>(cells.size());
    *first = static_cast<std::size_t>(std::clamp<std::int64_t>(start, 0, count));
    *last = static_cast<std::size_t>(std::clamp<std::int64_t>(end, 0, count));
}

int KCPages::OnMouseDown(int button) {
    if (button != 1 && button != 2) return 0;
    void* param = MouseButtonParam(button);
    // The slide effect's answer is not looked at: whether a press becomes a drag or a click is
    // settled in OnMouseUp, so the cells get the press in both cases.
    slide.Message(MSG_MOUSE_DOWN, 0.0f, 0.0f, 0.0f, param);
    return SendToCurrentPage(MSG_MOUSE_DOWN, param);
}

int KCPages::SendToCurrentPage(int msg, void* param) {
    std::size_t first = 0;
    std::size_t last = 0;
    PageRange(currentPage, &first, &last);
    for (std::size_t i = first; i < last && i < cells.size(); ++i) {
        const int answer = cells[i]->Message(msg, 0.0f, 0.0f, 0.0f, param);
        if (answer == MSG_RESULT_HANDLED) return answer;
    }
    return 0;
}

int KCPages::OnMouseUp(int button) {
    if (button != 1 && button != 2) return 0;
    void* param = MouseButtonParam(button);
    if (slide.Message(MSG_MOUSE_UP, 0.0f, 0.0f, 0.0f, param) == MSG_RESULT_HANDLED) return 0;
    std::size_t first = 0;
    std::size_t last = 0;
    PageRange(currentPage, &first, &last);
    for (std::size_t i = first; i < last && i < cells.size(); ++i) {
        KCPagesItem* cell = cells[i];
        if (cell->Message(MSG_MOUSE_UP, 0.0f, 0.0f, 0.0f, param) != MSG_RESULT_HANDLED) continue;
        if (delegate != nullptr) delegate->OnItemClick(cell);
        OnItemClick(cell);
        return 1;
    }
    return 0;
}

int KCPages::OnMouseMove() {
    slide.Message(MSG_MOUSE_MOVE, 0.0f, 0.0f, 0.0f, nullptr);
    return SendToCurrentPage(MSG_MOUSE_MOVE, nullptr);
}

void KCPages::UpdateCellsPerPage() {
    // Both signs are tested because -2 times -3 would otherwise pass as 6 cells per page.
    const std::int64_t product = columns > 0 && rows > 0 ? static_cast<std::int64_t>(columns) * rows : 0;
    cellsPerPage = static_cast<int>(std::min<std::int64_t>(product, INT_MAX));
}

void KCPages::Load(const pugi::xml_node& element, KCStringTable* table) {
    // On a fresh grid rows is still 0 here, so cols alone gives 0 cells per page and 0 pages; the
    // rows branch then repeats the calculation with both numbers.
    if (const pugi::xml_attribute a = element.attribute("cols")) {
        columns = IntAttribute(a);
        UpdateCellsPerPage();
        UpdatePageCount();
        LayoutItems();
    }
    if (const pugi::xml_attribute a = element.attribute("rows")) {
        rows = IntAttribute(a);
        UpdateCellsPerPage();
        UpdatePageCount();
        LayoutItems();
    }
    if (const pugi::xml_attribute a = element.attribute("interval_x")) intervalX = IntAttribute(a);
    if (const pugi::xml_attribute a = element.attribute("interval_y")) intervalY = IntAttribute(a);
    if (const pugi::xml_attribute a = element.attribute("turn_type")) {
        turnType = KCSlideEffect::ParseType(a.value());
        slide.turnType = turnType;
    }
    if (const pugi::xml_attribute a = element.attribute("turn_speed")) turnSpeed = FloatAttribute(a);
    if (const pugi::xml_attribute a = element.attribute("turn_time")) {
        turnTime = FloatAttribute(a);
        // Read after turn_speed, so a turn time wins when an element gives both.
        turnSpeed = 0.0f;
    }
    if (const pugi::xml_attribute a = element.attribute("turn_offset")) {
        ParseVector2(&turnOffset, a.value());
    } else {
        // The attributes above keep their old value when absent; a missing turn_offset puts the
        // default back, even on a second Load.
        turnOffset = {1024.0f, 768.0f};
    }
    if (const pugi::xml_attribute a = element.attribute("pos")) {
        KS_VECTOR2 p{content.position.x, content.position.y};
        ParseVector2(&p, a.value());
        SetPosition(p.x, p.y);
    }
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ParseRectangle(element.attribute("slide_rect").value(), rect);
    slide.left = rect[0];
    slide.top = rect[1];
    slide.right = rect[2];
    slide.bottom = rect[3];

    slide.pageOffsetX = turnOffset.x;
    slide.pageOffsetY = turnOffset.y;
    slide.UpdateThresholds();
    slide.BuildPagePositions();

    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        const int index = static_cast<int>(std::min<std::size_t>(cells.size(), INT_MAX));
        KCPagesItem* cell = nullptr;
        if (delegate != nullptr) {
            // A delegate's null is final: neither this grid's CreateItem nor the plain cell is
            // tried then.
            cell = delegate->CreateItem(node, index);
        } else {
            cell = CreateItem(node, index);
            if (cell == nullptr) cell = new KCPagesItem(node, index, table);
        }
        if (cell != nullptr) AddItem(cell);
    }
}

void KCPages::LoadFile(const std::string& fileName) {
    pugi::xml_document* document = g_ResourceManager != nullptr ? g_ResourceManager->AcquireXml(fileName.c_str()) : nullptr;
    // The lines below need both a document and a manager, so FatalLoadError must not return.
    if (document == nullptr) FatalLoadError(fileName);
    Load(document->document_element(), nullptr);
    g_ResourceManager->ReleaseXml(document);
}

void KCPages::AddItem(KCPagesItem* item) {
    if (item == nullptr) return;
    item->Message(MSG_SET_PARENT_TRANSFORM, 0.0f, 0.0f, 0.0f, &content);
    cells.push_back(item);
    UpdatePageCount();
    UpdateVisibleItems();
}

bool KCPages::RemoveItem(KCPagesItem* item) {
    const auto found = std::find(cells.begin(), cells.end(), item);
    if (found == cells.end()) return false;
    cells.erase(found);
    UpdateVisibleItems();
    return true;
}

// Rounds up by adding one less than a full page before dividing: 14 cells at 6 per page give (14 +
// 5) / 6 = 3, and no cells give 5 / 6 = 0. The widget keeps its own current page here.
void KCPages::UpdatePageCount() {
    if (cellsPerPage <= 0) {
        pageCount = 0;
    } else {
        const std::size_t per = static_cast<std::size_t>(cellsPerPage);
        pageCount = static_cast<int>(std::min<std::size_t>((cells.size() + per - 1) / per, INT_MAX));
    }
    slide.pageCount = std::max(pageCount, 0);
    slide.BuildPagePositions();
    if (KCGUI_PageNumber* widget = PageNumberWidget()) {
        widget->SetPages(pageCount, widget->page.dots.currentPage);
        widget->SetVisible(pageCount > 1);
    }
}

// Hands back every tree before lending, so the tree of a cell that was removed or has left the
// range loses its parent too. currentPageOnly is a plain flag: setting it has no effect on the
// container until this runs again.
void KCPages::UpdateVisibleItems() {
    ReturnTrees();
    std::size_t first = 0;
    std::size_t last = cells.size();
    if (currentPageOnly) PageRange(currentPage, &first, &last);
    for (std::size_t i = first; i < last; ++i) {
        KCGUI_Root* gui = cells[i]->gui;
        if (gui == nullptr) continue;
        gui->root->parent = container.root;
        container.root->children.push_back(gui->root);
    }
    container.RebuildLayers();
}

// Spaces all cells by the size of the first one. The start point lies half a cell inside the
// block's corner: with 3 columns, width 100 and interval 20 the block is 300 + 40 = 340 wide, so
// startX is -170 + 50 = -120 and the columns stand at -120, 0 and 120. On the second page of a
// horizontal grid with offset 1024 they stand at 904, 1024 and 1144.
void KCPages::LayoutItems() {
    if (cells.empty()) return;
    const int w = cells.front()->Message(MSG_GET_WIDTH, 0.0f, 0.0f, 0.0f, nullptr);
    const int h = cells.front()->Message(MSG_GET_HEIGHT, 0.0f, 0.0f, 0.0f, nullptr);
    gridWidth = ClampToInt(static_cast<double>(columns) * w + (static_cast<double>(columns) - 1.0) * intervalX);
    gridHeight = ClampToInt(static_cast<double>(rows) * h + (static_cast<double>(rows) - 1.0) * intervalY);
    const float stepX = static_cast<float>(static_cast<double>(w) + intervalX);
    const float stepY = static_cast<float>(static_cast<double>(h) + intervalY);
    float startX = -static_cast<float>(gridWidth) / 2.0f + static_cast<float>(w) / 2.0f;
    float startY = -static_cast<float>(gridHeight) / 2.0f + static_cast<float>(h) / 2.0f;
    int c = 0;
    int r = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first cell stays in column 0; later ones step on, and a full row carries into the
        // next row, a full page into the next page. With 3 columns and 2 rows, cell 3 starts row 1
        // and cell 6 starts the next page. With columns and rows at 0, every cell gets a page of
        // its own.
        if (i > 0 && ++c >= columns) {
            c = 0;
            if (++r >= rows) {
                r = 0;
                if (turnType == KCSlideEffect::kVertical) {
                    startY += turnOffset.y;
                } else {
                    startX += turnOffset.x;
                }
            }
        }
        cells[i]->Message(MSG_SET_POSITION, startX + static_cast<float>(c) * stepX,
                          startY + static_cast<float>(r) * stepY, 0.0f, nullptr);
        cells[i]->Message(MSG_SET_HOTSPOT, 0.0f, 0.0f, 0.0f, reinterpret_cast<void*>(static_cast<std::intptr_t>(4)));
    }
}

void KCPages::Refresh() {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->Message(MSG_REFRESH, 0.0f, 0.0f, 0.0f, nullptr);
}

void KCPages::RestoreResources() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->Message(MSG_RESTORE_RESOURCES, 0.0f, 0.0f, 0.0f, nullptr);
    }
    // Comes last because it asks the first cell for its size, which may depend on what was just
    // restored.
    LayoutItems();
}

void KCPages::ReleaseResources() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->Message(MSG_RELEASE_RESOURCES, 0.0f, 0.0f, 0.0f, nullptr);
    }
}

// Steps from the slide effect's page, not from this grid's currentPage, which follows when
// OnPageChanged reports the arrival.
void KCPages::NextPage() { slide.GoToPage(slide.currentPage + 1); }

void KCPages::PrevPage() { slide.GoToPage(slide.currentPage - 1); }

void KCPages::SetPosition(float x, float y) {
    // Sets z to 0 as well. Writing content.position directly would skip the rebuild of the page
    // positions below.
    content.position = {x, y, 0.0f};
    slide.BuildPagePositions();
}

KCPagesItem* KCPages::CreateItem(const pugi::xml_node&, int) { return nullptr; }

void KCPages::OnItemClick(KCPagesItem*) {}

void KCPages::OnDragStart() {
    if (delegate != nullptr) delegate->OnDragStart();
}

void KCPages::OnPageChanged(int page) {
    // Set before the delegate is called, so the delegate already sees the new page. The widget is
    // looked up afterwards, so one destroyed by the delegate is not touched; the delegate must not
    // destroy the grid itself.
    currentPage = page;
    if (delegate != nullptr) delegate->OnPageChanged(page);
    if (KCGUI_PageNumber* widget = PageNumberWidget()) widget->SetPages(widget->page.dots.pageCount, page);
}

void KCPages::SetPageNumberWidget(KCGUI_PageNumber* widget) {
    if (KCGUI_PageNumber* old = PageNumberWidget(); old != nullptr && old->page.callback.user == this) {
        old->page.callback = KS_PAGE_CALLBACK{};
    }
    m_pageWidget = widget;
    m_pageWidgetLife = widget != nullptr ? widget->Lifetime() : std::weak_ptr<void>();
    if (widget == nullptr) return;
    widget->SetPages(pageCount, currentPage);
    widget->SetVisible(pageCount > 1);
    // Attached last, so the SetPages and SetVisible calls above cannot come back to this grid as a
    // page choice. OnPageChosen casts user straight back to KCPages, so it must be stored as that
    // type: with two base classes, a base pointer may hold another address.
    widget->page.callback.user = this;
    widget->page.callback.fn = &KCPages::OnPageChosen;
}

KCGUI_PageNumber* KCPages::PageNumberWidget() const {
    // The raw pointer alone cannot tell that the widget was destroyed; the weak pointer taken from
    // its Lifetime expires then.
    return m_pageWidget != nullptr && !m_pageWidgetLife.expired() ? m_pageWidget : nullptr;
}

void KCPages::OnPageChosen(void* grid) {
    auto* self = static_cast<KCPages*>(grid);
    KCGUI_PageNumber* widget = self->PageNumberWidget();
    if (self->pageWidgetNavigation && widget != nullptr) self->slide.GoToPage(widget->page.dots.currentPage);
}

}  // namespace KEL
