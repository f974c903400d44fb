#pragma once
// A sliding switch: a panel with a knob that glides between its two ends in
// 0.3 s. It starts checked, the knob at the left end; a press over the panel
// (any button or key) flips it and counts as the click.
#include <string>

#include <pugixml.hpp>

#include "engine/bots/KCBotList.h"
#include "engine/gui/KC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCQuad;

namespace KEL {

class KC_GUI_CHECKBOX_IOS : public KC_GUI_CHECKBOX_INTERFACE {
public:
    static constexpr float kSlideTime = 0.3f;

    KS_HOTSPOT* hotSpot = nullptr;  // owned: the panel's rectangle
    bool idle = true;               // no knob animation is running
    bool checked = true;
    KS_VECTOR3 checkedPosition;     // the knob's offsets from the widget's centre
    KS_VECTOR3 uncheckedPosition;
    KCQuad* panelQuad = nullptr;    // owned, on the widget transform
    KCQuad* knobQuad = nullptr;     // owned, on its own transform below the widget's
    std::string panelTextureName;   // "TX_PANEL"
    std::string knobTextureName;    // "TX_BTN"
    KCBotList knobBots;             // runs the knob's move
    bool built = false;

    KC_GUI_CHECKBOX_IOS(int id, std::string panelTexture, std::string knobTexture);
    ~KC_GUI_CHECKBOX_IOS() override;

    // Ticks the knob's move; answers null.
    KS_GUI_EVENT* Update() override;
    // The panel, then the knob; the visible flag is not tested.
    void Draw() override;
    KS_GUI_EVENT* OnPress() override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;
    bool IsChecked() override { return checked; }
    // Nothing before the first restore, for the current value, or while the
    // knob is moving.
    void SetChecked(bool value, bool instant) override;

private:
    static int OnKnobStopped(void* self);
};

// "CHECKBOX_IOS": requires "ID", "TX_PANEL" and "TX_BTN"; the common keys.
KC_GUI_OBJECT* LoadGuiCheckBoxIos(const pugi::xml_node& node);

}  // namespace KEL
