#include "engine/platform/sdl/KCSdlWindow.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL_syswm.h>

#include "engine/core/KelUtf8.h"
#include "engine/platform/KCStderrHold.h"
#include "engine/platform/KCMainThreadQueue.h"
#include "engine/platform/KelWindowFit.h"
#include "engine/platform/sdl/KelSdlKeys.h"
#ifdef KEL_HAVE_X11
#include <SDL_syswm.h>
#include <poll.h>

#include "engine/platform/sdl/KelX11Display.h"
#include "engine/platform/sdl/KelX11Icon.h"
#include "engine/platform/sdl/KelX11MessageBox.h"
#include "engine/platform/sdl/KelX11Placement.h"
#endif

namespace KEL {

namespace {

// How long a window manager gets to grant a full-screen request.
constexpr Uint64 kFullscreenGraceMs = 1500;

std::u32string TextOf(const char* utf8) {
    std::wstring wide = Utf8ToWide(utf8);
    return std::u32string(wide.begin(), wide.end());
}

// A hang-up (the terminal that started the game closed) asks the game to end
// as SIGTERM does: it is sent on as SIGTERM, whose handler (SDL's) queues a
// quit for the game's pump, which saves and ends with status 0.
void OnHangUp(int) { raise(SIGTERM); }

// From now on SIGHUP ends the game as SIGTERM does, unless the game was
// started to ignore it (nohup), which holds.
void TakeHangUpAsTermination() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = &OnHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
// The X display `window` is on; null where SDL does not run on X11.
Display* X11DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}
#endif

}  // namespace

KCSdlWindow::KCSdlWindow() {
    // Read by SDL's video start-up: the class the desktop groups the window under.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClassName, 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClassName, 1);
    // Closing the window is one request (the window event), not two.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The engine never moves the pointer, but SDL puts it back where it was
    // after every full-screen switch. Wayland lets no program move the
    // pointer, and SDL stands in for such a move of a hidden pointer by
    // locking the pointer to the window (only relative motion from then on):
    // with the game's own cursor drawn, the pointer would stick after the
    // switch. Without the stand-in the move simply does not happen.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
#ifdef KEL_HAVE_X11
    // Before SDL connects: the display may go away while SDL's video starts.
    EndProcessWhenTheDisplayIsLost();
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoReady_ = true;
        // SDL's video start put in its SIGTERM handler.
        TakeHangUpAsTermination();
        // The drivers that draw into memory have no connection to sleep on:
        // SDL's wait would poll every millisecond there.
        const char* driver = SDL_GetCurrentVideoDriver();
        waitsOnDisplay_ = driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
#ifdef KEL_HAVE_X11
        if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
            CheckX11Display();
        } else {
            ForgetX11Display();
        }
#endif
    } else {
        initError_ = SDL_GetError();
#ifdef KEL_HAVE_X11
        ForgetX11Display();
#endif
    }
}

KCSdlWindow::~KCSdlWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void KCSdlWindow::GetDesktopSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (!videoReady_) return;
    int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    }
}

bool KCSdlWindow::Create(const std::string& utf8Title, int width, int height, bool fullscreen, bool shown) {
    if (!videoReady_) {
        std::fprintf(stderr, "Kelvane: no window can be opened: %s\n", initError_.c_str());
        return false;
    }
    if (window_ != nullptr) {
        SetTitle(utf8Title);
        SetMode(width, height, fullscreen);
        if (shown) Show();
        return true;
    }
    // The render device creates its context on this window: ask for the
    // context it needs before the window exists, or SDL recreates the window
    // when the context arrives.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil buffer: the game's scenes are flat, and one of the
    // window's size costs 4 bytes a pixel (3 MiB at 1024 x 768), every byte
    // touched on a software rasteriser. The device draws a scene that tests
    // depth into a framebuffer object of its own instead.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Resizable: a window manager's maximise, tiling and full screen give the
    // window any size, and the picture is letterboxed into it.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    logicalWidth_ = width;
    logicalHeight_ = height;
    int windowedWidth = width, windowedHeight = height;
    if (!fullscreen) WindowedSize(width, height, &windowedWidth, &windowedHeight);
    // An unshown window is made unmapped: no window manager or task bar
    // knows of it until Show maps it.
    if (!shown) flags |= SDL_WINDOW_HIDDEN;
    // The GL driver starts inside the window's creation, and crashes on a
    // dead connection: the display is checked before and after.
    CheckDisplay();
    window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth,
                               windowedHeight, flags);
    CheckDisplay();
    if (window_ == nullptr) {
        std::fprintf(stderr, "Kelvane: the window could not be created: %s\n", SDL_GetError());
        return false;
    }
    focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    wantFullscreen_ = fullscreen;
    WatchX11Window();
    SDL_StartTextInput();
    RealSize(&reportedWidth_, &reportedHeight_);
    if (fullscreen) fullscreenDeadline_ = SDL_GetTicks64() + kFullscreenGraceMs;
    fitPending_ = !fullscreen;
    placeCheck_ = true;
    pointerCheck_ = true;
    return true;
}

