/*
 * Turns pointer and key events into a two-way toggle. While the box is unchecked, hover and press
 * are values of state; while it is checked, state must stay at kChecked, so hovered and pressed
 * carry that information instead. OnMove arms the box, OnPress marks it pressed and OnRelease does
 * the flip, so the value changes only on a release or through SetChecked. Quad and hot spot are
 * made together at the first RestoreResources, and built tells whether they exist.
 */
#include "engine/gui/KC_GUI_CHECKBOX5.h"

#include <utility>

#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"

namespace KEL {

KC_GUI_CHECKBOX5::KC_GUI_CHECKBOX5(int id, std::string texture)
    : KC_GUI_CHECKBOX_INTERFACE(id), textureName(std::move(texture)) {
    type = GUI_TYPE_CHECKBOX5;
}

KC_GUI_CHECKBOX5::~KC_GUI_CHECKBOX5() {
    DropQuadTexture(quad);
    delete quad;
    delete hotSpot;
}

void KC_GUI_CHECKBOX5::ShowFrame(int frame) {
    if (quad != nullptr) quad->SetFrame(5, frame);
}

KS_GUI_EVENT* KC_GUI_CHECKBOX5::OnMove() {
    event.code = 0;
    if (HitTest(hotSpot, pointerX, pointerY)) {
        if (state == kChecked) {
            hovered = true;
            captured = true;
            CallHandler(onEnter);
            event.code = GUI_EVENT_ENTER;
        } else if (state == kUnchecked) {
            state = kHover;
            CallHandler(onEnter);
            event.code = GUI_EVENT_ENTER;
            captured = true;
        }
    } else if (state == kChecked) {
        // The value must survive the pointer leaving, so only the flags are cleared and state
        // stays kChecked.
        hovered = false;
        pressed = false;
    } else if (state == kHover) {
        state = kUnchecked;
        pressed = false;
        CallHandler(onLeave);
        event.code = GUI_EVENT_LEAVE;
        captured = false;
    }
    ShowFrame(state);
    return Answer();
}

KS_GUI_EVENT* KC_GUI_CHECKBOX5::OnPress() {
    if (state == kHover && captured) {
        state = kPressed;
    } else if (!(state == kChecked && hovered)) {
        return nullptr;
    }
    pressed = true;
    CallHandler(onPress);
    event.code = GUI_EVENT_PRESS;
    return &event;
}

KS_GUI_EVENT* KC_GUI_CHECKBOX5::OnRelease() {
    event.code = 0;
    if (pressed) {
        // Unchecking lands on kHover, which IsChecked also reads as false: state goes from 3 to 1,
        // and a second press and release takes it through 2 back to 3.
        if (state == kChecked) {
            pressed = false;
            state = kHover;
            ShowFrame(kHover);
            CallHandler(onRelease);
            event.code = GUI_EVENT_CLICK;
        } else if (state == kPressed) {
            pressed = false;
            state = kChecked;
            ShowFrame(kChecked);
            CallHandler(onRelease);
            event.code = GUI_EVENT_CLICK;
        }
    }
    return Answer();
}

KS_TEXTURE* KC_GUI_CHECKBOX5::GetTexture() { return quad != nullptr ? quad->texture : nullptr; }

void KC_GUI_CHECKBOX5::Draw() {
    if (quad == nullptr || !visible) return;
    if (state == kChecked) {
        // The box frame under the mark: 0 away from the box, 1 under the pointer, 2 while pressed
        // as well. Both layers share one quad, so the frame has to change between the two draws.
        ShowFrame(!hovered ? kUnchecked : (pressed ? kPressed : kHover));
        DrawMesh(*quad);
    }
    ShowFrame(state);
    DrawMesh(*quad);
}

void KC_GUI_CHECKBOX5::SetChecked(bool checked, bool) {
    // Nothing slides here, so the second argument has no use; no handler is called and no event
    // code is set.
    state = checked ? kChecked : kUnchecked;
    ShowFrame(state);
}

void KC_GUI_CHECKBOX5::SetSize(int width, int height) {
    if (!built) return;
    ResizeQuad(quad, static_cast<float>(width), static_cast<float>(height));
    CentreQuad(quad);
    hotSpot->a = static_cast<float>(width);
    hotSpot->b = static_cast<float>(height);
}

void KC_GUI_CHECKBOX5::RestoreResources() {
    if (built) {
        RestoreQuadTexture(quad, textureName);
        return;
    }
    built = true;
    quad = NewWidgetQuad(AcquireTexture(textureName), transform);
    const float frameWidth = quad->Width() / 5.0f;
    // Sized from the frame, not the strip: a 250 x 50 texture gives a 50 x 50 hot spot.
    hotSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(frameWidth, quad->Height(), transform));
    ResizeQuad(quad, frameWidth, quad->Height());
    CentreQuad(quad);
    ShowFrame(state);
}

void KC_GUI_CHECKBOX5::ReleaseResources() { DropQuadTexture(quad); }

void KC_GUI_CHECKBOX5::SetAlpha(float a) { SetQuadAlpha(quad, a); }

KC_GUI_OBJECT* LoadGuiCheckBox5(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "TEXTURE"})) return nullptr;
    auto* box = new KC_GUI_CHECKBOX5(GuiInt(node, "ID"), node.attribute("TEXTURE").value());
    ReadGuiObjectCommon(box, node);
    return box;
}

}  // namespace KEL
