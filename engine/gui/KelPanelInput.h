#pragma once
// The pointer handling both panel kinds share: hover by hot spot, a press of
// the left button over the panel grabs it, moves drag a movable panel with
// the grab offset kept, a left release over it is the click. A release
// elsewhere leaves the drag running until a release over the panel.
#include <cmath>

#include "engine/core/KS_CALLBACK.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

namespace KEL {

// Panel: a KC_GUI_OBJECT with the fields hotSpot, hovered, dragging,
// movable, grabX, grabY and dragCallback.
template <typename Panel>
KS_GUI_EVENT* PanelOnMove(Panel& p, KS_GUI_EVENT& event) {
    event.code = 0;
    const bool inside = HitTest(p.hotSpot, p.pointerX, p.pointerY);
    if (inside && !p.hovered) {
        p.CallHandler(p.onEnter);
        event.code = GUI_EVENT_ENTER;
        p.hovered = true;
    } else if (!inside && p.hovered) {
        p.CallHandler(p.onLeave);
        event.code = GUI_EVENT_LEAVE;
        p.hovered = false;
    }
    if (p.dragging && p.movable) {
        p.SetPosition(p.pointerX - static_cast<float>(p.grabX), p.pointerY - static_cast<float>(p.grabY), 0.0f);
        if (p.dragCallback != nullptr && p.dragCallback->fn != nullptr) KS_CALLBACK::Invoke(p.dragCallback, &p);
        event.code = GUI_EVENT_DRAG;
    }
    return event.code != 0 ? &event : nullptr;
}

template <typename Panel>
KS_GUI_EVENT* PanelOnPress(Panel& p, KS_GUI_EVENT& event) {
    event.code = 0;
    if (GuiKeyState(1) != 1) return nullptr;
    if (p.hovered) {
        p.dragging = true;
        p.captured = true;
        p.grabX = static_cast<int>(std::trunc(p.pointerX - p.transform->position.x));
        p.grabY = static_cast<int>(std::trunc(p.pointerY - p.transform->position.y));
        p.CallHandler(p.onPress);
        event.code = GUI_EVENT_PRESS;
    } else {
        p.captured = false;
    }
    return event.code != 0 ? &event : nullptr;
}

template <typename Panel>
KS_GUI_EVENT* PanelOnRelease(Panel& p, KS_GUI_EVENT& event) {
    event.code = 0;
    if (p.hovered && p.captured && GuiKeyState(1) == 255) {
        p.dragging = false;
        p.CallHandler(p.onRelease);
        event.code = GUI_EVENT_CLICK;
    }
    return event.code != 0 ? &event : nullptr;
}

}  // namespace KEL
