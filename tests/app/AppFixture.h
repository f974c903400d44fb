#pragma once
// Shared helpers of the start-up tests: a small fixture data set written into
// a temporary resources folder, and a run of the game's main to its end with
// a hook called once per update step (on the whole-game walk).
#include <functional>
#include <string>

#include "tests/support/GameWalk.h"
#include "tests/support/ResourcesFolder.h"

class gcConfig;

namespace KELTest {

// The pieces of the fixture data set a variant may leave out or change.
struct AppData {
    std::string edition = "test";          // game.xml's "edition"
    std::string editionTypes[2] = {"other", "test"};
    bool letterbox = true;                 // "data/data.xml"
    bool playerTemplate = true;            // the edition's "player" document
    bool fontList = true;                  // "data/share/font fonts.xml"
    bool cursor = true;                    // "data/share/main/other gCursor.xml"
    bool splashes = true;                  // the loading screen's description
    bool trophies = true;                  // "data/share/main/other trophies.xml"
    bool store = true;                     // "data/share/main/other store.xml"
    std::string windowList;                // the edition's "scenes" (none when empty)
    bool inapp = false;                    // a store document named by "inapp"
    std::string defaultPlayer = "0";
};

// Writes the fixture data set below the resources folder.
void WriteAppData(const ResourcesFolder& folder, const AppData& data);

// Called on every update step of the run with the frame number (from 1).
using FrameHook = std::function<void(int frame)>;

class AppFixture : public GameWalk {
protected:
    void SetUp() override;
    // Installs the game's callbacks, calls the hook on every update step and
    // runs the game's main to its end; the main's result. A run still going
    // after `maxFrames` is closed (the test fails).
    int RunGame(FrameHook hook, int maxFrames = 4000);
    // The headless window's close request, as a player's click on the
    // window's close box.
    static void Close();
    // Starts the engine without the game's callbacks and gives the settings
    // singleton empty maps and a fresh context; StopConfig deletes it.
    gcConfig* StartConfig();
    void StopConfig();
};

}  // namespace KELTest
