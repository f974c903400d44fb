/*
 * Wraps a frame animation as a widget: loading, stepping, drawing, size and texture are all passed
 * on to the animation. It draws on the widget's own transform, so moving the widget moves the
 * picture. The animation exists from construction on, so the methods need no null test, unlike
 * widgets that make their quad at the first restore.
 */
#include "engine/gui/KC_GUI_IMAGE.h"

#include "engine/core/KelText.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/G_ANIMATION.h"

namespace KEL {

KC_GUI_IMAGE::KC_GUI_IMAGE(const pugi::xml_node& node) : KC_GUI_OBJECT(GuiInt(node, "ID")) {
    type = GUI_TYPE_IMAGE;
    animation = new G_ANIMATION;
    // The animation's own transform is freed before the pointer is replaced, and ownership is
    // cleared so that the animation does not delete the widget's.
    if (animation->ownsTransform) delete animation->mesh.transform;
    animation->mesh.transform = transform;
    animation->ownsTransform = false;
    animation->Load(node);
    if (const pugi::xml_attribute spot = node.attribute("HOT_SPOT")) {
        const int code = StringToHotSpot(spot.value());
        animation->hotSpot = code;
        // Other codes are stored but not applied.
        if (code >= 0 && code <= 8) animation->SetHotSpot(0.0f, 0.0f, code);
    }
}

KC_GUI_IMAGE::~KC_GUI_IMAGE() {
    animation->Release();
    delete animation;
}

KS_GUI_EVENT* KC_GUI_IMAGE::Update() {
    animation->Update();
    return nullptr;
}

void KC_GUI_IMAGE::Draw() {
    if (visible) animation->Draw();
}

KS_GUI_EVENT* KC_GUI_IMAGE::OnRelease() { return Answer(); }
KS_GUI_EVENT* KC_GUI_IMAGE::OnPress() { return Answer(); }
float KC_GUI_IMAGE::GetWidth() { return animation->width; }
float KC_GUI_IMAGE::GetHeight() { return animation->height; }
KS_TEXTURE* KC_GUI_IMAGE::GetTexture() { return animation->mesh.texture; }

void KC_GUI_IMAGE::RestoreResources() {
    animation->Restore();
    SetAlpha(alpha);
}

void KC_GUI_IMAGE::ReleaseResources() { animation->Release(); }

void KC_GUI_IMAGE::SetAlpha(float a) { SetMeshAlpha(&animation->mesh, a); }

void KC_GUI_IMAGE::SetTexture(const std::string& name) {
    if (animation->HasTexture()) {
        // The old texture is released before the name changes, and Restore then works with the new
        // name.
        animation->Release();
        animation->file = name;
        animation->Restore();
    } else {
        animation->file = name;
    }
}

KC_GUI_OBJECT* LoadGuiImage(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID"})) return nullptr;
    auto* image = new KC_GUI_IMAGE(node);
    ReadGuiObjectCommon(image, node);
    return image;
}

}  // namespace KEL
