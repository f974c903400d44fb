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
    // sleeps until it will be and answers false. A still screen (IsIdle)
    // instead sleeps on the window until input comes or the next timed thing
    // falls due (KEL::WakeWithin), at most kMaxStillWait, and then answers
    // true: `eventsArrived` says whether input ended the wait, and
    // `wokeFromStill` that the step follows such a wait.
    bool ThrottleUpdate();

    bool fullscreen = false;
    bool fit = false;
    // Set when the system did not grant a full-screen switch (the window
    // stayed windowed and `fullscreen` is false again); the application
    // clears it once it has taken note.
    bool fullscreenRefused = false;
    // Set when the desktop itself took the window into (1) or out of (0)
    // full screen, a window manager's key, say; -1 otherwise. `fullscreen`
    // still holds the mode last asked for: the application takes the new
    // one as the player's choice and sets -1 again.
    int fullscreenSwitched = -1;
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
    // kStillFramesBeforeIdle of them on, while `sleepWhenStill` is set, no
    // step runs until input arrives or something timed falls due: nothing on
    // screen moves, so a step would only draw the same picture again. The
    // step after such a wait advances the game's time by the whole wait (the
    // timers waiting through it come due on time); a wait is never longer
    // than kMaxStillWait, so a timer that says nothing is late by at most that.
    static constexpr int kStillFramesBeforeIdle = 30;
    static constexpr float kMaxStillWait = 1.0f;
    int stillFrames = 0;
    bool sleepWhenStill = true;
    // The rate the update steps are paced at now: updateLimit, or
    // kStillPace while a still screen waits (one step per wake).
    static constexpr int kStillPace = 1;
    int pacedLimit = 0;
    bool IsIdle() const { return stillFrames >= kStillFramesBeforeIdle; }
    // Set by ThrottleUpdate after a still screen's wait, cleared by the step.
    bool wokeFromStill = false;
    // The shortest wait something timed reported in the last step (seconds;
    // negative: none), and the time the loop has spent since that step.
    float nextWake = -1.0f;
    float sinceStep = 0.0f;
    // Set by ThrottleUpdate when input ended the wait of a still screen: the
    // step it allows takes the events in before its update, so the game
    // answers them in that step. Cleared by the step.
    bool eventsArrived = false;

private:
    bool WaitWhileStill();
};
