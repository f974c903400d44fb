#include "engine/platform/sdl/KelX11Display.h"

// Built only where Xlib is found.
#ifdef KEL_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace KEL {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler g_PreviousHandler = nullptr;
unsigned long g_Window = 0;
bool g_WindowGone = false;

int OnError(Display* display, XErrorEvent* error) {
    if (g_Window != 0 && error->resourceid == g_Window) {
        g_WindowGone = true;
        return 0;
    }
    return g_PreviousHandler != nullptr ? g_PreviousHandler(display, error) : 0;
}

int OnDisplayLost(Display*) {
    std::fputs("Kelvane: the connection to the display was lost.\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void EndProcessWhenTheDisplayIsLost() { XSetIOErrorHandler(&OnDisplayLost); }

void SurviveWindowDestruction(unsigned long window) {
    g_Window = window;
    g_WindowGone = false;
    ErrorHandler previous = XSetErrorHandler(&OnError);
    if (previous != &OnError) g_PreviousHandler = previous;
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
