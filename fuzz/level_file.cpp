// Level files: any document loads or is refused without fault; a loaded
// level is whole (every cell, found again by the hit test at its centre),
// and opening it row by row crosses every clue, undoing it all
// un-crosses every clue. Then the level is loaded again and the text of the
// document's "script" element runs against it: one process command per line,
// its tokens joined by "::" as the tutorial sends them, a few updates after
// each; the lists stay consistent and "effect_end" leaves no bot.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <pugixml.hpp>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelText.h"
#include "engine/platform/KCFrameTimer.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcProcess.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool AllCrossed(const gcNumbers& numbers, bool crossed) {
    for (const auto* table : {&numbers.RowRuns(), &numbers.ColumnRuns()}) {
        for (const auto& runs : *table) {
            for (const gcNumber* run : runs) {
                if (run->crossed != crossed) return false;
            }
        }
    }
    return true;
}

// The opened filled cells are filled cells of the level, each once, and the
// selection holds cells of the level.
void CheckLists(gcProcess& process) {
    const auto& filled = process.List(gcProcess::kFilledCells);
    const auto& opened = process.List(gcProcess::kOpenedFilled);
    Check(opened.size() <= filled.size());
    for (const gcElement* cell : opened) {
        Check(cell->IsFilled() && process.GetCell(cell->column, cell->row) == cell);
    }
    for (const gcElement* cell : process.List(gcProcess::kSelection)) {
        Check(process.GetCell(cell->column, cell->row) == cell);
    }
}

void RunScript(gcProcess& process, const char* script) {
    int lines = 0;
    for (const std::string& line : KEL::Split(script, '\n', true)) {
        if (++lines > 64) break;
        process.ExecuteScript(KEL::SplitByString(line, "::", true));
        for (int i = 0; i < 3; ++i) process.Update();
        CheckLists(process);
    }
    process.ExecuteScript({"effect_end"});
    Check(process.EffectBots().objects.empty());
    process.Update();
    process.Update();
    CheckLists(process);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    const pugi::xml_node root = doc.document_element();
    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    gcProcess process(dispatcher, &board);
    for (const char* name : {"square", "cross", "end_level", "hint"}) {
        KEL::G_ANIMATION& animation = board.animations[name];
        animation.SetFrameCount(3);
        animation.fps = 10.0f;
        animation.loop = false;
    }
    if (!board.Load(root.child("settings"))) return 0;
    if (!process.Load(root.child("gElements"))) {
        Check(process.List(gcProcess::kAllCells).empty());
        return 0;
    }
    const auto& cells = process.List(gcProcess::kAllCells);
    Check(cells.size() == static_cast<std::size_t>(board.columns) * static_cast<std::size_t>(board.rows));
    Check(process.Numbers().RowRuns().size() == static_cast<std::size_t>(board.rows));

    // Every cell is found at its centre where blocks do not overlap and the
    // coordinates are small enough to hold half pixels.
    const bool exact = board.shiftX <= 0 && board.shiftY <= 0 && std::fabs(board.originX) < 1e6f &&
                       std::fabs(board.originY) < 1e6f && board.boardWidth < 1000000 && board.boardHeight < 1000000;
    for (const gcElement* cell : cells) {
        Check(process.GetCell(cell->column, cell->row) == cell);
        const gcElement* found = process.CellAt(cell->transform.position.x, cell->transform.position.y);
        if (exact) Check(found == cell);
    }
    process.CellAt(board.originX - 1.0f, board.originY - 1.0f);
    process.CellAt(board.positionX, board.positionY);

    // Open every row with the right tool for its first cell (wrong reveals
    // count like right ones for the clues).
    process.OnLevelStarted();
    KEL::g_FrameDelta = 0.0f;
    for (std::int32_t row = 0; row < board.rows; ++row) {
        const GEElement::Type tool = process.GetCell(0, row)->type;
        if (process.BeginSelectionAt(tool, {0, row}, false)) {
            process.ExtendSelection(tool, {board.columns - 1, row}, false);
            process.ApplySelection(tool, false);
        }
    }
    process.Update();
    process.Update();
    for (const gcElement* cell : cells) Check(cell->opened);
    Check(AllCrossed(process.Numbers(), true));
    Check(process.List(gcProcess::kOpenedFilled).size() == process.List(gcProcess::kFilledCells).size());
    while (process.Undo()) {
    }
    Check(AllCrossed(process.Numbers(), false));
    Check(process.List(gcProcess::kOpenedFilled).empty());
    process.Clear();

    if (const pugi::xml_node script = root.child("script")) {
        if (!process.Load(root.child("gElements"))) return 0;
        process.OnLevelStarted();
        KEL::g_FrameDelta = 0.1f;
        RunScript(process, script.text().as_string());
        KEL::g_FrameDelta = 0.0f;
        process.Clear();
    }
    return 0;
}
