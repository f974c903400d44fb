#pragma once
// The application object: window and loop settings, rate limits and the
// measuring state of the run loop.
#include <string>

#include "engine/platform/KCFrameTimer.h"

struct KCThread;

class KCAppSettings {
public:
    KCAppSettings();

    void SetDefaults();
    // The update-rate limiter: true when an update step is due now; otherwise
    // sleeps until it will be and answers false. On a still screen the sleep
    // is a wait for input on the window (KEL::WaitForEvents): when input
    // ends it, the answer is true at once and `eventsArrived` is set.
    bool ThrottleUpdate();

    bool fullscreen = false;
    bool fit = false;
    // Set when the system did not grant a full-screen switch (the window
    // stayed windowed and `fullscreen` is false again); the application
    // clears it once it has taken note.
    bool fullscreenRefused = false;
    bool running = false;
    std::string title = "Kelvane Game";
    std::string name = "Kelvane";
    int desktopWidth = 0;
    int desktopHeight = 0;
    int width = 1024;
    int height = 768;
    int drawRate = 0;
    int drawLimit = 60;
    int updateRate = 0;
    int updateLimit = 0;
    float drawAccumulator = 0.0f;
    float updateAccumulator = 0.0f;
    KCFrameTimer timer;
    int drawCount = 0;
    int updateCount = 0;
    // Set by an update step that ran, cleared by the draw step that follows:
    // only such a pass advances the draw accumulator, so a frame is never
    // drawn twice without an update between.
    bool updatedSinceDraw = false;
    KCThread* soundThread = nullptr;
    // The engine start-up opens the sound device on a thread of its own and
    // goes on without waiting (the game runs silent until it is open; a
    // missing device is reported on the main thread when known). Off: the
    // start-up opens it before going on.
    bool openSoundInBackground = false;
    // A still screen: frames in a row that the renderer left undrawn (their
    // picture was on screen) with no event between. From
    // kStillFramesBeforeIdle of them on, the update steps are paced at
    // `idleUpdateLimit` (when below `updateLimit`; 0: never) until a frame
    // changes or an event arrives. 32 a second keeps the game's time exact
    // (a step's 31 ms stay below the game's clamp of 1/30 s, even a
    // millisecond late) and halves the loop's wake-ups.
    static constexpr int kStillFramesBeforeIdle = 30;
    int stillFrames = 0;
    int idleUpdateLimit = 32;
    // The rate the update steps are paced at now (updateLimit or the idle one).
    int pacedLimit = 0;
    bool IsIdle() const { return stillFrames >= kStillFramesBeforeIdle; }
    // Set by ThrottleUpdate when input ended the wait of a still screen: the
    // step it allows takes the events in before its update, so the game
    // answers them in that step. Cleared by the step.
    bool eventsArrived = false;
};
