#pragma once
// The window's icon on X11 in every size at once (_NET_WM_ICON); SDL's own
// call sets one size only.
#include <vector>

#include "engine/platform/KIWindowBackend.h"

namespace KEL {

// Sets _NET_WM_ICON of X window `window` on `display` (an Xlib Display*) to
// the given sizes; false when there is nothing to set or Xlib is missing.
bool SetX11WindowIcons(void* display, unsigned long window, const std::vector<KS_WINDOW_ICON>& icons);

}  // namespace KEL
