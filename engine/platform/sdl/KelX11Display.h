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

}  // namespace KEL
