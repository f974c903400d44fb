// Tutorial step descriptions from untrusted bytes: the input is two step
// files of a tutorial level separated by a zero byte. The tutorial is built
// from the level's steps with the game's window factory, its first step
// shown on a running 5 x 5 tutorial level, and a fixed walk played: drags
// right and wrong, a hint, pause and resume, a reset, a purchase, the step's
// controls, frames of time and drawing, a restart. The steps' commands reach
// the level as the game object routes them. Nothing faults, the current step
// is always a step of the level, and once the tutorial stops and the windows
// go no resource reference is left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/windows/KCWindowManager.h"
#include "fuzz/FuzzGameplay.h"
#include "game/app/gcApp.h"
#include "game/app/gcGame.h"
#include "game/gameplay/gcGameplay.h"
#include "game/screens/gcScreenLinks.h"
#include "game/tutorial/gcTutorialManager.h"
#include "game/tutorial/gcWindow_TutorialStep.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr const char* kLevel = "tutorial01.level01";
constexpr const char* kSteps[] = {"step1.xml", "step2.xml"};

// The game object's side: "gameplay::" commands to the level, the tutorial
// calls to the tutorial manager, as the game object does.
struct Host : gcScreenHost, gcGameplayHost {
    gcGameplay* level = nullptr;
    int commands = 0;
    void SendCommand(std::string command) override {
        if (++commands > 256 || level == nullptr) return;  // a step that commands itself without end
        std::string receiver;
        std::deque<std::string> tokens = gcGame::SplitCommand(command, &receiver);
        if (receiver == "gameplay") level->OnMessage(tokens);
    }
    void ShowTutorialStep(int step) override {
        gcTutorialManager::Instance().ShowStep(kLevel, static_cast<unsigned>(step));
    }
    void NextTutorialStep() override { gcTutorialManager::Instance().NextStep(); }
    void CloseTutorial() override { gcTutorialManager::Instance().Stop(); }
};

struct World : KelFuzz::GameplayWorld {
    Host host;
    KCWindowManager windows{nullptr, &gcApp::CreateWindow};
    World() {
        for (const char* name : {"panel.png", "pointer.png", "error.png"}) {
            KelFuzz::WriteResourceFile(name, KelFuzz::Bmp(16, 16));
        }
        KCPack& pack = packs.GetCategory(KCPack::kTutorial).front();
        KCLevel* level = pack.currentLevel;
        level->properties.SetString("name", kLevel);
        for (const char* step : kSteps) level->tutorialSteps.push_back(step);
        packs.current = &pack;
        gcScreens::Links() = gcScreenLinks{&host, &packs, &players, &events};
    }
};

void Frames(World& world, gcGameplay& level, int count) {
    for (int i = 0; i < count; ++i) {
        KEL::g_InputInstance->AgeKeys();
        world.windows.Update();
        level.Update();
        world.events.Flush();
        level.Draw();
        world.windows.Draw();
        const gcWindow_TutorialStep* step = gcTutorialManager::Instance().CurrentStep();
        if (step != nullptr) {
            bool known = false;
            for (const std::string& name : gcTutorialManager::Instance().StepsOf(kLevel)) known |= name == step->name;
            Check(known);
        }
    }
    KELFuzz::ForgetDraws();
}

void Drag(World& world, gcGameplay& level, int button, int fromColumn, int fromRow, int toColumn, int toRow) {
    const gcElement* from = level.process.GetCell(fromColumn, fromRow);
    const gcElement* to = level.process.GetCell(toColumn, toRow);
    if (from == nullptr || to == nullptr) return;
    KCInputState& input = *KEL::g_InputInstance;
    input.mouseX = static_cast<int>(from->transform.position.x);
    input.mouseY = static_cast<int>(from->transform.position.y);
    level.OnMouseMove();
    input.keys[button] = 1;
    world.windows.OnMouseDown(button);
    level.OnMouseDown(button);
    input.mouseX = static_cast<int>(to->transform.position.x);
    input.mouseY = static_cast<int>(to->transform.position.y);
    world.windows.OnMouseMove();
    level.OnMouseMove();
    input.keys[button] = 255;
    world.windows.OnMouseUp(button);
    if (level.TakesInput()) level.OnMouseUp(button);
    Frames(world, level, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    const auto parts = KelFuzz::SplitInput(data, size, 2);
    // A missing or broken window description is the fatal load error.
    for (const std::string_view part : parts) {
        if (!KelFuzz::IsDocument(part)) return 0;
    }
    for (std::size_t i = 0; i < 2; ++i) KelFuzz::WriteResourceFile(kSteps[i], parts[i]);
    KEL::LoadRepository("");
    KCInputState& input = world->input;
    KEL::g_InputInstance = &input;
    KEL::g_MousePosition = &input.mouseX;
    for (std::uint8_t& key : input.keys) key = 0;
    KEL::g_FrameDelta = 0.05f;
    world->host.commands = 0;
    {
        std::unique_ptr<gcGameplay> level = world->NewGameplay(&world->host);
        world->host.level = level.get();
        gcTutorialManager& tutorial = gcTutorialManager::Instance();
        tutorial.Build(&world->packs, &world->windows, "");
        Check(tutorial.StepsOf(kLevel).size() <= 2);
        Check(level->LoadLevel(KelFuzz::kLevelName));
        level->Show();
        tutorial.ShowStep(kLevel, 0);
        Frames(*world, *level, 8);
        tutorial.ShowStep(kLevel, 0);  // the same step again
        Frames(*world, *level, 2);
        Drag(*world, *level, 1, 0, 0, 4, 0);
        Drag(*world, *level, 2, 0, 0, 0, 4);
        Drag(*world, *level, 1, 2, 1, 2, 1);
        level->UseHint();
        Frames(*world, *level, 12);
        level->OnMessageText("pause");
        Frames(*world, *level, 2);
        level->OnMessageText("resume");
        for (const char* command : {"control::reset_selection::reset", "buy::error", "process::is_block::false"}) {
            level->OnMessageText(command);
            Frames(*world, *level, 2);
        }
        if (gcWindow_TutorialStep* step = tutorial.CurrentStep()) {
            for (int id = 3; id >= 0 && tutorial.CurrentStep() == step; --id) step->OnControl(id);
        }
        Frames(*world, *level, 10);
        tutorial.NextStep();
        Frames(*world, *level, 10);
        level->Restart();
        Drag(*world, *level, 1, 1, 1, 3, 1);
        Frames(*world, *level, 30);
        tutorial.Stop();
        level->Hide();
        level->Unload();
        world->host.level = nullptr;
    }
    world->windows.DeleteAll();
    gcTutorialManager::Instance().Clear();
    world->events.Flush();
    KEL::g_FrameDelta = 0.0f;
    world->manager.FreeUnused();
    Check(KelFuzz::HoldsNoReferences(world->manager));
    return 0;
}
