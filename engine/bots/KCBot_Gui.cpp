/*
 * Fades a widget's subtree in or out by handing the work to a child bot. Start puts a lerp bot in
 * the children list, whose setter writes the alpha, and Tick treats an empty list as the end of
 * the fade. Finish skips to the final alpha and visibility directly.
 */
#include "engine/bots/KCBot_Gui.h"

#include "engine/core/KCPropertyMap.h"
#include "engine/gui/KC_GUI_OBJECT.h"

namespace KEL {

namespace {

// The fade's setter: the alpha on the object, its subtree and its drawing.
void SetObjectAlpha(void* object, float* alpha) { static_cast<KC_GUI_OBJECT*>(object)->SetAlphaRecursive(*alpha); }

// The list takes ownership, but a direct append does not set the owner, so it is set here. From 1
// to 0 over 2 seconds, the alpha after 0.5 seconds is 1 + (0 - 1) * 0.25 = 0.75.
void AddFade(KCBotList& children, KC_GUI_OBJECT* object, float from, float to, float time) {
    auto* fade = new KCBot_LerpTick<float>(from, to, time, object, &SetObjectAlpha);
    fade->owner = &children;
    children.objects.push_back(fade);
}

}  // namespace

KCBot_GuiShow::KCBot_GuiShow(float time_, float delay_, KC_GUI_OBJECT* object_)
    : KCBot(delay_), object(object_), time(time_) {
    if (object == nullptr) return;
    object->SetVisible(false);
    object->SetAlphaRecursive(0.0f);
}

KCBot_GuiShow* KCBot_GuiShow::CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object) {
    if (!CheckBotObject(object, "show")) return nullptr;
    return new KCBot_GuiShow(ReadBotFloat(properties, "time"), ReadBotFloat(properties, "delay"), object);
}

void KCBot_GuiShow::Start() {
    if (object == nullptr) return;
    object->SetVisible(true);
    object->SetAlphaRecursive(0.0f);
    AddFade(children, object, 0.0f, 1.0f, time);
}

// Without an object Start adds no fade, so the first Tick already answers done.
int KCBot_GuiShow::Tick(float) { return children.objects.empty() ? MSG_RESULT_DONE : 0; }

void KCBot_GuiShow::Finish() {
    if (object == nullptr) return;
    object->SetVisible(true);
    object->SetAlphaRecursive(1.0f);
}

KCBot_GuiHide::KCBot_GuiHide(float time_, float delay_, KC_GUI_OBJECT* object_)
    : KCBot(delay_), time(time_), object(object_) {}

KCBot_GuiHide* KCBot_GuiHide::CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object) {
    if (!CheckBotObject(object, "hide")) return nullptr;
    return new KCBot_GuiHide(ReadBotFloat(properties, "time"), ReadBotFloat(properties, "delay"), object);
}

void KCBot_GuiHide::Start() {
    if (object == nullptr) return;
    // A zero time adds no child, so the next Tick finds the list empty and finishes.
    if (time != 0.0f) {
        object->SetAlphaRecursive(1.0f);
        AddFade(children, object, 1.0f, 0.0f, time);
    } else {
        object->SetAlphaRecursive(0.0f);
        object->SetVisible(false);
    }
}

int KCBot_GuiHide::Tick(float) {
    if (!children.objects.empty()) return 0;
    // Hidden only after the fade has left the list, so the widget stays visible while its alpha
    // falls.
    if (object != nullptr) object->SetVisible(false);
    return MSG_RESULT_DONE;
}

void KCBot_GuiHide::Finish() {
    if (object == nullptr) return;
    object->SetAlphaRecursive(0.0f);
    object->SetVisible(false);
}

}  // namespace KEL
