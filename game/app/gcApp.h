#pragma once
// The game's side of the engine's callback table: start-up, the per-frame
// update and draw of the loading phase (0) and the game phase (1), input,
// focus changes, the close request and the exit.
#include <chrono>

#include <pugixml.hpp>

class KCWindow;

namespace KEL {
class KC_LOADER;
class KC_GUI_OBJECT;
}

namespace gcApp {

// The application's exit codes: the main returns kLoaderFailed when the
// loader thread failed, kStartFailed when the engine start-up failed.
constexpr int kLoaderFailed = -112;

// The game's main function (registered before main runs): installs the
// callbacks and runs the game; 100500 after a normal run.
int Register(void*);
// Its two halves: the ten callback records, in their order; then the engine
// start-up, the run loop and the exit code.
void InstallCallbacks();
int RunGame();
// RunGame's parts around the engine's run loop: the engine start-up with
// the game window (1, else kExitFailedStart with the start-up undone), and
// the result once the run has ended.
int BeginGame();
int EndGame();

int OnInit(void*);
int OnFrame(void*);
// Switches from the loading screen to the game: cursor, first screen, music
// and window title. Always 1.
int StartGame();
int OnKeyDown(void* key);
int OnKeyUp(void* key);
int OnMouseMove(void*);
int OnFocusLost(void*);
int OnFocusGained(void*);
int OnClose(void*);
// After the run loop: a loader still running is stopped; when its step does
// not return within the loader stop limit, the settings are saved and the
// process ends at once with status 0. Otherwise the game is saved and
// released and the engine shut down.
int OnExit(void*);
// How long OnExit waits for a running loader: kLoaderStopLimit unless set
// (tests on a slow machine wait longer where the loader's own steps are the
// point).
constexpr std::chrono::milliseconds kLoaderStopLimit{900};
void SetLoaderStopLimit(std::chrono::milliseconds limit);
// The loader thread's body: progress 10, the game's start-up, 40, the menu
// windows, 100; 1, or -112 when a step failed or the loader was stopped.
int LoaderThread(void* loader);

// The window manager's factory for the game's window types: a new window of
// the description's "_type", described and placed; null when the
// description lacks "_type" or "_name", or names a type the game does not
// make (a type whose screen is not in the build is logged).
KCWindow* CreateWindow(const pugi::xml_document& description);
// Replaces each wide label's text in the tree (a widget before its
// children) by the string table's text for it, the text being the key.
void LocalizeGuiTexts(KEL::KC_GUI_OBJECT* root);

}  // namespace gcApp
