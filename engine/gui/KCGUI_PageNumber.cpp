/*
 * Runs a row of page dots and two step buttons that the widget owns and drives itself. Walks enter
 * through the overrides, which try the previous button and then the next, and answers leave as the
 * widget's own event record. A release click moves currentPage, and UpdateButtons then brings both
 * buttons in line before the callback runs. The dot width that drawing relies on is set in
 * RestoreResources, once the texture's size can be read.
 */
#include "engine/gui/KCGUI_PageNumber.h"

#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/G_SPRITE.h"
#include "engine/render/KelRenderTypes.h"

using KEL::KC_GUI_BUTTON5;
using KEL::KC_GUI_OBJECT;

namespace {

constexpr int kMiddleLeft = 3;

// A step button from its element (a missing one gives id 0 and no texture).
KC_GUI_BUTTON5* NewStepButton(const pugi::xml_node& element, KS_TRANSFORM3* parent) {
    auto* button = new KC_GUI_BUTTON5(KEL::GuiInt(element, "ID"), element.attribute("TEXTURE").value());
    button->transform->parent = parent;
    if (const pugi::xml_node t = element.child("TRANSFORM")) button->transform->Parse(t.text().get());
    return button;
}

// Returns the node itself when it is already an element; comments and text between elements are
// skipped, and a null handle comes back when no element is left.
pugi::xml_node NextElement(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}

}  // namespace

void KCGUI_PageDots::Draw() {
    if (sprite == nullptr || pageCount < 2) return;
    const KS_TRANSFORM3 world = transform.GetWorld();
    const float w = sprite->width;
    // With five pages and dots 16 wide, 5 / 2 is 2, so the first dot's left edge lies 32 left of
    // the position and the third dot starts right on it.
    const float x0 = world.position.x - static_cast<float>(pageCount / 2) * w;
    for (int i = 0; i < pageCount; ++i) {
        const float u0 = i == currentPage ? 0.0f : 0.5f;
        const float u1 = u0 + 0.5f;
        // One sprite serves the whole row, so its texture coordinates are set again before each
        // draw.
        sprite->SetUV(0, u0, 0.0f);
        sprite->SetUV(1, u1, 0.0f);
        sprite->SetUV(2, u1, 1.0f);
        sprite->SetUV(3, u0, 1.0f);
        KEL::DrawMeshAt(&sprite->mesh, x0 + static_cast<float>(i) * w, world.position.y, 0.0f, 1.0f, 1.0f);
    }
}

KCGUI_PageNumber::KCGUI_PageNumber(const pugi::xml_node& node)
    : KC_GUI_OBJECT(KEL::GuiInt(node, "ID")), m_lifetime(std::make_shared<int>(0)) {
    page.dots.sprite = new KEL::G_SPRITE;
    page.dots.transform.parent = transform;
    if (const pugi::xml_attribute file = node.attribute("FILE")) page.dots.sprite->SetFile(file.value());
    page.drawPagination = KEL::GuiFlag(node, "DRAW_PAGINATION", true);
    const pugi::xml_node first = NextElement(node.child("BUTTONS").first_child());
    const pugi::xml_node second = first ? NextElement(first.next_sibling()) : pugi::xml_node();
    page.previous = NewStepButton(first, transform);
    page.next = NewStepButton(second, transform);
}

// m_lifetime is a member and is released after this body, so weak pointers from Lifetime have not
// yet expired while the buttons are being deleted.
KCGUI_PageNumber::~KCGUI_PageNumber() {
    delete page.next;
    delete page.previous;
    delete page.dots.sprite;
}

// walk selects the dispatch method to run on the buttons. The next button is not walked at all
// once the previous one has answered.
KS_GUI_EVENT* KCGUI_PageNumber::Forward(KS_GUI_EVENT* (KC_GUI_OBJECT::*walk)()) {
    KS_GUI_EVENT* answer = (page.previous->*walk)();
    if (answer == nullptr) answer = (page.next->*walk)();
    if (answer == nullptr) return nullptr;
    event.code = 0;
    return &event;
}

KS_GUI_EVENT* KCGUI_PageNumber::Update() { return Forward(&KC_GUI_OBJECT::DispatchUpdate); }

