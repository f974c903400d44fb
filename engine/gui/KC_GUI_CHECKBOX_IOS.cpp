/*
 * Animates a two-position switch. A press flips checked at once through SetChecked, while the knob
 * follows with a move bot that Update ticks; idle is false until that bot's completion callback
 * runs, and further changes are refused meanwhile. The knob's transform hangs under the widget's,
 * so its positions are offsets from the widget. Panel, knob and hot spot come into being at the
 * first RestoreResources.
 */
#include "engine/gui/KC_GUI_CHECKBOX_IOS.h"

#include <utility>

#include "engine/bots/KCBot.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"

namespace KEL {

KC_GUI_CHECKBOX_IOS::KC_GUI_CHECKBOX_IOS(int id, std::string panelTexture, std::string knobTexture)
    : KC_GUI_CHECKBOX_INTERFACE(id),
      panelTextureName(std::move(panelTexture)),
      knobTextureName(std::move(knobTexture)) {
    type = GUI_TYPE_CHECKBOX_IOS;
}

KC_GUI_CHECKBOX_IOS::~KC_GUI_CHECKBOX_IOS() {
    // A running move points at the knob's transform and at this object, so the list is emptied
    // before either goes away.
    knobBots.Clear();
    ReleaseResources();
    delete panelQuad;
    delete knobQuad;
    delete hotSpot;
}

// Static, because the bot stores a plain function pointer and hands the object back as self.
int KC_GUI_CHECKBOX_IOS::OnKnobStopped(void* self) {
    static_cast<KC_GUI_CHECKBOX_IOS*>(self)->idle = true;
    return 0;
}

KS_GUI_EVENT* KC_GUI_CHECKBOX_IOS::Update() {
    knobBots.Tick();
    return nullptr;
}

void KC_GUI_CHECKBOX_IOS::Draw() {
    if (!built) return;
    DrawMesh(*panelQuad);
    DrawMesh(*knobQuad);
}

KS_GUI_EVENT* KC_GUI_CHECKBOX_IOS::OnPress() {
    event.code = 0;
    if (!HitTest(hotSpot, GuiPointerX(), GuiPointerY())) return nullptr;
    SetChecked(!checked, false);
    event.code = GUI_EVENT_CLICK;
    return &event;
}

void KC_GUI_CHECKBOX_IOS::SetChecked(bool value, bool instant) {
    if (knobQuad == nullptr || value == checked || !idle) return;
    checked = value;
    const KS_VECTOR3 target = checked ? checkedPosition : uncheckedPosition;
    KS_TRANSFORM3* knob = knobQuad->transform;
    if (instant) {
        // No bot is started, so idle stays true and another change can follow at once.
        knob->position = {target.x, target.y, 0.0f};
        return;
    }
    idle = false;
    auto* move = new KCBot_Move(knob, knob->position, target, kSlideTime, 0.0f);
    move->completionFn = &OnKnobStopped;
    move->completionUser = this;
    move->owner = &knobBots;
    knobBots.objects.push_back(move);
}

void KC_GUI_CHECKBOX_IOS::RestoreResources() {
    if (built) {
        RestoreQuadTexture(panelQuad, panelTextureName);
        RestoreQuadTexture(knobQuad, knobTextureName);
        return;
    }
    panelQuad = NewWidgetQuad(AcquireTexture(panelTextureName), transform);
    knobQuad = NewWidgetQuad(AcquireTexture(knobTextureName), nullptr);
    knobQuad->transform->parent = transform;
    hotSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(panelQuad->Width(), panelQuad->Height(), transform));
    // For a panel 100 wide and a knob 40 wide d is 50 - 20 = 30, which makes the knob's edge meet
    // the panel's at either end.
    const float d = panelQuad->Width() / 2.0f - knobQuad->Width() / 2.0f;
    uncheckedPosition = {d, 0.0f, 0.0f};
    checkedPosition = {-d, -0.0f, -0.0f};
    // The left end matches checked, which is still true here because SetChecked does nothing
    // without a knob.
    knobQuad->transform->position = {-d, -0.0f, 0.0f};
    CentreQuad(panelQuad);
    CentreQuad(knobQuad);
    built = true;
}

void KC_GUI_CHECKBOX_IOS::ReleaseResources() {
    DropQuadTexture(panelQuad);
    DropQuadTexture(knobQuad);
}

void KC_GUI_CHECKBOX_IOS::SetAlpha(float a) {
    SetQuadAlpha(panelQuad, a);
    SetQuadAlpha(knobQuad, a);
}

KC_GUI_OBJECT* LoadGuiCheckBoxIos(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "TX_PANEL", "TX_BTN"})) return nullptr;
    auto* box = new KC_GUI_CHECKBOX_IOS(GuiInt(node, "ID"), node.attribute("TX_PANEL").value(),
                                        node.attribute("TX_BTN").value());
    ReadGuiObjectCommon(box, node);
    return box;
}

}  // namespace KEL
