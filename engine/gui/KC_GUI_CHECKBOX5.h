#pragma once
// A check box drawn from a five-frame strip: unchecked, hover, pressed, the
// check mark, unused. Any mouse button or key presses and releases it; a
// checked box draws its box frame with the check mark over it.
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCQuad;

namespace KEL {

class KC_GUI_CHECKBOX5 : public KC_GUI_CHECKBOX_INTERFACE {
public:
    static constexpr int kUnchecked = 0;
    static constexpr int kHover = 1;
    static constexpr int kPressed = 2;
    static constexpr int kChecked = 3;

    bool hovered = false;            // the pointer is over the box while it is checked
    bool pressed = false;            // a press began on the box
    KS_HOTSPOT* hotSpot = nullptr;   // owned: one frame wide, the texture's height
    std::string textureName;
    int state = kUnchecked;
    KCQuad* quad = nullptr;          // owned
    bool built = false;

    KC_GUI_CHECKBOX5(int id, std::string texture);
    ~KC_GUI_CHECKBOX5() override;

    void Draw() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    // Once built: the quad and the hot spot become width x height.
    void SetSize(int width, int height) override;
    // The strip once restored.
    KS_TEXTURE* GetTexture() override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;
    bool IsChecked() override { return state == kChecked; }
    void SetChecked(bool checked, bool instant) override;

private:
    void ShowFrame(int frame);
};

// "CHECKBOX": requires "ID" and "TEXTURE"; the common keys.
KC_GUI_OBJECT* LoadGuiCheckBox5(const pugi::xml_node& node);

}  // namespace KEL
