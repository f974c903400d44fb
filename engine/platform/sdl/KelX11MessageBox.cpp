/*
 * Opens a connection of its own to the X server, takes the first font that loads, sizes a window
 * from the measured text and runs a private event loop until the box is dismissed. The font is
 * chosen before anything else because it decides the form of the text: LineOf converts, WidthOf
 * measures and DrawLine draws, and the three must be given the same unicode flag. Drawing happens
 * only in answer to Expose events. The layout is computed once, so the window asks for a fixed
 * size.
 */
#include "engine/platform/sdl/KelX11MessageBox.h"

// Built only where Xlib is found (the box is then SDL's alone).
#ifdef KEL_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <vector>

#include "engine/core/KelUtf8.h"

namespace KEL {

namespace {

constexpr int kPadding = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMinWidth = 240;

// Fonts in the order they are tried: Unicode fonts first (the text may be
// Cyrillic), then "fixed", which every X server has (Latin-1 only).
struct FontChoice {
    const char* pattern;
    // Tells LineOf which half of a Line to fill for this font.
    bool unicode;
};
constexpr FontChoice kFonts[] = {
    {"-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1", true},
    {"-*-fixed-medium-r-*--*-*-*-*-*-*-iso10646-1", true},
    {"-*-*-*-*-*--*-*-*-*-*-*-iso10646-1", true},
    {"fixed", false},
};

// One line of text as the font's characters: 16-bit Unicode (characters
// beyond it become '?') or Latin-1 bytes for "fixed".
struct Line {
    // Only one of the two is filled, depending on the flag given to LineOf; the other stays empty,
    // so reading the wrong one measures or draws nothing.
    std::vector<XChar2b> wide;
    std::string narrow;
};

Line LineOf(const std::wstring& text, bool unicode) {
    Line line;
    for (wchar_t c : text) {
        const unsigned code = static_cast<unsigned>(c);
        if (unicode) {
            const unsigned shown = code > 0xFFFF ? '?' : code;
            // XChar2b takes the high byte first: U+0416 becomes 0x04, 0x16.
            line.wide.push_back(XChar2b{static_cast<unsigned char>(shown >> 8), static_cast<unsigned char>(shown & 0xFF)});
        } else {
            // Codes up to 0xFF are Latin-1 as they stand; U+0416 does not fit and becomes '?'.
            line.narrow.push_back(code > 0xFF ? '?' : static_cast<char>(code));
        }
    }
    return line;
}

int WidthOf(XFontStruct* font, const Line& line, bool unicode) {
    if (unicode) return XTextWidth16(font, line.wide.data(), static_cast<int>(line.wide.size()));
    return XTextWidth(font, line.narrow.data(), static_cast<int>(line.narrow.size()));
}

void DrawLine(Display* display, Window window, GC gc, int x, int y, const Line& line, bool unicode) {
    if (unicode) {
        XDrawString16(display, window, gc, x, y, line.wide.data(), static_cast<int>(line.wide.size()));
    } else {
        XDrawString(display, window, gc, x, y, line.narrow.data(), static_cast<int>(line.narrow.size()));
    }
}

// Starts with one empty line, so an empty text still gives one line and "a\n" gives two. Dropping
// '\r' makes a CR LF pair count as one break.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (wchar_t c : text) {
        if (c == L'\n') {
            lines.emplace_back();
        } else if (c != L'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

// False is returned only before a window exists, so a caller can still show the text another way.
// Once the box has been up the result is true, also when `ended` took it down.
bool ShowX11MessageBox(const std::string& utf8Caption, const std::string& utf8Text, unsigned long parent,
                       const std::function<bool()>& ended) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;

    XFontStruct* font = nullptr;
    bool unicode = false;
    for (const FontChoice& choice : kFonts) {
        font = XLoadQueryFont(display, choice.pattern);
        if (font != nullptr) {
            unicode = choice.unicode;
            break;
        }
    }
    if (font == nullptr) {
        XCloseDisplay(display);
        return false;
    }

    std::vector<Line> lines;
    for (const std::wstring& text : SplitLines(Utf8ToWide(utf8Text.c_str()))) lines.push_back(LineOf(text, unicode));
    const Line okLabel = LineOf(L"OK", unicode);
    const int lineHeight = font->ascent + font->descent + 2;
    int textWidth = 0;
    for (const Line& line : lines) textWidth = std::max(textWidth, WidthOf(font, line, unicode));
    // Text 300 pixels wide gives 300 + 32 = 332; text 100 wide would give 132 and is raised to
    // kMinWidth.
    const int width = std::max(kMinWidth, textWidth + 2 * kPadding);
    const int height = kPadding + static_cast<int>(lines.size()) * lineHeight + kPadding + kButtonHeight + kPadding;

    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    int x = (DisplayWidth(display, screen) - width) / 2;
    int y = (DisplayHeight(display, screen) - height) / 2;
    if (parent != 0) {
        XWindowAttributes attributes;
        Window child = 0;
        // The offset that centres the box is taken inside the parent and then translated to the
        // root window, where the box is created. An 800 wide parent and a 240 wide box give an
        // offset of 280.
        if (XGetWindowAttributes(display, parent, &attributes) != 0 &&
            XTranslateCoordinates(display, parent, root, (attributes.width - width) / 2,
                                  (attributes.height - height) / 2, &x, &y, &child) != 0) {
            // A box larger than its parent, or a parent partly off the screen, can give a negative
            // position; the top-left corner is held on the screen.
            x = std::max(0, x);
            y = std::max(0, y);
        }
    }
    const unsigned long black = BlackPixel(display, screen);
    const unsigned long white = WhitePixel(display, screen);
    const Window window = XCreateSimpleWindow(display, root, x, y, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 1, black, white);

    // The title, for window managers old (WM_NAME) and new (_NET_WM_NAME).
    const Line title = LineOf(Utf8ToWide(utf8Caption.c_str()), false);
    // WM_NAME is written in Latin-1, whatever font was found, so other characters show as '?'
    // there; the UTF-8 property below carries the full caption.
    XStoreName(display, window, title.narrow.c_str());
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8Caption.data()), static_cast<int>(utf8Caption.size()));
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib reads format 32 data as longs, and an Atom is an unsigned long, so its address can be
    // passed as an array of one.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    if (parent != 0) XSetTransientForHint(display, window, parent);
    XSizeHints* hints = XAllocSizeHints();
    if (hints != nullptr) {
        hints->flags = PPosition | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        // Equal minimum and maximum sizes ask the window manager not to let the user resize the
        // box.
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this protocol set, closing the window arrives as a ClientMessage; without it a window
    // manager would cut the connection instead.
    XSetWMProtocols(display, window, &deleteWindow, 1);
    // Events are selected before the window is mapped, so that the first Expose, which causes the
    // first drawing, is not missed.
    XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask);

    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetFont(display, gc, font->fid);
    XSetForeground(display, gc, black);
    XMapRaised(display, window);

