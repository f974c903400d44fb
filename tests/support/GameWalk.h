#pragma once
// The whole game on the headless layer, walked as a player walks it: the
// game's own start-up, run loop and exit, one update step at a time, on the
// fake clock (each update step 1/60 s of game time), with a temporary
// per-user folder (XDG_DATA_HOME). Player actions go through the headless
// window's event queue, so they reach the game exactly as a real mouse and
// keyboard would; the window manager's "open.", "close." and "click." texts
// are collected as they are sent.
//
//     GameWalk walk: UseBuiltGame() in SetUp, then
//     ASSERT_TRUE(Start());
//     ASSERT_TRUE(RunUntilOpen("Title", 60));
//     Click("Title", 3);
//     ...
//     EXPECT_EQ(Finish(), KEL::kExitNormal);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

class KCWindow;
class gcGame;

namespace KELTest {

class GameWalk : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs in the game folder the build made (data set included), with
    // OpenAL Soft playing to nowhere where the build has it: call in SetUp.
    // The per-user folder becomes that of the shipped "game.xml".
    void UseBuiltGame();
    // As UseBuiltGame, on a copy of the built game folder's data set that
    // `change` may alter first; it is given the copy's resources folder
    // (ending in "/").
    void UseGameCopy(const std::function<void(const std::string& resources)>& change);

    // Installs the game's callbacks and starts the engine and the game
    // window. False when that failed; Result() holds the main's code then.
    bool Start();
    // One pass of the run loop with an update step in it (throttled passes
    // are skipped); false once the game has stopped running. The recording
    // device holds only this step's drawing afterwards.
    bool Step();
    // Update steps for `seconds` of game time; false when the game stopped.
    bool Run(float seconds);
    // Update steps until `done` holds (checked before each step) or
    // `maxSeconds` of game time passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    // Until the game phase has begun, at most `maxSeconds` of real time (the
    // loader thread runs in real time, the steps on the fake clock).
    bool RunUntilGamePhase(float maxSeconds = 180.0f);
    // Until the named window is open (on the stack and not closing).
    bool RunUntilOpen(const std::string& window, float maxSeconds = 10.0f);
    // The player closes the game window; the run goes on to its end (at most
    // `maxSeconds`, the test fails after that) and the main's result is
    // returned. A game that has ended already is only finished.
    int Finish(float maxSeconds = 30.0f);
    // The main's code: 0 while the game runs.
    int Result() const { return result_; }

    // The player's hand. Each action takes the update steps the engine needs
    // to see it (the pointer moves, then the press, then the release). Points
    // are on the logical screen, full screen or not.
    void MoveTo(float x, float y);
    void Press(int button = 1);
    void Release(int button = 1);
    // Clicks the centre of the widget with the control id in the open
    // window; false (nothing pressed) when the window is not open or has no
    // such widget.
    bool Click(const std::string& window, int control, int button = 1);
    // Clicks a screen point.
    void ClickAt(float x, float y, int button = 1);
    // Over the running level: presses on cell (column, row) `from`, moves
    // through the cells of the straight run to `to` one step each, and
    // releases there. False when no level runs or a cell does not exist.
    bool Drag(int fromColumn, int fromRow, int toColumn, int toRow, int button = 1);
    // A key press and release (virtual-key code).
    void Key(unsigned key);
    // Types the text, one key per character.
    void Type(const std::u32string& text);

    // Starts the level ("pack01.level01") as the level screen does: its pack
    // and level become current, the level loads and shows. Needs a current
    // player; false when the level does not exist or is refused.
    bool StartLevel(const std::string& levelName);
    // The game object (null before the settings start-up and after exit).
    static gcGame* Game();

    // The title, packs, tutorial and levels screens and their titles: what
    // the fade into a level closes in play (MenusWalk checks that it does).
    static constexpr const char* kMenuScreens[] = {"Levels",   "Level_Title",    "Packs", "Pack_Title",
                                                   "Tutorial", "Tutorial_Title", "Title", "Title_Top"};
    // Closes the menu screens, as the fade into a level does in play, for
    // walks that start a level without it.
    void CloseMenuScreens();
    // The named window when it is on the open stack and not closing; null.
    KCWindow* OpenWindow(const std::string& name) const;
    // The text of the per-user "players.xml" as saved ("" when there is
    // none); tests/support/SavedPlayers.h reads values out of it.
    std::string SavedPlayers() const;
    bool IsOpen(const std::string& name) const { return OpenWindow(name) != nullptr; }
    // The screen centre of a widget of an open window; false without it.
    bool ControlCentre(const std::string& window, int control, float* x, float* y) const;
    // The window texts since the last call (every one is kept in `events`).
    std::vector<std::string> TakeEvents();

    // Called on every update step with its number (from 1).
    std::function<void(int step)> onStep;
    // Every "open.", "close." and "click." text in order.
    std::vector<std::string> events;
    int steps = 0;
    float seconds = 0.0f;  // game time since Start

    TempFolder userHome;
    std::string userFolder;  // where the game saves ("players.xml", "game.xml")

private:
    static int OnUpdate(void*);
    static void LogEvent(void* self, std::string text);
    // Keeps the log closure in front of whatever listener the game set
    // (before the first step, then after every step).
    void HookEvents(bool atStart);
    // Empties the recording device's logs of the steps before.
    static void ForgetEarlierFrames();

    void* previousListener_ = nullptr;
    void (*previousEvent_)(void*, std::string) = nullptr;
    void UseGameFolder(const std::string& folder);

    std::string previousFolder_;
    std::unique_ptr<TempFolder> gameCopy_;
    bool running_ = false;
    bool updated_ = false;
    int result_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace KELTest
