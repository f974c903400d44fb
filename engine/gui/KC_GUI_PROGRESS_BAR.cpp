/*
 * Draws a progress bar from two sprites with the same texture, one showing its left half and one
 * its right. The constructor and Load put both on the widget transform, RestoreResources fixes the
 * size at the first real texture, and SetValue cuts the fill to the stored fraction. Until a size
 * is known, Draw and SetValue do nothing, but SetFraction still stores the fraction for later.
 */
#include "engine/gui/KC_GUI_PROGRESS_BAR.h"

#include "engine/gui/KelGuiXml.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

namespace {

// The sprite is placed by the widget: its own transform stays at the
// widget's origin (a "POS" or "TRANSFORM" of the element belongs to the
// widget) and keeps only its pivot.
void PlaceOnWidget(G_SPRITE* sprite, KS_TRANSFORM3* widget) {
    // The assignment below resets the whole transform, so the pivot is kept aside first.
    const KS_VECTOR3 pivot = sprite->mesh.transform->pivot;
    *sprite->mesh.transform = KS_TRANSFORM3{};
    sprite->mesh.transform->pivot = pivot;
    sprite->mesh.transform->parent = widget;
}

void ShowU(G_SPRITE* sprite, float u0, float u1) {
    sprite->SetUV(0, u0, 0.0f);
    sprite->SetUV(1, u1, 0.0f);
    sprite->SetUV(2, u1, 1.0f);
    sprite->SetUV(3, u0, 1.0f);
}

}  // namespace

KC_GUI_PROGRESS_BAR::KC_GUI_PROGRESS_BAR() : KC_BASEPROGRESS(0) {
    type = GUI_TYPE_PROGRESS_BAR;
    PlaceOnWidget(&background, transform);
    PlaceOnWidget(&fill, transform);
}

KC_GUI_PROGRESS_BAR::~KC_GUI_PROGRESS_BAR() { ReleaseResources(); }

void KC_GUI_PROGRESS_BAR::Load(const pugi::xml_node& node) {
    background.Load(node);
    fill.Load(node);
    // Loading may have changed the sprites' transforms, so they are put back on the widget.
    PlaceOnWidget(&background, transform);
    PlaceOnWidget(&fill, transform);
}

void KC_GUI_PROGRESS_BAR::RestoreResources() {
    background.Restore();
    fill.Restore();
    if (width == -1.0f && background.HasTexture() && background.width > 0.0f) {
        // A texture 256 wide gives a bar 128 wide.
        width = background.width / 2.0f;
        height = background.height;
    }
    if (width != -1.0f) {
        background.SetSize(width, height);
        ShowU(&background, 0.0f, 0.5f);
        SetValue();
    }
    SetAlpha(alpha);
}

void KC_GUI_PROGRESS_BAR::SetValue() {
    if (width == -1.0f) return;
    fill.SetSize(fraction * width, height);
    // Width and texture range shrink together, so the fill is cut and not squeezed: a fraction of
    // 0.25 shows u from 0.5 to 0.625 on a quarter of the width.
    ShowU(&fill, 0.5f, 0.5f + fraction / 2.0f);
    fill.hotSpot = 3;
    fill.SetHotSpot(width / 2.0f, 0.0f, 3);
}

void KC_GUI_PROGRESS_BAR::SetFraction(float f) {
    fraction = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    SetValue();
}

void KC_GUI_PROGRESS_BAR::Draw() {
    if (width == -1.0f) return;
    background.Draw();
    fill.Draw();
}

void KC_GUI_PROGRESS_BAR::ReleaseResources() {
    background.Release();
    fill.Release();
}

void KC_GUI_PROGRESS_BAR::SetAlpha(float a) {
    SetMeshAlpha(&background.mesh, a);
    SetMeshAlpha(&fill.mesh, a);
}

KC_GUI_OBJECT* LoadGuiProgressBar(const pugi::xml_node& node) {
    auto* bar = new KC_GUI_PROGRESS_BAR;
    if (!node.attribute("ID")) {
        delete bar;
        return nullptr;
    }
    bar->event.id = GuiInt(node, "ID");
    bar->Load(node);
    ReadGuiObjectCommon(bar, node);
    return bar;
}

}  // namespace KEL
