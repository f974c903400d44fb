#pragma once
// What the engine asks of the X server itself, beside SDL.

namespace KEL {

// Called before SDL opens its connection to the X server. From now on a
// lost connection to the X server (the server ended or the session closed
// without a signal) ends the process at once with status 1 and one line on
// stderr, at every moment from here on, however the loss shows itself:
// Xlib's I/O error, or a fault or a broken pipe inside a library that went
// on using the dead connection (the GL driver, which reads the server's
// answers without Xlib, crashes on the empty ones). A fault with the server
// still there is left to the handler installed before, as if this one did
// not exist. The line reaches the real stderr even while a KCStderrHold
// holds it. Xlib's own handler calls exit(), which runs the static
// destructors and the libraries' finalisers while the sound thread and the
// audio library's mixer still run, and the process then aborts.
// The engine's X error handler (SurviveWindowDestruction) goes in first
// too, so the handler SDL puts back when its video ends (the one it found)
// is the engine's. Nothing is done when SDL is told to use another driver;
// with no X server to answer, only Xlib's handlers are set.
void EndProcessWhenTheDisplayIsLost();
// SDL runs on another driver than X11: the watch set up above ends.
void ForgetX11Display();
// Ends the process as above when the X server is gone; answers at once
// otherwise. Called before and after each step of the start that talks to
// the server, so that no library starts on a dead connection.
void CheckX11Display();

// From now on, an X error about window `window` (a request that reached it
// after another client destroyed it, or SDL's own destruction of it at the
// end) does not end the process: the window is taken as gone
// (X11WindowGone) and the request as done. Errors about anything else go to
// the handler that was in force before the engine's (Xlib's, which ends the
// process).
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
