// A level played by the input: each pair of bytes is one action of a player,
// a script or the game (pointer over a cell, button presses and releases,
// moves, frames of time, "gameplay::" commands, hints, restarts, reloads,
// pause and resume) on a 5 x 5 level, regular or tutorial. After every
// action: mistakes are never negative, the opened filled cells are filled
// cells of the level, a level finishes at most once until it is loaded
// again or given its second chance, and input is blocked whenever a lost or
// won level has not been given a second chance.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "fuzz/FuzzGameplay.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/gameplay/gcGameplay.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

const char* const kCommands[] = {
    "pause",  "resume", "restart", "buy::refill_hint", "buy::error", "buy::secondchance", "add_money::7",
    "max_hint::2", "max_hint::-3", "control::is_block::1", "control::is_block::0", "control::check_mode::tool::0",
    "control::check_mode::tool::1", "control::reset_selection::reset", "process::undo", "process::is_block::true",
    "process::is_block::false", "process::reset_selection", "process::effect_start::line::filled::0::0::end_level",
    "process::effect_end", "ambient::errors::is_visible::0", "tutorial::next_step", "close", "buy", "control",
    "process", "",
};

// What the level posts.
struct Finishes : KEL::gListener {
    int count = 0;
    void OnFinished() { ++count; }
};

struct World : KelFuzz::GameplayWorld {
    Finishes finishes;
    std::unique_ptr<gcGameplay> level = NewGameplay();

    World() {
        finishes.Slot(EV_LEVEL_FINISHED) = KEL::MakeClosure<&Finishes::OnFinished>(&finishes);
        events.AddListener(&finishes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    gcGameplay& level = *world->level;
    KCInputState& input = world->input;
    KEL::g_InputInstance = &input;
    KEL::g_MousePosition = &input.mouseX;
    world->packs.current = &world->packs.GetCategory(size > 0 && (data[0] & 1) != 0 ? 1 : 0).front();
    for (std::uint8_t& key : input.keys) key = 0;
    Check(level.LoadLevel(KelFuzz::kLevelName));
    world->finishes.count = 0;
    KEL::g_FrameDelta = 0.05f;
    for (std::size_t i = 1; i + 1 < size && i < 400; i += 2) {
        const std::uint8_t op = data[i] % 12;
        const std::uint8_t arg = data[i + 1];
        switch (op) {
            case 0: {
                const gcElement* cell = level.process.GetCell(arg % 6, (arg / 6) % 6);
                input.mouseX = cell != nullptr ? static_cast<int>(cell->transform.position.x) : arg * 4;
                input.mouseY = cell != nullptr ? static_cast<int>(cell->transform.position.y) : arg * 3;
                level.OnMouseMove();
                break;
            }
            case 1:
            case 2:
                input.keys[op] = 1;
                level.OnMouseDown(op);
                break;
            case 3:
            case 4:
                input.keys[op - 2] = 255;
                if (level.TakesInput()) level.OnMouseUp(op - 2);
                break;
            case 5: level.OnMouseMove(); break;
            case 6:
                for (int f = 0; f <= arg % 8; ++f) {
                    input.AgeKeys();
                    level.Update();
                    world->events.Flush();
                }
                break;
            case 7: {
                const std::string command = kCommands[arg % (sizeof kCommands / sizeof kCommands[0])];
                if (command == "restart" || command == "buy::secondchance") world->finishes.count = 0;
                level.OnMessageText(command);
                if (!level.active) {
                    Check(level.LoadLevel(KelFuzz::kLevelName));
                    world->finishes.count = 0;
                }
                break;
            }
            case 8: level.UseHint(); break;
            case 9:
                world->finishes.count = 0;
                level.Restart();
                break;
            case 10:
                level.Unload();
                Check(level.LoadLevel(KelFuzz::kLevelName));
                world->finishes.count = 0;
                break;
            default:
                if (level.paused) {
                    level.Resume();
                } else {
                    level.Pause();
                }
                break;
        }
        Check(level.results.mistakes >= 0);
        Check(world->finishes.count <= 1);
        if (level.finished) Check(!level.TakesInput());
        const auto& filled = level.process.List(gcProcess::kFilledCells);
        for (const gcElement* cell : level.process.List(gcProcess::kOpenedFilled)) {
            Check(cell->type == GEElement::FILLED && level.process.GetCell(cell->column, cell->row) == cell);
        }
        Check(level.process.List(gcProcess::kOpenedFilled).size() <= filled.size());
    }
    level.Unload();
    return 0;
}
