/*
 * Runs a push button as a small state machine whose state number is also the frame it shows.
 * Pointer moves and a timed check in Update both feed UpdateHover, which switches between normal
 * and hover and sets captured; a press needs that hover state, and a click needs the pressed one.
 * The quad appears at the first RestoreResources, so a state set earlier is kept and shown then.
 * Handlers run after the state change, so they see the new state.
 */
#include "engine/gui/KC_GUI_BUTTON5.h"

#include <utility>

#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KCQuad.h"

namespace KEL {

KC_GUI_BUTTON5::KC_GUI_BUTTON5(int id, std::string texture) : KC_GUI_OBJECT(id), textureName(std::move(texture)) {
    type = GUI_TYPE_BUTTON5;
}

KC_GUI_BUTTON5::~KC_GUI_BUTTON5() {
    DropQuadTexture(quad);
    delete quad;
}

void KC_GUI_BUTTON5::SetState(int value) {
    state = value;
    if (quad != nullptr) quad->SetFrame(5, state);
}

bool KC_GUI_BUTTON5::IsPointerOver() const {
    if (quad == nullptr) return false;
    float x = GuiPointerX();
    float y = GuiPointerY();
    WorldToLocal(&x, &y, transform);
    return 0.0f < x && x < quad->Width() && 0.0f < y && y < quad->Height();
}

// Disabled matches neither branch, so a disabled button ignores the pointer. Leaving while pressed
// returns to normal and drops captured, so a later release out there is no click.
void KC_GUI_BUTTON5::UpdateHover() {
    if (quad == nullptr) return;
    const bool over = IsPointerOver();
    if (over && state == kNormal) {
        SetState(kHover);
        CallHandler(onEnter);
        event.code = GUI_EVENT_ENTER;
        captured = true;
    } else if (!over && (state == kHover || state == kPressed)) {
        SetState(kNormal);
        CallHandler(onLeave);
        event.code = GUI_EVENT_LEAVE;
        captured = false;
    }
}

float KC_GUI_BUTTON5::GetWidth() { return quad != nullptr ? quad->Width() : 0.0f; }
float KC_GUI_BUTTON5::GetHeight() { return quad != nullptr ? quad->Height() : 0.0f; }

KS_GUI_EVENT* KC_GUI_BUTTON5::Update() {
    // The timed check also notices a change that comes without a pointer move, for instance when
    // the widget itself moves under a resting pointer.
    hoverTimer += g_FrameDelta;
    if (hoverTimer >= kHoverInterval) {
        UpdateHover();
        hoverTimer = 0.0f;
    }
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_BUTTON5::OnMove() {
    if (quad == nullptr) return nullptr;
    event.code = 0;
    UpdateHover();
    return Answer();
}

KS_GUI_EVENT* KC_GUI_BUTTON5::OnPress() {
    if (quad == nullptr) return nullptr;
    event.code = 0;
    if (captured && state == kHover && GuiKeyState(1) == 1) {
        SetState(kPressed);
        CallHandler(onPress);
        event.code = GUI_EVENT_PRESS;
    }
    return Answer();
}

KS_GUI_EVENT* KC_GUI_BUTTON5::OnRelease() {
    if (quad == nullptr) return nullptr;
    event.code = 0;
    if (!captured || state != kPressed || GuiKeyState(1) != 255) return nullptr;
    SetState(IsPointerOver() ? kHover : kNormal);
    CallHandler(onRelease);
    event.code = GUI_EVENT_CLICK;
    return &event;
}

void KC_GUI_BUTTON5::SetEnabled(bool value) {
    KC_GUI_OBJECT::SetEnabled(value);
    SetState(value ? kNormal : kDisabled);
}

KS_TEXTURE* KC_GUI_BUTTON5::GetTexture() { return quad != nullptr ? quad->texture : nullptr; }

void KC_GUI_BUTTON5::Draw() {
    if (quad != nullptr && visible) DrawMesh(*quad);
}

void KC_GUI_BUTTON5::RestoreResources() {
    if (quad == nullptr) {
        quad = NewWidgetQuad(AcquireTexture(textureName), transform);
        // A fifth of the strip is one frame: a 500 x 80 texture gives a 100 x 80 button. Done only
        // when the quad is made, since dividing again would shrink it further.
        ResizeQuad(quad, quad->Width() / 5.0f, quad->Height());
        CentreQuad(quad);
        SetState(state);
    } else {
        RestoreQuadTexture(quad, textureName);
    }
    SetAlpha(alpha);
}

void KC_GUI_BUTTON5::ReleaseResources() { DropQuadTexture(quad); }

void KC_GUI_BUTTON5::SetAlpha(float a) { SetQuadAlpha(quad, a); }

KC_GUI_OBJECT* LoadGuiButton5(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "TEXTURE"})) return nullptr;
    auto* button = new KC_GUI_BUTTON5(GuiInt(node, "ID"), node.attribute("TEXTURE").value());
    ReadGuiObjectCommon(button, node);
    // No quad exists yet, so this only stores the state; the first RestoreResources turns it into
    // a frame.
    if (!button->enabled) button->SetState(KC_GUI_BUTTON5::kDisabled);
    return button;
}

}  // namespace KEL