void KCSdlWindow::Show() {
    if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0) return;
    SDL_ShowWindow(window_);
    CheckDisplay();
    // The frame it got, and the pointer it may have appeared under.
    placeCheck_ = true;
    pointerCheck_ = true;
    // A full screen asked for while unmapped can only come now: its time to
    // arrive counts from here.
    if (fullscreenDeadline_ != 0) fullscreenDeadline_ = SDL_GetTicks64() + kFullscreenGraceMs;
}

void KCSdlWindow::CheckDisplay() {
#ifdef KEL_HAVE_X11
    CheckX11Display();
#endif
}

void KCSdlWindow::WatchX11Window() {
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    x11Window_ = static_cast<unsigned long>(info.info.x11.window);
    SurviveWindowDestruction(x11Window_);
    // SDL hands on the X events it does not handle itself: the window's
    // destruction, a size the window manager gives a window SDL thinks
    // full screen (taken out of full screen by the manager, say), which SDL
    // does not report, and the manager's own full-screen switches.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    managerFullscreen_ = X11FullscreenState(info.info.x11.display, x11Window_);
#endif
}

void KCSdlWindow::FollowManagerFullscreen(int state) {
    if (state < 0 || state == managerFullscreen_) return;
    managerFullscreen_ = state;
    // A request of ours still in flight settles by itself (granted, or
    // refused when its time runs out).
    if (fullscreenDeadline_ != 0 || refusePending_) return;
    if ((state == 1) != wantFullscreen_) switchPending_ = true;
}

void KCSdlWindow::SetMode(int width, int height, bool fullscreen) {
    if (window_ == nullptr) return;
    checkSize_ = true;
    pointerCheck_ = true;
    wantFullscreen_ = fullscreen;
    switchPending_ = false;
    // SDL keeps its own idea of the mode, which a window manager's switch
    // does not change; until it agrees with the window again, SDL takes a
    // request for the mode it believes in as done and does nothing.
    if (((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) == fullscreen && managerFullscreen_ >= 0 &&
        (managerFullscreen_ == 1) != fullscreen) {
        SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (fullscreen) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            refusePending_ = true;
        } else {
            fullscreenDeadline_ = SDL_GetTicks64() + kFullscreenGraceMs;
        }
        return;
    }
    fullscreenDeadline_ = 0;
    logicalWidth_ = width;
    logicalHeight_ = height;
    SDL_SetWindowFullscreen(window_, 0);
    // A window the manager keeps maximised keeps the size it gave.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
        int w = width, h = height;
        WindowedSize(width, height, &w, &h);
        SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fitPending_ = true;
    placeCheck_ = true;
}

void KCSdlWindow::WindowedSize(int width, int height, int* fittedWidth, int* fittedHeight) {
    *fittedWidth = width;
    *fittedHeight = height;
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0) return;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (window_ != nullptr) {
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
        if (Display* x = X11DisplayOf(window_)) {
            KS_X11_FRAME frame;
            X11FrameOf(x, x11Window_, &frame);
            left = frame.left;
            right = frame.right;
            top = frame.top;
            bottom = frame.bottom;
        } else
#endif
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
            left = right = top = bottom = 0;
        }
    }
    FitWindowSize(width, height, area.w - left - right, area.h - top - bottom, fittedWidth, fittedHeight);
}

