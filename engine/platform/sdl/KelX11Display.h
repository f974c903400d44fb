#pragma once
// What the engine asks of the X server itself, beside SDL.

namespace KEL {

// From now on, a lost connection to the X server (the server ended or the
// session closed without a signal) ends the process at once with status 1
// and one line on stderr. Xlib's own handler calls exit(), which runs the
// static destructors and the libraries' finalisers while the sound thread
// and the audio library's mixer still run, and the process then aborts.
void EndProcessWhenTheDisplayIsLost();

// From now on, an X error about window `window` (a request that reached it
// after another client destroyed it) does not end the process: the window is
// taken as gone (X11WindowGone) and the request as done. Errors about
// anything else go to the handler installed before (SDL's, then Xlib's,
// which ends the process).
void SurviveWindowDestruction(unsigned long window);
// True once an error about that window came in.
bool X11WindowGone();

// Whether the window manager shows X window `window` on `display` (an Xlib
// Display*) in full screen, as its _NET_WM_STATE says: 1 yes, 0 no, -1 when
// the property cannot be read.
int X11FullscreenState(void* display, unsigned long window);
// Whether X event `event` (an XEvent*) reports a change of `window`'s
// _NET_WM_STATE.
bool IsX11WindowStateChange(void* display, unsigned long window, const void* event);

}  // namespace KEL
