#pragma once
// A bar filled to a fraction: one texture holds the background on its left
// half and the fill on its right half; the fill starts at the background's
// left edge and is cut to the fraction.
#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/media/G_SPRITE.h"

namespace KEL {

// A widget showing a value; SetValue lays it out again.
class KC_BASEPROGRESS : public KC_GUI_OBJECT {
public:
    using KC_GUI_OBJECT::KC_GUI_OBJECT;
    virtual void SetValue() = 0;
};

class KC_GUI_PROGRESS_BAR : public KC_BASEPROGRESS {
public:
    float fraction = 0.0f;  // 0..1, the filled part
    float width = -1.0f;    // from the texture at the first restore
    float height = -1.0f;
    // Both read from the bar's element (one texture) and drawn on the widget
    // transform, each with its own pivot.
    G_SPRITE background;
    G_SPRITE fill;

    KC_GUI_PROGRESS_BAR();
    ~KC_GUI_PROGRESS_BAR() override;

    // Both sprites read the element; their placement is the widget's.
    void Load(const pugi::xml_node& node);
    void Draw() override;
    // The sprites' textures; the first time a real texture is had, the bar
    // becomes half its width and its height.
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;
    // Lays the fill out from the stored fraction.
    void SetValue() override;
    // The fraction, clamped to 0..1 (not a number counts as 0), then SetValue.
    void SetFraction(float f);
};

// "PROGRESS_BAR": requires "ID"; the element also describes both sprites;
// then the common keys.
KC_GUI_OBJECT* LoadGuiProgressBar(const pugi::xml_node& node);

}  // namespace KEL