KS_GUI_EVENT* KCGUI_PageNumber::OnPress() { return Forward(&KC_GUI_OBJECT::DispatchPress); }

KS_GUI_EVENT* KCGUI_PageNumber::OnMove() { return Forward(&KC_GUI_OBJECT::DispatchMove); }

KS_GUI_EVENT* KCGUI_PageNumber::OnRelease() {
    int step = 0;
    // An answer of the previous button other than a click is dropped, and the release then goes on
    // to the next button.
    KS_GUI_EVENT* answer = page.previous->DispatchRelease();
    if (answer != nullptr && answer->code == KEL::GUI_EVENT_CLICK) {
        step = -1;
    } else {
        answer = page.next->DispatchRelease();
        if (answer == nullptr || answer->code != KEL::GUI_EVENT_CLICK) return nullptr;
        step = 1;
    }
    // Pages count from 0: with three pages, a next click on page 2 wants page 3 and is refused,
    // which leaves currentPage as it is.
    const int wanted = page.dots.currentPage + step;
    if (wanted >= 0 && wanted < page.dots.pageCount) page.dots.currentPage = wanted;
    UpdateButtons();
    if (page.callback.fn != nullptr) page.callback.fn(page.callback.user);
    event.code = 0;
    return &event;
}

void KCGUI_PageNumber::UpdateButtons() {
    const int current = page.dots.currentPage;
    // With a single page both tests hold, so both buttons are disabled.
    page.next->SetState(current == page.dots.pageCount - 1 ? KC_GUI_BUTTON5::kDisabled : KC_GUI_BUTTON5::kNormal);
    page.next->DispatchMove();
    page.previous->SetState(current == 0 ? KC_GUI_BUTTON5::kDisabled : KC_GUI_BUTTON5::kNormal);
    page.previous->DispatchMove();
}

// Both values are stored as given, and the callback is not called, so a grid that sets the pages
// here is not told of its own change.
void KCGUI_PageNumber::SetPages(int count, int current) {
    page.dots.pageCount = count;
    page.dots.currentPage = current;
    UpdateButtons();
}

void KCGUI_PageNumber::Draw() {
    if (!visible) return;
    if (page.drawPagination) page.dots.Draw();
    page.previous->DrawTree();
    page.next->DrawTree();
}

void KCGUI_PageNumber::RestoreResources() {
    KEL::G_SPRITE* sprite = page.dots.sprite;
    sprite->Restore();
    const KS_TEXTURE* texture = sprite->mesh.texture;
    // The texture is looked at after Restore. Vertices 1 and 2 are the right-hand corners, so both
    // move to half the texture width, halved as an integer: 65 gives 32.
    if (texture != nullptr) {
        sprite->width = static_cast<float>(texture->width / 2);
        sprite->vertexArray[1].x = sprite->width;
        sprite->vertexArray[2].x = sprite->width;
    }
    sprite->SetHotSpot(0.0f, 0.0f, sprite->hotSpot);
    // The middle-left pivot makes the x passed to DrawMeshAt the dot's left edge, which the
    // spacing in KCGUI_PageDots::Draw counts on.
    sprite->hotSpot = kMiddleLeft;
    sprite->SetHotSpot(0.0f, 0.0f, kMiddleLeft);
    page.previous->RestoreResourcesRecursive();
    page.next->RestoreResourcesRecursive();
}

void KCGUI_PageNumber::ReleaseResources() {
    page.dots.sprite->Release();
    page.previous->ReleaseResourcesRecursive();
    page.next->ReleaseResourcesRecursive();
}

void KCGUI_PageNumber::SetAlpha(float a) {
    page.previous->SetAlphaRecursive(a);
    page.next->SetAlphaRecursive(a);
}

namespace KEL {

KC_GUI_OBJECT* LoadGuiPageNumber(const pugi::xml_node& node) {
    // The check comes before the allocation, so nothing has to be freed when the key is missing.
    if (!HasGuiKeys(node, {"ID"})) return nullptr;
    auto* widget = new KCGUI_PageNumber(node);
    ReadGuiObjectCommon(widget, node);
    return widget;
}

}  // namespace KEL
