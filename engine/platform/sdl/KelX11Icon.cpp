/*
 * Packs the usable icons one after another into a single array of longs and stores it on the
 * window as one property, replacing what was there.
 */
#include "engine/platform/sdl/KelX11Icon.h"

#ifdef KEL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace KEL {

bool SetX11WindowIcons(void* display, unsigned long window, const std::vector<KS_WINDOW_ICON>& icons) {
#ifdef KEL_HAVE_X11
    // Each size is its width, its height and its pixels as 0xAARRGGBB, one
    // long each (Xlib's form of a 32-bit property).
    std::vector<unsigned long> data;
    for (const KS_WINDOW_ICON& icon : icons) {
        const std::size_t pixels = static_cast<std::size_t>(icon.size) * static_cast<std::size_t>(icon.size);
        // A size of zero or less, or a byte count that does not fit the size, drops that icon
        // alone and the others still go in. A 16 x 16 icon needs 16 * 16 * 4 = 1024 bytes.
        if (icon.size <= 0 || icon.rgba.size() != pixels * 4) continue;
        data.push_back(static_cast<unsigned long>(icon.size));
        data.push_back(static_cast<unsigned long>(icon.size));
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = &icon.rgba[i * 4];
            // The bytes come in the order R, G, B, A: 0x11, 0x22, 0x33, 0xFF become 0xFF112233.
            data.push_back((static_cast<unsigned long>(p[3]) << 24) | (static_cast<unsigned long>(p[0]) << 16) |
                           (static_cast<unsigned long>(p[1]) << 8) | static_cast<unsigned long>(p[2]));
        }
    }
    if (display == nullptr || window == 0 || data.empty()) return false;
    auto* x = static_cast<Display*>(display);
    const Atom property = XInternAtom(x, "_NET_WM_ICON", False);
    XChangeProperty(x, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Xlib only buffers the request; without this it would wait for the next call that sends the
    // buffer.
    XFlush(x);
    return true;
#else
    (void)display;
    (void)window;
    (void)icons;
    return false;
#endif
}

}  // namespace KEL