void KCSdlWindow::KeepFrameOnDesktop() {
    if (!placeCheck_) return;
    placeCheck_ = false;
    if (!fitPending_ || window_ == nullptr || wantFullscreen_ || managerFullscreen_ == 1) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & SDL_WINDOW_SHOWN) == 0 ||
        (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* x = X11DisplayOf(window_);
    if (x == nullptr) return;
    KS_X11_FRAME frame;
    const bool managed = X11HasWindowManager(x);
    // A window manager publishes the frame once it has made it; the news
    // comes as an event.
    if (!X11FrameOf(x, x11Window_, &frame) && managed) return;
    // A frame of no size is what a manager gives a window it shows full
    // screen or without decoration: a real one may still come.
    if (!managed || frame.left + frame.right + frame.top + frame.bottom > 0) fitPending_ = false;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0 || area.w <= 0 || area.h <= 0) return;
    int w = 0, h = 0, left = 0, top = 0;
    RealSize(&w, &h);
    if (w <= 0 || h <= 0 || !X11WindowOrigin(x, x11Window_, &left, &top)) return;
    left -= frame.left;
    top -= frame.top;
    const int outerWidth = w + frame.left + frame.right;
    const int outerHeight = h + frame.top + frame.bottom;
    if (left >= area.x && top >= area.y && left + outerWidth <= area.x + area.w &&
        top + outerHeight <= area.y + area.h) {
        return;
    }
    int fitted = 0, fittedHeight = 0;
    FitWindowSize(logicalWidth_, logicalHeight_, area.w - frame.left - frame.right,
                  area.h - frame.top - frame.bottom, &fitted, &fittedHeight);
    const int fittedOuterWidth = fitted + frame.left + frame.right;
    const int fittedOuterHeight = fittedHeight + frame.top + frame.bottom;
    X11PlaceFrame(x, x11Window_, area.x + std::max(0, (area.w - fittedOuterWidth) / 2),
                  area.y + std::max(0, (area.h - fittedOuterHeight) / 2), fitted, fittedHeight);
    // Once: a manager that keeps the window where it is is not asked again.
    fitPending_ = false;
#endif
}

void KCSdlWindow::GetDrawableSize(int* width, int* height) {
    *width = window_ != nullptr ? reportedWidth_ : 0;
    *height = window_ != nullptr ? reportedHeight_ : 0;
}

void KCSdlWindow::RealSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (window_ == nullptr) return;
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
            *width = attributes.width;
            *height = attributes.height;
            return;
        }
    }
#endif
    SDL_GL_GetDrawableSize(window_, width, height);
}

bool KCSdlWindow::WindowGone() {
    if (closeReported_ || window_ == nullptr) return false;
#ifdef KEL_HAVE_X11
    if (X11WindowGone()) destroyed_ = true;
#endif
    if (!destroyed_) return false;
    closeReported_ = true;
    return true;
}

bool KCSdlWindow::CheckSize(KS_PLATFORM_EVENT* out) {
    if (window_ == nullptr) return false;
    *out = KS_PLATFORM_EVENT{};
    if (refusePending_) {
        refusePending_ = false;
        fullscreenDeadline_ = 0;
        out->kind = KS_PLATFORM_EVENT::MODE_REFUSED;
        return true;
    }
    if (switchPending_) {
        switchPending_ = false;
        out->kind = KS_PLATFORM_EVENT::MODE_SWITCHED;
        out->x = wantFullscreen_ ? 0 : 1;
        wantFullscreen_ = !wantFullscreen_;
        return true;
    }
    if (!checkSize_ && fullscreenDeadline_ == 0) return false;
    checkSize_ = false;
    int w = 0, h = 0;
    RealSize(&w, &h);
    if (fullscreenDeadline_ != 0) {
        const int display = SDL_GetWindowDisplayIndex(window_);
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
        if (w == bounds.w && h == bounds.h) {
            fullscreenDeadline_ = 0;  // granted
        } else if (SDL_GetTicks64() >= fullscreenDeadline_) {
            fullscreenDeadline_ = 0;
            out->kind = KS_PLATFORM_EVENT::MODE_REFUSED;
            return true;
        }
    }
    if (w <= 0 || h <= 0 || (w == reportedWidth_ && h == reportedHeight_)) return false;
    reportedWidth_ = w;
    reportedHeight_ = h;
    // The letterbox changes under a pointer at rest.
    pointerCheck_ = true;
    out->kind = KS_PLATFORM_EVENT::RESIZED;
    out->x = w;
    out->y = h;
    return true;
}

void KCSdlWindow::SetTitle(const std::string& utf8Title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, utf8Title.c_str());
}

void KCSdlWindow::SetIcons(const std::vector<KS_WINDOW_ICON>& icons) {
    if (window_ == nullptr || icons.empty()) return;
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        SetX11WindowIcons(info.info.x11.display, info.info.x11.window, icons)) {
        return;
    }
