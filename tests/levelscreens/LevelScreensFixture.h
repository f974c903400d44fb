#pragma once
// The in-level windows and the tutorial over a running level: the level
// controller's fixture, a game host that records what the windows ask of the
// game and hands "gameplay::" commands to the level, the screen links
// pointing at both, and window descriptions written in place.
#include <string>
#include <vector>

#include "game/screens/gcScreenLinks.h"
#include "tests/gameplay/GameplayFixture.h"

namespace PuzzleTest {

struct ScreenHostLog : gcScreenHost {
    gcGameplay* gameplay = nullptr;
    std::vector<std::string> commands;
    std::vector<std::string> started;
    int levelHearts = 0;
    int levelLists = 0;
    int packLists = 0;
    int tutorialLists = 0;
    bool startSucceeds = true;

    void SendCommand(std::string command) override {
        commands.push_back(command);
        const std::string prefix = "gameplay::";
        if (gameplay != nullptr && command.compare(0, prefix.size(), prefix) == 0) {
            gameplay->OnMessageText(command.substr(prefix.size()));
        }
    }
    void LoseLevelHeart() override {
        ++levelHearts;
        if (gameplay != nullptr) gameplay->LoseHeartOnce();
    }
    void ShowLevels(bool) override { ++levelLists; }
    void LeaveLevelForLevels() override { ++levelLists; }
    bool IsLevelActive() const override { return gameplay != nullptr && gameplay->active; }
    void ShowPacks() override { ++packLists; }
    void ShowTutorials() override { ++tutorialLists; }
    bool StartLevel(const std::string& name) override {
        started.push_back(name);
        return startSucceeds;
    }
    // The commands so far, forgotten.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(commands);
        return taken;
    }
};

class LevelScreensFixture : public GameplayFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a window description and loads it.
    KCWindow* LoadWindowXml(const std::string& file, const std::string& xml);
    // A tutorial step window description: a "next" button (id 1), a
    // "start game" button (id 2) and an error image (id 9) flashing from
    // opaque red to transparent over 0.5 s each way, then `body`.
    static std::string StepXml(const std::string& name, const std::string& body, const std::string& extraSettings = "");

    ScreenHostLog screenHost;
};

}  // namespace PuzzleTest
