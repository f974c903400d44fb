#pragma once
// Engine entry, start-up, the run loop and shutdown.
#include <string>

#include "engine/core/KCAppSettings.h"
#include "engine/core/KS_CALLBACK.h"

class KCInputState;
class KCSystemWindow;
class KCRenderer;
class KCSoundDevice;
class KCResourceManager;
class KCPropertyMap;
struct KCFrameTimer;

namespace KEL {

// Process exit codes.
constexpr int kExitNormal = 100500;
constexpr int kExitFailedStart = -100500;

// Owner pointers: null before InitEngine and after Shutdown.
extern KCAppSettings* g_AppSettings;
extern KCInputState* g_InputState;
extern KCSystemWindow* g_SystemWindow;
extern KCRenderer* g_Renderer;
extern KCFrameTimer* g_FrameTimer;
extern KCSoundDevice* g_SoundDevice;
extern KCResourceManager* g_ResourceManager;
extern KCPropertyMap* g_CommandLine;

// The application's phase, written by the game: 0 while it loads, 1 once the
// game runs.
extern int g_AppPhase;

// The body of main: stores the command-line pairs and calls g_OnMain.
// -108 without a main function, 0 when its record has no function, else its
// result.
int Main(int argc, char** argv);
// The static application object with its defaults.
KCAppSettings* InitAppSettings();
// Engine start-up; returns the application's init result.
int InitEngine(std::string title);
// The warning box shown when no sound device can be opened.
void WarnNoSoundDevice();
// The run loop: returns when `running` is cleared. BeginRun, RunFrame until
// it answers false, then EndRun.
void Run();
// Starts the sound thread, sets `running` and calls g_OnStart; false without
// an engine to run.
bool BeginRun();
// One pass of the loop: the update step, then the draw step while still
// running; whether the game is still running.
bool RunFrame();
// Calls g_OnStop.
void EndRun();
// One update step (always 0) and one draw step.
int UpdateFrame();
void DrawFrame();
// One update and one draw step from outside the loop: -109 when not running
// before or after the update step, else 1.
int PumpFrame(void*);
// Drops one reference of the resource whose payload is the pointer; always 0.
int ReleaseResource(void* payload);
// Shutdown in its order; always 1.
int Shutdown();
// Switches to the 1024 x 768 logical screen with the flag and fit on.
void SetDisplayMode(bool fullscreen);
// Ends the process with -100500.
int DefaultClose(void*);
// Registers the application's main function and the default close handler
// (run by static initialisation, before main).
void RegisterEntryCallbacks(KS_CALLBACK_FN appMain);

// Installs a handler for the process exit of DefaultClose (tests replace it).
using KS_EXIT_FN = void (*)(int);
void SetExitHandler(KS_EXIT_FN fn);

// Turns an engine exit code into a POSIX status: 100500 becomes 0, anything
// else non-zero with a one-line reason on stderr.
int ToProcessStatus(int engineCode);

}  // namespace KEL
