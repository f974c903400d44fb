#include "engine/platform/sdl/KelX11Display.h"

// Built only where Xlib is found.
#ifdef KEL_HAVE_X11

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

}  // namespace KEL

#endif  // KEL_HAVE_X11
