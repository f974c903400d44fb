#pragma once
// The window backend on SDL2: one OpenGL-capable window (a 3.3 core context
// is requested before it is made, so the render device attaches to it
// without SDL recreating it), SDL's event queue turned into platform events,
// message boxes, cursor visibility and confinement.
// The windowed window is resizable (window managers maximise it, tile it and
// put it in full screen) and opens at the size asked for where the desktop's
// usable area holds it with its frame, smaller and of the same shape where it
// does not. After every change of the window's size or place, and once it is
// shown, the pointer's position is reported again (from the X server on
// X11), so the game's cursor and hover follow the pointer without motion.
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/platform/KIWindowBackend.h"

namespace KEL {

class KCSdlWindow final : public KIWindowBackend {
public:
    // Starts SDL's video subsystem (see VideoReady). From then on a lost X
    // display ends the process with status 1 and one line, and SIGHUP asks
    // the game to end as SIGTERM does (a quit event), unless it was ignored
    // when the process started.
    KCSdlWindow();
    ~KCSdlWindow() override;
    KCSdlWindow(const KCSdlWindow&) = delete;
    KCSdlWindow& operator=(const KCSdlWindow&) = delete;

    // False when SDL found no display to open windows on; InitError says why.
    bool VideoReady() const { return videoReady_; }
    const std::string& InitError() const { return initError_; }

    void GetDesktopSize(int* width, int* height) override;
    bool Create(const std::string& utf8Title, int width, int height, bool fullscreen, bool shown) override;
    bool HasWindow() const override { return window_ != nullptr; }
    void Show() override;
    void SetMode(int width, int height, bool fullscreen) override;
    void GetDrawableSize(int* width, int* height) override;
    void SetTitle(const std::string& utf8Title) override;
    // On X11 every size at once; elsewhere SDL's one picture, the largest.
    void SetIcons(const std::vector<KS_WINDOW_ICON>& icons) override;
    bool PollEvent(KS_PLATFORM_EVENT* event) override;
    // SDL's wait sleeps on the display connection (X11, Wayland) until it
    // has something to read.
    bool WaitEvent(std::uint32_t ms) override;
    bool IsShiftHeld() override;
    bool IsCapsLockOn() override;
    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    void SetCursorVisible(bool visible) override;
    void SetCursorClip(bool clipToWindow) override;
    // The SDL_Window*.
    void* NativeHandle() override { return window_; }

private:
    // Turns one SDL event into a platform event; false for events the engine
    // does not take.
    bool Translate(const SDL_Event& e, KS_PLATFORM_EVENT* out);
    // Corrects a pointer position SDL clamped to a stale window size.
    void TruePointer(int* x, int* y);
    // After a change of the window's size or place: the pointer where it
    // really is, as a move (the letterbox may have changed under a pointer
    // at rest). False when there is nothing to report.
    bool CheckPointer(KS_PLATFORM_EVENT* out);
    // The windowed size for a logical width x height: fitted to the desktop's
    // usable area less the window's frame as far as it is known.
    void WindowedSize(int width, int height, int* fittedWidth, int* fittedHeight);
    // Once the window manager framed the windowed window the game sized: a
    // frame larger than the usable area, or lying partly off it, makes the
    // window smaller (same shape) and centred in the area.
    void KeepFrameOnDesktop();
    // Records the pointer's new position and makes `out` the move there.
    void MovePointer(int x, int y, KS_PLATFORM_EVENT* out);
    // Makes `out` the press or release of engine button `button` at window
    // position (x, y): the move there first when the pointer is elsewhere,
    // the button behind it.
    void ReportButton(KS_PLATFORM_EVENT::Kind kind, unsigned button, int x, int y, KS_PLATFORM_EVENT* out);
    // After the queue is drained: a size the window really has that was not
    // reported yet (RESIZED), or a full-screen switch that did not happen in
    // time (MODE_REFUSED). False when there is nothing to report.
    bool CheckSize(KS_PLATFORM_EVENT* out);
    // On X11: keeps an X error about the window from ending the process once
    // another client destroyed it, and has SDL pass on the X events it does
    // not handle (the destruction is one).
    void WatchX11Window();
    // On X11: ends the process with status 1 and one line when the X server
    // has gone away, before a step that would run a library on its dead
    // connection.
    void CheckDisplay();
    // Notes the window manager's full-screen state after it changed; a
    // change to other than what was asked, with no request of ours in
    // flight, is reported as MODE_SWITCHED.
    void FollowManagerFullscreen(int state);
    // True once, when another client destroyed the window (it is reported as
    // a close request: the game saves and ends as when the window is closed).
    bool WindowGone();
    // The window's size as the display server has it. SDL's own idea can be
    // wrong: it takes a full-screen request as done before (or although) the
    // window manager acts on it.
    void RealSize(int* width, int* height);

    SDL_Window* window_ = nullptr;
    bool videoReady_ = false;
    bool waitsOnDisplay_ = false;    // SDL's event wait sleeps on the display connection
    std::string initError_;
    Uint16 keyMods_ = 0;             // modifiers of the last key event
    bool focused_ = false;
    bool havePointer_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool pendingButton_ = false;     // a button event waits behind its move
    KS_PLATFORM_EVENT button_;
    // SDL buttons (SDL_BUTTON masks) held when the focus went, whose release
    // SDL has not seen: it takes their next press for a repeat and drops it.
    Uint32 staleButtons_ = 0;
    int reportedWidth_ = 0;          // the drawable size last reported
    int reportedHeight_ = 0;
    bool checkSize_ = false;         // the size may have changed
    bool refusePending_ = false;     // a full-screen switch failed at once
    Uint64 fullscreenDeadline_ = 0;  // full screen requested: by then it must be there
    bool wantFullscreen_ = false;    // the mode last asked for
    int managerFullscreen_ = -1;     // the window manager's full-screen state last seen (-1 unknown)
    bool switchPending_ = false;     // the manager switched the mode by itself: to report
    int logicalWidth_ = 0;           // the windowed size last asked for
    int logicalHeight_ = 0;
    bool fitPending_ = false;        // the game sized the window: its frame must end up on the desktop
    bool pointerCheck_ = false;      // the window changed: where is the pointer now?
    bool placeCheck_ = false;        // the window's size, place or frame changed
    unsigned long x11Window_ = 0;    // the X window (0 elsewhere)
    bool destroyed_ = false;         // another client destroyed the window
    bool closeReported_ = false;     // ... and that was reported
};

// The factory to install with SetWindowBackendFactory.
std::unique_ptr<KIWindowBackend> CreateSdlWindowBackend();

// Starts SDL's video on a display a person sees and keeps it started while
// the answer lives: SDL counts its starts, so every window made meanwhile uses
// this same driver and cannot land on a windowless one (offscreen, dummy)
// that SDL falls back to when the display is briefly unreachable. Null with
// the reason when only such a driver, or none, is available.
std::unique_ptr<KCSdlWindow> HoldSdlDisplay(std::string* reason);

// True when SDL can open a window on a display a person sees; otherwise
// false with the reason.
bool SdlDisplayAvailable(std::string* reason);

}  // namespace KEL
