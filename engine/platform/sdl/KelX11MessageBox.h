#pragma once
// A plain message box drawn with Xlib on the X server named by DISPLAY: the
// caption as its title, the text line by line, and an OK button; it stays
// until OK is pressed (click, Return, Enter, Escape or space) or the window
// is closed.
//
// It runs in the calling process. SDL's own X11 box draws in a forked child,
// which can hang on a lock another thread held at the fork, and it asks the
// server for fonts by patterns that a bare X server (Xvfb, or a desktop
// without the core bitmap fonts) does not have; this box takes whatever the
// server has, down to the "fixed" font every server provides.
#include <functional>
#include <string>

namespace KEL {

// Shows the box over `parent` (an X window id, 0 for none) and waits until it
// is dismissed, or until `ended` (asked about ten times a second while the
// box waits; may be empty) answers true, as when the program was asked to
// end; false when there is no X display or no font at all.
bool ShowX11MessageBox(const std::string& utf8Caption, const std::string& utf8Text, unsigned long parent,
                       const std::function<bool()>& ended = {});

}  // namespace KEL
