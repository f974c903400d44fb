#pragma once
// Where the engine's window sits on an X11 desktop and where the pointer is
// over it, asked of the X server itself: SDL's own idea of both lags behind
// what a window manager does.

namespace KEL {

// The frame a window manager puts around a window, in pixels on each side.
struct KS_X11_FRAME {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Whether a window manager runs on `display` (an Xlib Display*): the root
// window names its check window.
bool X11HasWindowManager(void* display);
// The frame around `window` as its window manager publishes it
// (_NET_FRAME_EXTENTS); false, with no frame, while it publishes none.
bool X11FrameOf(void* display, unsigned long window, KS_X11_FRAME* frame);
// Whether X event `event` (an XEvent*) reports a change of `window`'s
// published frame.
bool IsX11FrameChange(void* display, unsigned long window, const void* event);
// The screen position of `window`'s top-left pixel.
bool X11WindowOrigin(void* display, unsigned long window, int* x, int* y);
// Asks for a client area of width x height whose frame's top-left corner is
// at (frameX, frameY) on the screen (the window manager places the frame's
// corner where a window of north-west gravity asks for its own).
void X11PlaceFrame(void* display, unsigned long window, int frameX, int frameY, int width, int height);
// The pointer's position relative to `window`'s top-left pixel; false when it
// is on another screen.
bool X11PointerIn(void* display, unsigned long window, int* x, int* y);

}  // namespace KEL
