#pragma once
// A picture that plays a frame animation, read from the image's own element.
// Images are the widgets a drawing level groups by texture.
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"

namespace KEL {

class G_ANIMATION;

class KC_GUI_IMAGE : public KC_GUI_OBJECT {
public:
    G_ANIMATION* animation = nullptr;  // owned; drawn on the widget transform

    // "ID" (0 when absent), the animation description and "HOT_SPOT" (a name).
    explicit KC_GUI_IMAGE(const pugi::xml_node& node);
    ~KC_GUI_IMAGE() override;

    // Steps the animation; answers null.
    KS_GUI_EVENT* Update() override;
    void Draw() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    float GetWidth() override;
    float GetHeight() override;
    KS_TEXTURE* GetTexture() override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;

    // A held texture is switched at once; otherwise only the name changes
    // and takes effect at the next restore.
    void SetTexture(const std::string& name);
};

// "IMAGE": requires "ID"; its own keys, then the common keys.
KC_GUI_OBJECT* LoadGuiImage(const pugi::xml_node& node);

}  // namespace KEL
