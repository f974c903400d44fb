#pragma once
// A button drawn from a five-frame strip: normal, hover, pressed, unused,
// disabled. Only the left mouse button presses it; a click is a press and a
// release over it.
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"

class KCQuad;

namespace KEL {

class KC_GUI_BUTTON5 : public KC_GUI_OBJECT {
public:
    static constexpr int kNormal = 0;
    static constexpr int kHover = 1;
    static constexpr int kPressed = 2;
    static constexpr int kDisabled = 4;
    static constexpr float kHoverInterval = 0.1f;  // seconds between hover checks in Update

    int state = kNormal;      // also the frame shown
    KCQuad* quad = nullptr;   // owned; null until the first restore
    std::string textureName;
    float hoverTimer = 0.0f;

    KC_GUI_BUTTON5(int id, std::string texture);
    ~KC_GUI_BUTTON5() override;

    // Every 0.1 s the hover check; answers null (a code it sets stays in the record).
    KS_GUI_EVENT* Update() override;
    void Draw() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    // State and frame 0 when enabled, 4 when not.
    void SetEnabled(bool value) override;
    // One frame's size once restored (0 before).
    float GetWidth() override;
    float GetHeight() override;
    // The strip once restored: buttons of one strip are drawn together.
    KS_TEXTURE* GetTexture() override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;

    void SetNormalState() { SetState(kNormal); }
    void SetState(int value);
    // The pointer inside the quad in the widget's own frame (edges excluded).
    bool IsPointerOver() const;

private:
    void UpdateHover();
};

// "BUTTON5": requires "ID" and "TEXTURE"; the common keys ("ENABLE" false
// also shows the disabled frame).
KC_GUI_OBJECT* LoadGuiButton5(const pugi::xml_node& node);

}  // namespace KEL
