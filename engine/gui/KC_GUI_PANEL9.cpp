/*
 * Draws a resizable frame from nine textured quads below one widget transform. The first
 * RestoreResources makes the quads, learns the minimum size from the corner textures, clamps the
 * requested size to it and calls Layout; SetSize calls Layout again later. Layout leaves the
 * corners at their size, resizes the other five quads and places all nine around the middle.
 * ReleaseResources drops the textures but keeps the quads, so a later restore does no new layout.
 */
#include "engine/gui/KC_GUI_PANEL9.h"

#include <algorithm>
#include <utility>

#include "engine/core/KS_CALLBACK.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/gui/KelPanelInput.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"

namespace KEL {

namespace {

// Sizes are read from the texture and not from the quad, because Layout changes the quad's size.
// Without a texture a piece counts as 0.
float TextureWidth(const KCQuad* q) { return q->texture != nullptr ? static_cast<float>(q->texture->width) : 0.0f; }
float TextureHeight(const KCQuad* q) { return q->texture != nullptr ? static_cast<float>(q->texture->height) : 0.0f; }

}  // namespace

KC_GUI_PANEL9::KC_GUI_PANEL9(int id, std::array<std::string, kPieces> textures)
    : KC_GUI_OBJECT(id), textureNames(std::move(textures)) {
    type = GUI_TYPE_PANEL9;
}

KC_GUI_PANEL9::~KC_GUI_PANEL9() {
    for (KCQuad*& piece : pieces) {
        DropQuadTexture(piece);
        delete piece;
    }
    delete hotSpot;
    delete hotSpotTransform;
    delete dragCallback;
}

KS_GUI_EVENT* KC_GUI_PANEL9::OnMove() { return PanelOnMove(*this, event); }
KS_GUI_EVENT* KC_GUI_PANEL9::OnPress() { return PanelOnPress(*this, event); }
KS_GUI_EVENT* KC_GUI_PANEL9::OnRelease() { return PanelOnRelease(*this, event); }

void KC_GUI_PANEL9::Draw() {
    if (!built) return;
    for (KCQuad* piece : pieces) DrawMesh(*piece);
}

void KC_GUI_PANEL9::SetSize(int w, int h) {
    // Before the first restore both minimums are 0, so a positive request is stored as given and
    // clamped once the textures are known.
    width = std::max(minimumWidth, static_cast<float>(w));
    height = std::max(minimumHeight, static_cast<float>(h));
    Layout();
    if (hotSpot != nullptr) {
        hotSpot->a = width;
        hotSpot->b = height;
        hotSpotTransform->pivot = {width / 2.0f, height / 2.0f, 0.0f};
    }
}

void KC_GUI_PANEL9::Layout() {
    if (!built) return;
    // What the corners leave over: a width of 200 with corners 16 wide on both sides gives a
    // middle 168 wide.
    const float mw = width - TextureWidth(pieces[TX_1_1]) - TextureWidth(pieces[TX_1_3]);
    const float mh = height - TextureHeight(pieces[TX_1_1]) - TextureHeight(pieces[TX_3_1]);
    auto size = [](KCQuad* q, float w, float h) {
        ResizeQuad(q, w, h);
        q->UpdateTexCoords();
    };
    size(pieces[TX_2_2], mw, mh);
    size(pieces[TX_1_2], mw, TextureHeight(pieces[TX_1_2]));
    size(pieces[TX_3_2], mw, TextureHeight(pieces[TX_3_2]));
    size(pieces[TX_2_1], TextureWidth(pieces[TX_2_1]), mh);
    size(pieces[TX_2_3], TextureWidth(pieces[TX_2_3]), mh);
    const float cw = pieces[TX_2_2]->Width() / 2.0f;
    const float ch = pieces[TX_2_2]->Height() / 2.0f;
    // Each piece is moved by its pivot, counted from the anchor in the last argument (0 top left
    // to 8 bottom right, by rows). With a middle of 168 by 68, the top left piece has its pivot 84
    // right of and 34 below its own bottom right corner, which puts that corner on the middle's
    // top left corner.
    pieces[TX_2_2]->SetHotSpot(0.0f, 0.0f, 4);
    pieces[TX_1_1]->SetHotSpot(cw, ch, 8);
    pieces[TX_1_2]->SetHotSpot(0.0f, ch, 7);
    pieces[TX_1_3]->SetHotSpot(-cw, ch, 6);
    pieces[TX_2_1]->SetHotSpot(cw, 0.0f, 5);
    pieces[TX_2_3]->SetHotSpot(-cw, 0.0f, 3);
    pieces[TX_3_1]->SetHotSpot(cw, -ch, 2);
    pieces[TX_3_2]->SetHotSpot(0.0f, -ch, 1);
    pieces[TX_3_3]->SetHotSpot(-cw, -ch, 0);
}

void KC_GUI_PANEL9::RestoreResources() {
    if (built) {
        for (int i = 0; i < kPieces; ++i) RestoreQuadTexture(pieces[i], textureNames[i]);
        SetAlpha(alpha);
        return;
    }
    built = true;
    // No transform is passed, so the quads do not share the widget's; their own are parented to it
    // further down.
    for (int i = 0; i < kPieces; ++i) pieces[i] = NewWidgetQuad(AcquireTexture(textureNames[i]), nullptr);
    // Edges tile along their length, the middle both ways, corners never.
    pieces[TX_1_2]->state |= RS_WRAP_U;
    pieces[TX_3_2]->state |= RS_WRAP_U;
    pieces[TX_2_1]->state |= RS_WRAP_V;
    pieces[TX_2_3]->state |= RS_WRAP_V;
    pieces[TX_2_2]->state |= RS_WRAP_U | RS_WRAP_V;
    minimumWidth = TextureWidth(pieces[TX_1_1]) + TextureWidth(pieces[TX_1_3]);
    minimumHeight = TextureHeight(pieces[TX_1_1]) + TextureHeight(pieces[TX_3_1]);
    // A size below the minimum is clamped (0 means the minimum).
    width = std::max(width, minimumWidth);
    height = std::max(height, minimumHeight);
    // The hot spot's own transform keeps its rectangle centred on the
    // widget position whatever pivot the widget transform has.
    hotSpotTransform = new KS_TRANSFORM3;
    hotSpotTransform->parent = transform;
    hotSpotTransform->pivot = {width / 2.0f, height / 2.0f, 0.0f};
    hotSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(width, height, hotSpotTransform));
    for (KCQuad* piece : pieces) piece->transform->parent = transform;
    // Layout returns early unless built is set, and it needs the pieces and the clamped size, so
    // it comes after them.
    Layout();
    SetAlpha(alpha);
}

void KC_GUI_PANEL9::ReleaseResources() {
    for (KCQuad* piece : pieces) DropQuadTexture(piece);
}

void KC_GUI_PANEL9::SetAlpha(float a) {
    for (KCQuad* piece : pieces) SetQuadAlpha(piece, a);
}

KC_GUI_OBJECT* LoadGuiPanel9(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID"})) return nullptr;
    // Same order as the Piece enum, so one index picks the matching key, name and quad.
    static const char* const kKeys[KC_GUI_PANEL9::kPieces] = {"TX_1_1", "TX_1_2", "TX_1_3", "TX_2_1", "TX_2_2",
                                                               "TX_2_3", "TX_3_1", "TX_3_2", "TX_3_3"};
    std::array<std::string, KC_GUI_PANEL9::kPieces> names;
    for (int i = 0; i < KC_GUI_PANEL9::kPieces; ++i) names[i] = node.attribute(kKeys[i]).value();
    auto* panel = new KC_GUI_PANEL9(GuiInt(node, "ID"), std::move(names));
    panel->movable = GuiFlag(node, "MOVABLE", false);
    ReadGuiObjectCommon(panel, node);
    return panel;
}

}  // namespace KEL
