#pragma once
// A window without behaviour of its own: its description says everything
// (a fade, a background, pictures); clicks do nothing.
#include "engine/windows/KCWindow.h"

class KCWindow_Simple : public KCWindow {
public:
    static KCWindow* Create() { return new KCWindow_Simple; }
    void OnControl(int) override {}
};
