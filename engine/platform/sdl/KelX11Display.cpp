#include "engine/platform/sdl/KelX11Display.h"

// Built only where Xlib is found.
#ifdef KEL_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/KCStderrHold.h"

namespace KEL {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
// The handler in force before the engine's first went in (Xlib's own).
ErrorHandler g_PreviousHandler = nullptr;
bool g_HandlerIn = false;
unsigned long g_Window = 0;
bool g_WindowGone = false;

int OnError(Display* display, XErrorEvent* error) {
    if (g_Window != 0 && error->resourceid == g_Window) {
        g_WindowGone = true;
        return 0;
    }
    return g_PreviousHandler != nullptr ? g_PreviousHandler(display, error) : 0;
}

// Puts the engine's error handler in force. Whatever stood before its first
// installation gets the errors it does not take; a handler SDL put in
// between (which hands on to the engine's, the one it found) is not kept,
// or an error would go round between the two.
void InstallErrorHandler() {
    const ErrorHandler previous = XSetErrorHandler(&OnError);
    if (!g_HandlerIn && previous != &OnError) g_PreviousHandler = previous;
    g_HandlerIn = true;
}

// A connection of the engine's own to the X server, which asks nothing of
// it: when the server goes away, its socket reads as ended. A signal handler
// can look at it, where SDL's connection is out of reach.
Display* g_Watch = nullptr;
std::atomic<int> g_WatchSocket{-1};
std::atomic<bool> g_Ending{false};

constexpr char kLostLine[] = "Kelvane: the connection to the display was lost.\n";

// Whether the watch connection's socket has ended (the server is gone).
// Safe in a signal handler.
bool DisplayGone() {
    const int fd = g_WatchSocket.load();
    if (fd < 0) return false;
    pollfd connection{fd, POLLIN, 0};
    if (poll(&connection, 1, 0) <= 0) return false;
    if ((connection.revents & (POLLHUP | POLLERR)) != 0) return true;
    char byte = 0;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Says the one line and ends the process with status 1, running nothing
// else. Safe in a signal handler; a second thread that gets here meanwhile
// waits for the end.
[[noreturn]] void SayLostAndEnd() {
    if (g_Ending.exchange(true)) {
        for (;;) pause();
    }
    const int fd = KCStderrHold::RealStderr();
    std::size_t done = 0;
    while (done < sizeof kLostLine - 1) {
        const ssize_t n = write(fd, kLostLine + done, sizeof kLostLine - 1 - done);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    _exit(1);
}

int OnDisplayLost(Display*) { SayLostAndEnd(); }

// The signals by which a library shows that it went on with a dead
// connection: a fault on an empty answer, an abort on a failed check, a
// write to the closed socket.
constexpr int kLossSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGPIPE};
constexpr int kLossSignalCount = sizeof kLossSignals / sizeof kLossSignals[0];
struct sigaction g_PreviousActions[kLossSignalCount];
bool g_SignalsIn = false;

void OnLossSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (DisplayGone()) SayLostAndEnd();
    // The server is there: the signal is the handler's before, as if this
    // one had never run. A fault comes again when this handler returns; a
    // signal sent (abort, a broken pipe, kill) is sent again.
    for (int i = 0; i < kLossSignalCount; ++i) {
        if (kLossSignals[i] == signal) sigaction(signal, &g_PreviousActions[i], nullptr);
    }
    if (info == nullptr || info->si_code <= 0) raise(signal);
    errno = savedErrno;
}

void InstallLossSignals() {
    if (g_SignalsIn) return;
    struct sigaction action {};
    action.sa_sigaction = &OnLossSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kLossSignalCount; ++i) sigaction(kLossSignals[i], &action, &g_PreviousActions[i]);
    g_SignalsIn = true;
}

void RemoveLossSignals() {
    if (!g_SignalsIn) return;
    for (int i = 0; i < kLossSignalCount; ++i) sigaction(kLossSignals[i], &g_PreviousActions[i], nullptr);
    g_SignalsIn = false;
}

}  // namespace

void EndProcessWhenTheDisplayIsLost() {
    // SDL is told to use another driver: nothing of X11 here.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && driver[0] != '\0' && std::strstr(driver, "x11") == nullptr) return;
    XSetIOErrorHandler(&OnDisplayLost);
    InstallErrorHandler();
    if (g_Watch == nullptr) {
        g_Watch = XOpenDisplay(nullptr);
        if (g_Watch == nullptr) return;
        g_WatchSocket.store(ConnectionNumber(g_Watch));
    }
    InstallLossSignals();
}

void ForgetX11Display() {
    RemoveLossSignals();
    if (g_Watch == nullptr) return;
    g_WatchSocket.store(-1);
    XCloseDisplay(g_Watch);
    g_Watch = nullptr;
}

void CheckX11Display() {
    if (g_Watch == nullptr) return;
    if (DisplayGone()) SayLostAndEnd();
    // Whatever the server sends to every client (a keyboard mapping change)
    // is read and dropped; reading an end goes to the handler above.
    while (XPending(g_Watch) > 0) {
        XEvent event;
        XNextEvent(g_Watch, &event);
    }
}

void SurviveWindowDestruction(unsigned long window) {
    g_Window = window;
    g_WindowGone = false;
    InstallErrorHandler();
}

bool X11WindowGone() { return g_WindowGone; }

int X11FullscreenState(void* display, unsigned long window) {
    auto* x = static_cast<Display*>(display);
    const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) !=
        Success) {
        return -1;
    }
    int result = 0;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            if (atoms[i] == fullscreen) result = 1;
        }
    }
    if (data != nullptr) XFree(data);
    return result;
}

bool IsX11WindowStateChange(void* display, unsigned long window, const void* event) {
    const auto* e = static_cast<const XEvent*>(event);
    return e->type == PropertyNotify && e->xproperty.window == window &&
           e->xproperty.atom == XInternAtom(static_cast<Display*>(display), "_NET_WM_STATE", False);
}

}  // namespace KEL

#endif  // KEL_HAVE_X11
