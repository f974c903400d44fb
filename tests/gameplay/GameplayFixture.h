#pragma once
// A level controller on the recording renderer with everything it reaches:
// the gameplay documents (rules, effects, clue numbers, the board's look and
// the five controls) in a resources folder, a current player with items,
// packs of levels made in place, a window manager holding plain
// confirmations under the names the level opens, a log of the sounds it
// plays, a host that records what it asks of the game, and the input state.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KCInputState.h"
#include "engine/resources/KCStringTable.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/gameplay/BoardFixture.h"

namespace PuzzleTest {

// What the level asked of the game.
struct HostLog : gcGameplayHost {
    int saves = 0;
    int heartsLost = 0;
    int trophyChecks = 0;
    int levelLists = 0;
    std::vector<int> tutorialSteps;
    std::vector<std::string> trophies;
    void SaveGame() override { ++saves; }
    void LoseHeart() override { ++heartsLost; }
    void CheckLevelTrophies() override { ++trophyChecks; }
    void ReportTrophy(const std::string& trophy, int value) override {
        trophies.push_back(trophy + "=" + std::to_string(value));
    }
    void ShowLevels(bool) override { ++levelLists; }
    void LeaveLevelForLevels() override { ++levelLists; }
    void ShowTutorialStep(int step) override { tutorialSteps.push_back(step); }
};

class GameplayFixture : public BoardFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A pack of `count` levels, each played from the same level file; the
    // first level current when the pack is the first one made.
    KCPack& MakePack(const std::string& name, int category, int count);
    // Writes the picture as a new level file (mounted), makes `pack` current with
    // its level `index` (from 0) and starts it; the result of LoadLevel.
    bool Start(const std::vector<std::string>& picture, KCPack& pack, std::size_t index = 0,
               const Layout& layout = {});
    // One frame of the level with a fixed delta.
    void Frames(int count, float delta);
    // Opens the straight run from a to b with a tool through the process and
    // runs frames until every cell of it has opened.
    void Open(gcCellPoint a, gcCellPoint b, GEElement::Type tool);
    // The sounds played since the last call.
    std::vector<std::string> Sounds();
    // Input states of the mouse buttons and the pointer.
    void Button(int button, std::uint8_t state) { input->keys[button] = state; }
    void Pointer(float x, float y) {
        input->mouseX = static_cast<int>(x);
        input->mouseY = static_cast<int>(y);
    }
    // A cell's centre.
    void PointAt(int column, int row);
    // Loads a plain confirmation under the name.
    KCWindow_Confirm* AddConfirm(const std::string& name);
    KCLevel* Level(KCPack& pack, std::size_t index) { return pack.LevelAt(index); }

    static void LogSound(void* self, std::string name) { static_cast<GameplayFixture*>(self)->played.push_back(name); }

    std::vector<std::string> played;
    EventRecorder recorder{dispatcher};
    HostLog host;
    std::unique_ptr<KCInputState> input;
    KCPlayerManager players;
    gcPlayer* player = nullptr;
    KCPackManager packs;
    KCStringTable strings;
    KCSoundManager sounds;
    std::unique_ptr<KCWindowManager> windows;
    KCPropertyMap edition;
    std::unique_ptr<gcGameplay> gameplay;
    int confirmCount = 0;
    int levelCount = 0;
};

}  // namespace PuzzleTest
