#pragma once
// Show and hide effects of a widget: fade its subtree in or out over a time
// and set its visibility.
#include "engine/bots/KCBot.h"

class KCPropertyMap;

namespace KEL {

class KC_GUI_OBJECT;

// Hidden at alpha 0 from construction; when started, visible and faded from
// 0 to 1.
class KCBot_GuiShow : public KCBot {
public:
    KC_GUI_OBJECT* object;  // not owned
    float time;

    KCBot_GuiShow(float time, float delay, KC_GUI_OBJECT* object);
    // Keys "delay" and "time"; null (logged) without an object.
    static KCBot_GuiShow* CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object);

    void Start() override;
    int Tick(float dt) override;
    void Finish() override;
};

// When started, faded from 1 to 0 (hidden at once for a time of 0); hidden
// when the fade is over.
class KCBot_GuiHide : public KCBot {
public:
    float time;
    KC_GUI_OBJECT* object;  // not owned

    KCBot_GuiHide(float time, float delay, KC_GUI_OBJECT* object);
    // Keys "delay" and "time"; null (logged) without an object.
    static KCBot_GuiHide* CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object);

    void Start() override;
    int Tick(float dt) override;
    void Finish() override;
};

}  // namespace KEL
