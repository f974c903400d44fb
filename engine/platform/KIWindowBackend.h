#pragma once
// The seam between the engine's system window and the desktop it runs on.
// The SDL2 backend drives a real window; the headless one replays scripted
// events for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KEL {

// The class name the engine's window is registered under (on X11 its
// WM_CLASS).
inline constexpr char kWindowClassName[] = "KELVANE";

struct KS_PLATFORM_EVENT {
    enum Kind {
        KEY_DOWN,      // key: virtual-key code; text: the characters the press typed
        KEY_UP,        // key: virtual-key code
        MOUSE_MOVE,    // x, y: window position in desktop pixels
        BUTTON_DOWN,   // key: 1 left, 2 right, 4 middle
        BUTTON_UP,     // key: 1 left, 2 right, 4 middle
        FOCUS_LOST,
        FOCUS_GAINED,
        CLOSE,         // the user asked to close the window
        RESIZED,       // x, y: the new drawable size in pixels
        MODE_REFUSED,  // a full-screen switch the system did not grant; the
                       // window stays windowed
        CONTENTS_LOST,  // the window's pixels are gone or stale (exposed,
                        // resized, shown): the next frame is drawn whole
        MODE_SWITCHED,  // the desktop itself took the window into (x: 1) or
                        // out of (x: 0) full screen, a window manager's key
                        // or menu, say; the engine asked for the other
    };
    Kind kind = KEY_DOWN;
    unsigned key = 0;  // a KEY_DOWN of key 0 typed its text through a key the engine has no code for
    int x = 0;
    int y = 0;
    std::u32string text;
};

// One size of the window's icon: a square picture, straight-alpha RGBA8,
// rows from the top.
struct KS_WINDOW_ICON {
    int size = 0;
    std::vector<std::uint8_t> rgba;  // size * size * 4 bytes
};

class KIWindowBackend {
public:
    virtual ~KIWindowBackend() = default;

    virtual void GetDesktopSize(int* width, int* height) = 0;
    // Creates the window with a client area of width x height (windowed:
    // smaller, of the same shape, where the desktop's usable area does not
    // hold it with its frame) or covering the desktop (full screen). False
    // when no window can be made.
    // Unless `shown`, nothing of it is on the desktop until Show.
    virtual bool Create(const std::string& utf8Title, int width, int height, bool fullscreen, bool shown) = 0;
    virtual bool HasWindow() const = 0;
    // Puts a window made unshown on the desktop with the title, icon and mode
    // it has been given meanwhile; nothing when it is shown already.
    virtual void Show() = 0;
    // Full screen, or windowed at width x height fitted as Create fits it.
    virtual void SetMode(int width, int height, bool fullscreen) = 0;
    // The size in pixels of what the window really shows (0 x 0 without a
    // window). A change arrives later as a RESIZED event as well.
    virtual void GetDrawableSize(int* width, int* height) = 0;
    virtual void SetTitle(const std::string& utf8Title) = 0;
    // The pictures task bars and window switchers show for the window, every
    // size given (they pick the one that fits). Nothing without a window.
    virtual void SetIcons(const std::vector<KS_WINDOW_ICON>& icons) = 0;
    // Next pending event; false when the queue is empty.
    virtual bool PollEvent(KS_PLATFORM_EVENT* event) = 0;
    // Blocks until an event is pending (it stays queued for PollEvent) or
    // `ms` milliseconds have passed, whichever comes first; true when an
    // event is pending. The thread sleeps meanwhile; it does not poll.
    virtual bool WaitEvent(std::uint32_t ms) = 0;
    virtual bool IsShiftHeld() = 0;
    virtual bool IsCapsLockOn() = 0;
    // A modal message box with an OK button (the text also goes to stderr).
    virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual void SetCursorClip(bool clipToWindow) = 0;
    // The native handle the render device attaches to (null when headless).
    virtual void* NativeHandle() = 0;
};

using KS_WINDOW_BACKEND_FACTORY = std::unique_ptr<KIWindowBackend> (*)();

// The factory KCSystemWindow uses; the headless backend unless one is set.
void SetWindowBackendFactory(KS_WINDOW_BACKEND_FACTORY factory);
std::unique_ptr<KIWindowBackend> CreateWindowBackend();

// A message box through the system window when there is one; the caption and
// text also on stderr unless `echo` is false (the caller says it there itself).
void ShowMessageBox(const std::string& caption, const std::string& text, bool echo = true);

}  // namespace KEL