#endif
    const KS_WINDOW_ICON* largest = &icons.front();
    for (const KS_WINDOW_ICON& icon : icons) {
        if (icon.size > largest->size) largest = &icon;
    }
    if (largest->size <= 0 || largest->rgba.size() != static_cast<std::size_t>(largest->size) * largest->size * 4) return;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(largest->rgba.data()),
                                                              largest->size, largest->size, 32, largest->size * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) return;
    SDL_SetWindowIcon(window_, picture);
    SDL_FreeSurface(picture);
}

bool KCSdlWindow::PollEvent(KS_PLATFORM_EVENT* event) {
    if (pendingButton_) {
        pendingButton_ = false;
        *event = button_;
        return true;
    }
    if (!videoReady_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (Translate(e, event)) return true;
    }
    if (WindowGone()) {
        *event = KS_PLATFORM_EVENT{};
        event->kind = KS_PLATFORM_EVENT::CLOSE;
        return true;
    }
    if (CheckSize(event)) return true;
    KeepFrameOnDesktop();
    return CheckPointer(event);
}

bool KCSdlWindow::WaitEvent(std::uint32_t ms) {
    // What PollEvent still has to report is pending already.
    if (pendingButton_ || refusePending_ || switchPending_ || checkSize_ || pointerCheck_ || placeCheck_ ||
        (!closeReported_ && destroyed_)) {
        return true;
    }
#ifdef KEL_HAVE_X11
    if (!closeReported_ && X11WindowGone()) return true;
#endif
    if (!waitsOnDisplay_ || window_ == nullptr) {
        // Nothing to sleep on (SDL waits on a window's connection only).
        SDL_Delay(ms);
        return false;
    }
    const int timeout = static_cast<int>(std::min<std::uint32_t>(ms, 0x7fffffff));
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    // On X11 the wait is one poll() on the display connection; SDL's own wait
    // reads the connection a dozen times around its poll.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
        XFlush(display);
        // Events Xlib read already (with a reply, say) are not on the connection.
        if (XEventsQueued(display, QueuedAlready) > 0) return true;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        return poll(&connection, 1, timeout) > 0;
    }
#endif
    // Without an event to fill, SDL leaves the event it found in its queue.
    return SDL_WaitEventTimeout(nullptr, timeout) == 1;
}