    const int buttonX = (width - kButtonWidth) / 2;
    const int buttonY = height - kPadding - kButtonHeight;
    auto draw = [&] {
        XClearWindow(display, window);
        // X places text by its baseline, so the first line starts one ascent below the padding.
        int baseline = kPadding + font->ascent;
        for (const Line& line : lines) {
            DrawLine(display, window, gc, kPadding, baseline, line, unicode);
            baseline += lineHeight;
        }
        XDrawRectangle(display, window, gc, buttonX, buttonY, kButtonWidth, kButtonHeight);
        const int labelX = buttonX + (kButtonWidth - WidthOf(font, okLabel, unicode)) / 2;
        // Centres the letters' height in the button: ascent 11 and descent 2 put the baseline (26
        // + 11 - 2) / 2 = 17 pixels below its top.
        const int labelY = buttonY + (kButtonHeight + font->ascent - font->descent) / 2;
        DrawLine(display, window, gc, labelX, labelY, okLabel, unicode);
        XFlush(display);
    };

    bool done = false;
    // Links a release to the press before it: a press made elsewhere and dragged on to the button
    // does not count as a click.
    bool pressedOnButton = false;
    auto onButton = [&](int px, int py) {
        return px >= buttonX && px < buttonX + kButtonWidth && py >= buttonY && py < buttonY + kButtonHeight;
    };
    while (!done) {
        // Between events the box looks up whether the program is to end:
        // a signal must not wait for a player's click.
        if (XPending(display) == 0) {
            if (ended && ended()) break;
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            // Wakes at the first byte from the server, or after 100 ms to ask `ended` again.
            poll(&connection, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case Expose:
                // Expose events come in a series and count tells how many still follow; one
                // drawing at the last of them covers the whole box.
                if (event.xexpose.count == 0) draw();
                break;
            case KeyPress: {
                // Index 0 is the key without modifiers, so Shift or Caps Lock does not change the
                // match.
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                done = key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
                break;
            }
            case ButtonPress:
                pressedOnButton = event.xbutton.button == Button1 && onButton(event.xbutton.x, event.xbutton.y);
                break;
            case ButtonRelease:
                done = pressedOnButton && event.xbutton.button == Button1 && onButton(event.xbutton.x, event.xbutton.y);
                pressedOnButton = false;
                break;
            case ClientMessage:
                done = static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow;
                break;
            default:
                break;
        }
    }

    // The connection is closed last, since each release before it is a request sent over it.
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XFreeFont(display, font);
    XCloseDisplay(display);
    return true;
}

}  // namespace KEL

#endif  // KEL_HAVE_X11
