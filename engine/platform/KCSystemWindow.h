#pragma once
// The engine's window on the desktop: creation, windowed and full-screen
// presentation with the letterbox mapping, and the message pump that turns
// platform events into input states and engine callbacks.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/KIWindowBackend.h"

class KCSystemWindow {
public:
    // Measures the desktop (KEL::g_DesktopWidth / g_DesktopHeight).
    KCSystemWindow();
    ~KCSystemWindow();
    KCSystemWindow(const KCSystemWindow&) = delete;
    KCSystemWindow& operator=(const KCSystemWindow&) = delete;

    // Creates the platform window with the title, on the desktop at once;
    // always 1 (a window that cannot be made leaves the object without one).
    int Create(const std::string& title);
    // The same, but the window stays off the desktop (unmapped: no window
    // manager, task bar or player sees it) until Show, so that it can be
    // given its title, icon and mode first.
    int CreateUnshown(const std::string& title);
    // Puts a window made by CreateUnshown on the desktop; nothing when it is
    // there already or there is no window.
    void Show();
    // Stores the four values and switches presentation.
    void SetMode(int width, int height, bool fullscreen, bool fit);
    // Recomputes scale and offsets from the display area, windowed or full
    // screen: the logical screen is scaled uniformly to fit it and centred.
    void UpdateLetterbox();
    // The window now shows width x height pixels (a window manager resized
    // it, or a mode switch took effect).
    void OnResized(int width, int height);
    // The system did not grant full screen: the window is windowed again.
    void OnFullscreenRefused();
    // What the logical screen is fitted into: the window's drawable size;
    // before the window reports one, the desktop in full screen and the
    // logical size otherwise.
    void GetDisplayArea(int* width, int* height) const;
    // Maps a window position in desktop pixels to logical pixels.
    void MapToLogical(int* x, int* y) const;
    // The other way: the desktop pixel that MapToLogical takes back to the
    // logical position (on a desktop smaller than the logical screen, the
    // nearest one there is).
    void MapToDesktop(int* x, int* y) const;
    void SetTitle(const std::string& title);
    // The window's icon in every size given (see KIWindowBackend::SetIcons).
    void SetIcons(const std::vector<KEL::KS_WINDOW_ICON>& icons);
    // Raises (show) or lowers (hide) the cursor's display counter and answers
    // the new count; the cursor is visible while the count is 0 or more.
    int ShowCursor(bool show);

    KEL::KIWindowBackend* Backend() { return backend.get(); }
    bool HasWindow() const { return backend && backend->HasWindow(); }

    std::unique_ptr<KEL::KIWindowBackend> backend;
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool fit = false;
    // Times the window's pixels were lost (exposed, resized, shown); the
    // renderer redraws in full when the count moved.
    std::uint64_t contentsLost = 0;
    // The window's drawable size as last reported; 0 x 0 before it has one.
    int drawableWidth = 0;
    int drawableHeight = 0;
    int desktopWidth = 0;
    int desktopHeight = 0;
    // The cursor confinement in force when the window was made; windowed mode
    // and a full screen of the desktop's own size put it back.
    bool savedClip = false;
    int cursorCounter = 0;

private:
    int Make(const std::string& title, bool shown);
};

namespace KEL {
extern int g_DesktopWidth;
extern int g_DesktopHeight;
// Drains the platform's event queue into input states and callbacks; always 0.
int PumpMessages();
// Sleeps until the system window has an event for PumpMessages or `ms`
// milliseconds have passed; true when an event is there. Without a window,
// a plain sleep (KEL::Sleep) answering false.
bool WaitForEvents(std::uint32_t ms);
// Events drained by PumpMessages since the start (key, button, pointer and
// window events alike).
extern std::uint64_t g_PumpedEvents;
// The system window's cursor counter (see KCSystemWindow::ShowCursor); 0
// without a window.
int ShowCursor(bool show);
}  // namespace KEL