bool KCSdlWindow::Translate(const SDL_Event& e, KS_PLATFORM_EVENT* out) {
    *out = KS_PLATFORM_EVENT{};
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            keyMods_ = e.key.keysym.mod;
            unsigned key = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            std::u32string text;
            if (e.type == SDL_KEYDOWN) {
                // The characters a press types arrive as the text event right
                // behind it; they travel with the press.
                SDL_Event next;
                if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                    next.type == SDL_TEXTINPUT &&
                    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
                    text = TextOf(next.text.text);
                }
            }
            // A key the engine has no code for still types what it typed (a
            // spare keycode an input tool mapped, a compose sequence's end):
            // a press with no code. Without text it is nothing to the engine.
            if (key == 0 && text.empty()) return false;
            out->kind = e.type == SDL_KEYDOWN ? KS_PLATFORM_EVENT::KEY_DOWN : KS_PLATFORM_EVENT::KEY_UP;
            out->key = key;
            out->text = std::move(text);
            return true;
        }
        case SDL_TEXTINPUT:
            // Text with no key event right before it (an input method's
            // commit): typed all the same, as a press with no code.
            out->kind = KS_PLATFORM_EVENT::KEY_DOWN;
            out->text = TextOf(e.text.text);
            return !out->text.empty();
        case SDL_MOUSEMOTION: {
            int x = e.motion.x, y = e.motion.y;
            TruePointer(&x, &y);
            MovePointer(x, y, out);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL saw this button go down or up: its idea of it is right again.
            staleButtons_ &= ~SDL_BUTTON(e.button.button);
            unsigned button = VirtualButtonFromSdl(e.button.button);
            if (button == 0) return false;
            ReportButton(e.type == SDL_MOUSEBUTTONDOWN ? KS_PLATFORM_EVENT::BUTTON_DOWN : KS_PLATFORM_EVENT::BUTTON_UP,
                         button, e.button.x, e.button.y, out);
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    if (gained == focused_) return false;  // once per change
                    focused_ = gained;
                    // A button held now may go up over the window that took
                    // the focus, where SDL never hears of it.
                    if (!gained) {
                        staleButtons_ = SDL_GetMouseState(nullptr, nullptr) &
                                        (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK);
                    }
                    out->kind = gained ? KS_PLATFORM_EVENT::FOCUS_GAINED : KS_PLATFORM_EVENT::FOCUS_LOST;
                    return true;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    out->kind = KS_PLATFORM_EVENT::CLOSE;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    checkSize_ = true;  // reported once the queue is drained
                    out->kind = KS_PLATFORM_EVENT::CONTENTS_LOST;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    out->kind = KS_PLATFORM_EVENT::CONTENTS_LOST;
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    pointerCheck_ = true;  // the window moved under the pointer
                    placeCheck_ = true;
                    return false;
                default:
                    return false;
            }
        case SDL_QUIT:  // a signal or the session asking the program to end
            out->kind = KS_PLATFORM_EVENT::CLOSE;
            return true;
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWMEVENT: {
            // Raw X events: a size the window manager gave that SDL does not
            // report, full screen switched by the window manager, which SDL
            // does not report either, and the window destroyed by another
            // program.
            const SDL_SysWMmsg* msg = e.syswm.msg;
            if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return false;
            const XEvent& x = msg->msg.x11.event;
            if (x.type == ConfigureNotify) {
                // Moved or resized under a pointer at rest.
                pointerCheck_ = true;
                placeCheck_ = true;
                if (x.xconfigure.width != reportedWidth_ || x.xconfigure.height != reportedHeight_) {
                    checkSize_ = true;  // reported once the queue is drained
                }
            } else if (x11Window_ != 0 && IsX11FrameChange(x.xany.display, x11Window_, &x)) {
                placeCheck_ = true;
            } else if (x.type == DestroyNotify && x11Window_ != 0 && x.xdestroywindow.window == x11Window_) {
                destroyed_ = true;  // reported below, once the queue is drained
            } else if (x11Window_ != 0 && IsX11WindowStateChange(x.xany.display, x11Window_, &x)) {
                // Reported once the queue is drained.
                FollowManagerFullscreen(X11FullscreenState(x.xany.display, x11Window_));
            } else if (x.type == ButtonPress && x11Window_ != 0 && x.xbutton.window == x11Window_ &&
                       x.xbutton.button >= Button1 && x.xbutton.button <= Button3 &&
                       (staleButtons_ & SDL_BUTTON(x.xbutton.button)) != 0) {
                // A press of a button whose release went to another window:
                // SDL still holds it down and drops the press, so it is
                // reported from here (X and SDL number the three alike).
                staleButtons_ &= ~SDL_BUTTON(x.xbutton.button);
                const unsigned button = VirtualButtonFromSdl(static_cast<Uint8>(x.xbutton.button));
                ReportButton(KS_PLATFORM_EVENT::BUTTON_DOWN, button, x.xbutton.x, x.xbutton.y, out);
                return true;
            }
            return false;
        }
#endif
        default:
            return false;
    }
}

void KCSdlWindow::TruePointer(int* x, int* y) {
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    // SDL clamps the pointer to the size it believes the window has, and
    // keeps the size it last asked for when a window manager keeps another
    // (a tiling one does, out of its full screen). Then, and only then, the
    // X server says where the pointer is.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (x11Window_ == 0 || reportedWidth_ <= 0 || (w == reportedWidth_ && h == reportedHeight_)) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(info.info.x11.display, x11Window_, &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons) == True) {
        *x = windowX;
        *y = windowY;
    }
#else
    (void)x;
    (void)y;
#endif
}

bool KCSdlWindow::CheckPointer(KS_PLATFORM_EVENT* out) {
    if (!pointerCheck_ || window_ == nullptr) return false;
    pointerCheck_ = false;
    int x = pointerX_, y = pointerY_;
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (Display* display = X11DisplayOf(window_)) {
        // A pointer outside the window is not the game's (SDL reports no
        // motion there either).
        if (!X11PointerIn(display, x11Window_, &x, &y) || x < 0 || y < 0 || x >= reportedWidth_ ||
            y >= reportedHeight_) {
            return false;
        }
        *out = KS_PLATFORM_EVENT{};
        MovePointer(x, y, out);
        return true;
    }
#endif
    // Elsewhere the pointer is where it was last reported.
    if (!havePointer_) return false;
    *out = KS_PLATFORM_EVENT{};
    MovePointer(x, y, out);
    return true;
}

