// A level played cell by cell: each reveal goes through the open command and
// its events (the clue model evaluates the cell's row and column), and then
// every clue line of the board is evaluated once more. Reported per reveal,
// for boards of N x N; a frame is 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KCEventDispatcher.h"
#include "engine/platform/KCFrameTimer.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcProcess.h"

namespace {

// A fixed picture of about half filled cells in runs of varied length.
std::string LevelXml(int side) {
    const std::string size = std::to_string(side);
    std::string xml = "<level><settings elSize=\"24 24\" grid=\"";
    xml += size;
    xml += " ";
    xml += size;
    xml += "\" block=\"5 5\" shiftBlock=\"-2 -2\" position=\"615 487\" bonuses=\"3\">";
    xml += "<block/><selection_yes/><selection_no/></settings><gElements>";
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const bool filled = ((column * 7 + row * 13 + column * row) % 5) < 3;
            xml += filled ? "<el type=\"100\"/>" : "<el type=\"101\"/>";
        }
    }
    xml += "</gElements></level>";
    return xml;
}

void RevealEveryCell(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    pugi::xml_document level;
    level.load_string(LevelXml(side).c_str());
    // A fixed scattered order of the cells.
    std::vector<gcCellPoint> order;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) order.push_back({column, row});
    }
    std::uint32_t seed = 12345;
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(order[i], order[seed % (i + 1)]);
    }

    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    gcProcess process(dispatcher, &board);
    KEL::g_FrameDelta = 0.0f;
    std::int64_t reveals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!board.Load(level.document_element().child("settings")) ||
            !process.Load(level.document_element().child("gElements"))) {
            state.SkipWithError("level refused");
            return;
        }
        process.OnLevelStarted();
        state.ResumeTiming();
        for (const gcCellPoint point : order) {
            const GEElement::Type tool = process.GetCell(point)->type;
            process.BeginSelectionAt(tool, point, false);
            process.ApplySelection(tool, false);
            process.Update();
            process.Update();
            for (int line = 0; line < side; ++line) process.Numbers().Evaluate(line, line);
        }
        reveals += static_cast<std::int64_t>(order.size());
    }
    state.counters["per_reveal"] =
        benchmark::Counter(static_cast<double>(reveals), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(RevealEveryCell)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
