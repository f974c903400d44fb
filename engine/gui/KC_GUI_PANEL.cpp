/*
 * Shows one textured rectangle and lets the pointer work on it. The first RestoreResources makes
 * the quad and the hot spot on the widget transform; later ones give the quad its texture back
 * after ReleaseResources dropped it, and leave width and height as they are. Pointer events go to
 * the shared Panel functions, which receive the panel and its event.
 */
#include "engine/gui/KC_GUI_PANEL.h"

#include <utility>

#include "engine/core/KS_CALLBACK.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/gui/KelPanelInput.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"

namespace KEL {

KC_GUI_PANEL::KC_GUI_PANEL(int id, std::string texture) : KC_GUI_OBJECT(id), textureName(std::move(texture)) {
    type = GUI_TYPE_PANEL;
}

KC_GUI_PANEL::~KC_GUI_PANEL() {
    // The texture is reached through the quad, so it is dropped while the quad still exists.
    DropQuadTexture(quad);
    delete quad;
    delete hotSpot;
    delete dragCallback;
}

KS_GUI_EVENT* KC_GUI_PANEL::OnMove() { return PanelOnMove(*this, event); }
KS_GUI_EVENT* KC_GUI_PANEL::OnPress() { return PanelOnPress(*this, event); }
KS_GUI_EVENT* KC_GUI_PANEL::OnRelease() { return PanelOnRelease(*this, event); }

KS_TEXTURE* KC_GUI_PANEL::GetTexture() { return quad != nullptr ? quad->texture : nullptr; }

void KC_GUI_PANEL::Draw() {
    if (quad != nullptr && visible) DrawMesh(*quad);
}

void KC_GUI_PANEL::SetSize(int w, int h) {
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    if (quad != nullptr) {
        ResizeQuad(quad, width, height);
        CentreQuad(quad);
    }
    // The hot spot takes the same size, so the clickable area matches what is drawn.
    if (hotSpot != nullptr) {
        hotSpot->a = width;
        hotSpot->b = height;
    }
}

void KC_GUI_PANEL::RestoreResources() {
    if (!built) {
        built = true;
        quad = NewWidgetQuad(AcquireTexture(textureName), transform);
        CentreQuad(quad);
        // Width and height come from the new quad, so a SetSize made before the first restore is
        // overwritten.
        width = quad->Width();
        height = quad->Height();
        hotSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(width, height, transform));
    } else {
        RestoreQuadTexture(quad, textureName);
    }
    SetAlpha(alpha);
}

void KC_GUI_PANEL::ReleaseResources() { DropQuadTexture(quad); }

void KC_GUI_PANEL::SetAlpha(float a) { SetQuadAlpha(quad, a); }

KC_GUI_OBJECT* LoadGuiPanel(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "TEXTURE"})) return nullptr;
    auto* panel = new KC_GUI_PANEL(GuiInt(node, "ID"), node.attribute("TEXTURE").value());
    panel->movable = GuiFlag(node, "MOVABLE", true);
    ReadGuiObjectCommon(panel, node);
    panel->dragCallback = ReadGuiScript(node, "GRAB", false, panel);
    return panel;
}

}  // namespace KEL