void KCSdlWindow::MovePointer(int x, int y, KS_PLATFORM_EVENT* out) {
    havePointer_ = true;
    pointerX_ = x;
    pointerY_ = y;
    out->kind = KS_PLATFORM_EVENT::MOUSE_MOVE;
    out->x = x;
    out->y = y;
}

void KCSdlWindow::ReportButton(KS_PLATFORM_EVENT::Kind kind, unsigned button, int x, int y, KS_PLATFORM_EVENT* out) {
    KS_PLATFORM_EVENT press;
    press.kind = kind;
    press.key = button;
    TruePointer(&x, &y);
    if (havePointer_ && pointerX_ == x && pointerY_ == y) {
        *out = press;
        return;
    }
    // The pointer is where the button went: report the move first so the
    // press acts at its own position.
    MovePointer(x, y, out);
    button_ = press;
    pendingButton_ = true;
}

bool KCSdlWindow::IsShiftHeld() { return (keyMods_ & KMOD_SHIFT) != 0; }

bool KCSdlWindow::IsCapsLockOn() { return (keyMods_ & KMOD_CAPS) != 0; }

void KCSdlWindow::ShowMessageBox(const std::string& caption, const std::string& text) {
    // A window not yet shown is no owner: a box standing over an unmapped
    // window may be kept off the screen with it.
    SDL_Window* owner = window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0 ? window_ : nullptr;
#ifdef KEL_HAVE_X11
    // On X11 the box is drawn in this process. SDL's own X11 box forks and
    // draws in the child; with the loader and sound threads running, the
    // child can inherit a lock another thread held at the fork and wait on
    // it for ever, and this thread with it.
    unsigned long parent = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (owner != nullptr && SDL_GetWindowWMInfo(owner, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        parent = static_cast<unsigned long>(info.info.x11.window);
    }
    // A signal that asks the game to end (SDL turns it into a quit event)
    // closes the box; the quit stays queued for the game's own pump. Only
    // the main thread may pump.
    auto quitAsked = [] {
        if (!IsMainThread()) return false;
        SDL_PumpEvents();
        return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    };
    if ((parent != 0 || owner == nullptr) && ShowX11MessageBox(caption, text, parent, quitAsked)) return;
#endif
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), owner) == 0) return;
    std::fprintf(stderr, "Kelvane: the message box could not be shown: %s\n", SDL_GetError());
}

void KCSdlWindow::SetCursorVisible(bool visible) {
    if (videoReady_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void KCSdlWindow::SetCursorClip(bool clipToWindow) {
    if (window_ != nullptr) SDL_SetWindowMouseGrab(window_, clipToWindow ? SDL_TRUE : SDL_FALSE);
}

std::unique_ptr<KIWindowBackend> CreateSdlWindowBackend() { return std::make_unique<KCSdlWindow>(); }

std::unique_ptr<KCSdlWindow> HoldSdlDisplay(std::string* reason) {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    std::string why;
    std::unique_ptr<KCSdlWindow> held;
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else {
        // SDL tries every driver it has; the libraries behind those that find
        // no server say so on stderr in their own words. Without a display
        // the game says it once in its own line instead.
        KCStderrHold libraryLines;
        held = std::make_unique<KCSdlWindow>();
        if (!held->VideoReady()) {
            why = held->InitError();
        } else {
            // SDL falls back to drivers that draw into memory: nobody would
            // see the window, and nobody could close it.
            std::string driver = SDL_GetCurrentVideoDriver();
            if (driver == "offscreen" || driver == "dummy") {
                if (set("SDL_VIDEODRIVER")) {
                    why = "only SDL's " + driver + " video driver is available";
                } else {
                    // SDL fell back to its memory driver: the display named is not there.
                    const auto named = [&set](const char* name) {
                        return std::string(name) + (set(name) ? "=\"" + std::string(std::getenv(name)) + "\"" : " unset");
                    };
                    why = "no X11 or Wayland display answers (" + named("DISPLAY") + ", " + named("WAYLAND_DISPLAY") + ")";
                }
            }
        }
        if (!why.empty()) libraryLines.Drop();
    }
    if (why.empty()) return held;
    if (reason != nullptr) *reason = why;
    return nullptr;
}

bool SdlDisplayAvailable(std::string* reason) { return HoldSdlDisplay(reason) != nullptr; }

}  // namespace KEL
