#include "engine/platform/sdl/KelX11Placement.h"

// Built only where Xlib is found.
#ifdef KEL_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace KEL {

bool X11HasWindowManager(void* display) {
    auto* x = static_cast<Display*>(display);
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                         &count, &after, &data) == Success;
    const bool named = read && data != nullptr && type == XA_WINDOW && format == 32 && count == 1;
    if (data != nullptr) XFree(data);
    return named;
}

bool X11FrameOf(void* display, unsigned long window, KS_X11_FRAME* frame) {
    *frame = KS_X11_FRAME{};
    auto* x = static_cast<Display*>(display);
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
        Success) {
        return false;
    }
    const bool known = data != nullptr && type == XA_CARDINAL && format == 32 && count == 4;
    if (known) {
        // Format 32 comes as longs, whatever their width.
        const auto* sides = reinterpret_cast<const long*>(data);
        frame->left = static_cast<int>(sides[0]);
        frame->right = static_cast<int>(sides[1]);
        frame->top = static_cast<int>(sides[2]);
        frame->bottom = static_cast<int>(sides[3]);
    }
    if (data != nullptr) XFree(data);
    return known;
}

bool IsX11FrameChange(void* display, unsigned long window, const void* event) {
    const auto* e = static_cast<const XEvent*>(event);
    return e->type == PropertyNotify && e->xproperty.window == window &&
           e->xproperty.atom == XInternAtom(static_cast<Display*>(display), "_NET_FRAME_EXTENTS", False);
}

bool X11WindowOrigin(void* display, unsigned long window, int* x, int* y) {
    auto* d = static_cast<Display*>(display);
    Window child = 0;
    return XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, x, y, &child) == True;
}

void X11PlaceFrame(void* display, unsigned long window, int frameX, int frameY, int width, int height) {
    auto* d = static_cast<Display*>(display);
    XMoveResizeWindow(d, window, frameX, frameY, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(d);
}

bool X11PointerIn(void* display, unsigned long window, int* x, int* y) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    return XQueryPointer(static_cast<Display*>(display), window, &root, &child, &rootX, &rootY, x, y, &buttons) ==
           True;
}

}  // namespace KEL

#endif  // KEL_HAVE_X11
