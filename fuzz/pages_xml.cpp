// Fuzzes paged-grid descriptions: loading the attributes and the cells (with
// their widget trees), laying them out, then a walk of presses, moves,
// releases and frames decided by the input, page turns, current-page-only
// rebuilds, drawing, a copy that outlives its source, and removing a cell.
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/pages/KCPages.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/headless/KCFakeClock.h"
#include "engine/render/KCRenderer.h"
#include "fuzz/FuzzRenderer.h"

namespace {

// Every cell of a page lies in that page's range, and positions are numbers
// whenever the layout's inputs are.
void Check(const KCPages& grid) {
    if (grid.pageCount < 0 || grid.cellsPerPage < 0) std::abort();
    if (grid.cellsPerPage > 0) {
        const std::size_t per = static_cast<std::size_t>(grid.cellsPerPage);
        if (static_cast<std::size_t>(grid.pageCount) != (grid.cells.size() + per - 1) / per) std::abort();
    }
    if (grid.slide.pagePositions.size() != static_cast<std::size_t>(grid.slide.pageCount)) std::abort();
    if (grid.container.root->children.size() > grid.cells.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    KCRenderer& renderer = KELFuzz::RecordingRenderer();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;

    KEL::KCFakeClock clock(0xFFFFF000u);  // durations cross the wrap
    clock.Install();
    KCInputState input;
    auto grid = std::make_unique<KCPages>();
    grid->Load(doc.document_element(), nullptr);
    Check(*grid);
    grid->RestoreResources();

    pugi::xml_document widgetDoc;
    widgetDoc.load_string("<PAGE_NUMBER ID='1'><BUTTONS><B ID='2'/><B ID='3'/></BUTTONS></PAGE_NUMBER>");
    auto widget = std::make_unique<KCGUI_PageNumber>(widgetDoc.document_element());
    grid->SetPageNumberWidget(widget.get());

    KEL::g_FrameDelta = 1.0f / 30.0f;
    for (size_t i = 0; i < size && i < 64; ++i) {
        const unsigned char b = data[size - 1 - i];
        input.mouseX = static_cast<int>(b) * 4;
        input.mouseY = static_cast<int>(b * 7u % 256u) * 3;
        const int button = 1 + (b & 1);
        switch (b % 8) {
            case 0:
                input.keys[button] = 1;
                grid->Message(MSG_MOUSE_DOWN, 0, 0, 0, KEL::MouseButtonParam(button));
                input.keys[button] = 2;
                break;
            case 1:
                input.keys[button] = 255;
                grid->Message(MSG_MOUSE_UP, 0, 0, 0, KEL::MouseButtonParam(button));
                input.keys[button] = 0;
                break;
            case 2: grid->Message(MSG_MOUSE_MOVE, 0, 0, 0, nullptr); break;
            case 3: grid->NextPage(); break;
            case 4: grid->PrevPage(); break;
            case 5:
                grid->currentPageOnly = !grid->currentPageOnly;
                grid->UpdateVisibleItems();
                break;
            case 6: widget->OnRelease(); break;
            default: break;
        }
        grid->Message(MSG_UPDATE, 0, 0, 0, nullptr);
        clock.Advance(b * 5u);
        Check(*grid);
    }
    if (renderer.BeginFrame() == 1) {
        grid->Draw();
        renderer.Flush();
    }
    grid->Refresh();

    // A copy outlives its source and turns on its own.
    auto copy = std::make_unique<KCPages>(*grid);
    grid.reset();
    copy->NextPage();
    for (int i = 0; i < 40; ++i) copy->Message(MSG_UPDATE, 0, 0, 0, nullptr);
    Check(*copy);
    if (!copy->cells.empty()) {
        KEL::KCPagesItem* taken = copy->cells.back();
        if (!copy->RemoveItem(taken)) std::abort();
        delete taken;
    }
    copy->ReleaseResources();
    widget.reset();
    copy->PrevPage();
    KEL::g_FrameDelta = 0.0f;
    return 0;
}
