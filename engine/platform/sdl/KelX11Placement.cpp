/*
 * Answers questions about the window's place, its frame and the pointer by asking the X server,
 * and sends one request that moves and sizes the window. PropertyValues is the reader shared by
 * X11HasWindowManager and X11FrameOf, which take an empty answer as "not published".
 * IsX11FrameChange tells an event loop when X11FrameOf is worth asking again.
 */
#include "engine/platform/sdl/KelX11Placement.h"

// Built only where Xlib is found.
#ifdef KEL_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace KEL {

namespace {

// The first `count` values of 32-bit property `name` of type `type` on
// `window`; empty unless it holds that many.
std::vector<long> PropertyValues(Display* x, Window window, const char* name, Atom type, unsigned long count) {
    std::vector<long> values;
    Atom actual = None;
    int format = 0;
    unsigned long got = 0, after = 0;
    unsigned char* data = nullptr;
    // The length asked for counts 32-bit units, so a longer property still passes with its first
    // `count` values, while a shorter one, or one of another type, gives an empty result.
    if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, static_cast<long>(count), False, type, &actual,
                           &format, &got, &after, &data) == Success &&
        data != nullptr && actual == type && format == 32 && got == count) {
        // Format 32 comes as longs, whatever their width.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    // Xlib may hand out a buffer even when the test above fails, so it is freed on both paths,
    // after the values were copied.
    if (data != nullptr) XFree(data);
    return values;
}

}  // namespace

bool X11HasWindowManager(void* display) {
    auto* x = static_cast<Display*>(display);
    return !PropertyValues(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty();
}

bool X11FrameOf(void* display, unsigned long window, KS_X11_FRAME* frame) {
    *frame = KS_X11_FRAME{};
    const std::vector<long> sides =
        PropertyValues(static_cast<Display*>(display), window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (sides.empty()) return false;
    // The property lists its sides as left, right, top, bottom.
    frame->left = static_cast<int>(sides[0]);
    frame->right = static_cast<int>(sides[1]);
    frame->top = static_cast<int>(sides[2]);
    frame->bottom = static_cast<int>(sides[3]);
    return true;
}

bool IsX11FrameChange(void* display, unsigned long window, const void* event) {
    const auto* e = static_cast<const XEvent*>(event);
    // The event type is tested first because xproperty is only meaningful in a PropertyNotify; the
    // atom is looked up only for events that pass.
    return e->type == PropertyNotify && e->xproperty.window == window &&
           e->xproperty.atom == XInternAtom(static_cast<Display*>(display), "_NET_FRAME_EXTENTS", False);
}

bool X11WindowOrigin(void* display, unsigned long window, int* x, int* y) {
    auto* d = static_cast<Display*>(display);
    Window child = 0;
    // `child` is there because Xlib needs a place to write it; the answer is not used.
    return XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, x, y, &child) == True;
}

void X11PlaceFrame(void* display, unsigned long window, int frameX, int frameY, int width, int height) {
    auto* d = static_cast<Display*>(display);
    // Width and height must be above zero: X refuses a zero size with an error, and the cast turns
    // a negative one into a huge number.
    XMoveResizeWindow(d, window, frameX, frameY, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(d);
}

bool X11PointerIn(void* display, unsigned long window, int* x, int* y) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    // Of the answers Xlib insists on writing, only the position inside the window reaches the
    // caller.
    return XQueryPointer(static_cast<Display*>(display), window, &root, &child, &rootX, &rootY, x, y, &buttons) == True;
}

}  // namespace KEL

#endif  // KEL_HAVE_X11
