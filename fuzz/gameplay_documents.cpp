// The gameplay documents from untrusted bytes: "settings", "effects",
// "numbers", "ambient" and the five in-level controls' documents, the input's
// parts separated by zero bytes in that order (a missing part keeps the
// working document). A level controller reads them as the game does at
// start-up, then a 5 x 5 level is shown, played by a fixed walk (pointer
// over the board and the controls, drags with both buttons, a hint, pause
// and resume, a restart, frames of time, drawing), hidden and unloaded.
// Nothing faults, and once the controller is gone no resource reference is
// left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "fuzz/FuzzGameplay.h"
#include "game/gameplay/gcGameplay.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct World : KelFuzz::GameplayWorld {
    World() {
        // Pictures the working documents and the corpus name.
        for (const char* name : {"c.png", "ear.png", "mark.png", "box.png", "p.png"}) {
            KelFuzz::WriteResourceFile(name, KelFuzz::Bmp(24, 24));
        }
        KelFuzz::WriteResourceFile("wide.png", KelFuzz::Bmp(120, 24));
        manager.LoadMainRepository();
    }
};

void Frames(gcGameplay& level, int count) {
    for (int i = 0; i < count; ++i) {
        KEL::g_InputInstance->AgeKeys();
        level.Update();
        level.Draw();
    }
    KELFuzz::ForgetDraws();
}

void PointAt(gcGameplay& level, int x, int y) {
    KEL::g_InputInstance->mouseX = x;
    KEL::g_InputInstance->mouseY = y;
    level.OnMouseMove();
}

// A drag from one cell to another with a button, released where it ends.
void Drag(gcGameplay& level, int button, int fromColumn, int fromRow, int toColumn, int toRow) {
    const gcElement* from = level.process.GetCell(fromColumn, fromRow);
    const gcElement* to = level.process.GetCell(toColumn, toRow);
    if (from == nullptr || to == nullptr) return;
    PointAt(level, static_cast<int>(from->transform.position.x), static_cast<int>(from->transform.position.y));
    KEL::g_InputInstance->keys[button] = 1;
    level.OnMouseDown(button);
    PointAt(level, static_cast<int>(to->transform.position.x), static_cast<int>(to->transform.position.y));
    KEL::g_InputInstance->keys[button] = 255;
    if (level.TakesInput()) level.OnMouseUp(button);
    Frames(level, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    const auto parts = KelFuzz::SplitInput(data, size, KelFuzz::kGameplayDocumentCount);
    // A missing or broken gameplay document is the fatal load error, which
    // ends the process; an empty part keeps the working document.
    for (const std::string_view part : parts) {
        if (!part.empty() && !KelFuzz::IsDocument(part)) return 0;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        world->WriteDocument(i, parts[i].empty() ? KelFuzz::DefaultGameplayDocument(i) : parts[i]);
    }
    KCInputState& input = world->input;
    KEL::g_InputInstance = &input;
    KEL::g_MousePosition = &input.mouseX;
    for (std::uint8_t& key : input.keys) key = 0;
    KEL::g_FrameDelta = 0.05f;
    {
        std::unique_ptr<gcGameplay> level = world->NewGameplay();
        world->packs.current = &world->packs.GetCategory(size % 2 == 0 ? 0 : 1).front();
        if (level->LoadLevel(KelFuzz::kLevelName)) {
            level->Show();
            Frames(*level, 2);
            // The pointer over the board, the controls and their corners.
            for (int y = 0; y <= 768; y += 96) {
                for (int x = 0; x <= 1024; x += 128) PointAt(*level, x, y);
            }
            Drag(*level, 1, 0, 0, 4, 0);
            Drag(*level, 2, 0, 1, 0, 4);
            Drag(*level, 1, 2, 2, 2, 4);
            level->UseHint();
            Frames(*level, 10);
            level->Pause();
            Frames(*level, 2);
            level->Resume();
            for (int id = 0; id < 4; ++id) level->OnControl(id);
            Drag(*level, 2, 4, 4, 1, 4);
            Frames(*level, 20);
            level->Restart();
            Drag(*level, 1, 0, 2, 4, 2);
            Frames(*level, 5);
            level->Hide();
            level->Unload();
        }
    }
    KEL::g_FrameDelta = 0.0f;
    world->manager.FreeUnused();
    Check(KelFuzz::HoldsNoReferences(world->manager));
    return 0;
}
