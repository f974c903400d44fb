#include "engine/platform/sdl/KelX11Display.h"

// Built only where Xlib is found.
#ifdef KEL_HAVE_X11

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace KEL {

namespace {

int OnDisplayLost(Display*) {
    std::fputs("Kelvane: the connection to the display was lost.\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void EndProcessWhenTheDisplayIsLost() { XSetIOErrorHandler(&OnDisplayLost); }

}  // namespace KEL

#endif  // KEL_HAVE_X11
