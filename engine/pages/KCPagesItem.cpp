/*
 * A grid cell that takes its size, properties and optional widget tree from XML and then lives on
 * messages. Message routes each code to a virtual method, so a derived cell changes its behaviour
 * by overriding that method and not the switch. Drawing, resources and mouse input go on to the
 * widget tree when there is one. Load hangs the tree's root from the cell's transform, so placing
 * the cell also places its widgets.
 */
#include "engine/pages/KCPagesItem.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/KelText.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/platform/KCInputState.h"

namespace KEL {

KCPagesItem::KCPagesItem() {
    name = "KCPagesItem";
    id = -1;
}

KCPagesItem::KCPagesItem(const pugi::xml_node& element, int index, KCStringTable* table) : KCPagesItem() {
    id = index;
    Load(element, table);
}

// gui keeps its null initializer here, so the two destructors can't delete the same tree.
KCPagesItem::KCPagesItem(const KCPagesItem& other)
    : KC_BASE(other),
      width(other.width),
      height(other.height),
      properties(other.properties),
      transform(other.transform) {
    if (other.gui != nullptr) {
        std::fprintf(stderr, "pages: cell %d copied without its widget tree (trees are never shared)\n",
                     static_cast<int>(other.id));
    }
}

KCPagesItem::~KCPagesItem() { delete gui; }

KC_GUI_OBJECT* KCPagesItem::FindWidget(int id) const {
    return gui != nullptr && gui->root != nullptr ? gui->root->FindById(id) : nullptr;
}

void KCPagesItem::Load(const pugi::xml_node& element, KCStringTable* table) {
    // Seeded with the present size, so a number that is not parsed keeps its old value.
    int size[2] = {width, height};
    ParseIntPair(size, element.attribute("size").value());
    width = size[0];
    height = size[1];
    if (const pugi::xml_node guiNode = element.child("GUI")) {
        delete gui;
        gui = new KCGUI_Root;
        // The root holds a raw pointer into this cell, so the cell must stay at its address while
        // the tree lives.
        gui->root->transform->parent = &transform;
        gui->Load(guiNode);
        // Runs after gui->Load, because the labels exist only once the tree has been read.
        LocalizeGuiLabels(gui->root, table);
    }
    if (const pugi::xml_node map = element.child("property")) properties.Load(map);
}

KCPagesItem* KCPagesItem::Clone() const { return new KCPagesItem(*this); }

void KCPagesItem::Unload() {}

KCProperty* KCPagesItem::GetProperty(const std::string& key) { return properties.Find(key); }

void KCPagesItem::RestoreResources() {
    if (gui != nullptr) gui->RestoreResources();
}

void KCPagesItem::ReleaseResources() {
    if (gui != nullptr) gui->ReleaseResources();
}

void KCPagesItem::Draw() {
    if (gui != nullptr) gui->Draw();
}

void KCPagesItem::Update() {}

void KCPagesItem::Refresh() {}

bool KCPagesItem::PointerInside() const {
    if (g_MousePosition == nullptr) return false;
    const KS_TRANSFORM3 world = gui != nullptr ? gui->root->transform->GetWorld() : transform.GetWorld();
    const float dx = std::abs(static_cast<float>(g_MousePosition[0]) - world.position.x);
    const float dy = std::abs(static_cast<float>(g_MousePosition[1]) - world.position.y);
    // The halves are integer divisions: a width of 101 gives 50, so a pointer 50 px from the
    // centre is inside and one 51 px away is not.
    return dx <= static_cast<float>(width / 2) && dy <= static_cast<float>(height / 2);
}

int KCPagesItem::OnMouseUp(int) {
    if (gui != nullptr) {
        // Widgets are asked first. The rectangle test decides only when none of them answered, and
        // lastEvent then becomes null.
        gui->lastEvent = gui->root->DispatchRelease();
        if (gui->lastEvent != nullptr) return MSG_RESULT_HANDLED;
    }
    return PointerInside() ? MSG_RESULT_HANDLED : 0;
}

int KCPagesItem::OnMouseDown(int) {
    // The result stays 0 even when a widget answered; only lastEvent tells.
    if (gui != nullptr) gui->lastEvent = gui->root->DispatchPress();
    return 0;
}

int KCPagesItem::OnMouseMove() {
    if (gui != nullptr) gui->lastEvent = gui->root->DispatchMove();
    return 0;
}

void KCPagesItem::SetGuiVisible(int widgetId, bool visible) {
    if (gui == nullptr) return;
    if (KC_GUI_OBJECT* widget = gui->root->FindById(widgetId)) widget->SetVisible(visible);
}

int KCPagesItem::Message(int msg, float a, float b, float, void* param) {
    switch (msg) {
        case MSG_UPDATE: Update(); return 0;
        case MSG_DRAW: Draw(); return 0;
        // A position message also resets z to 0.
        case MSG_SET_POSITION: transform.position = {a, b, 0.0f}; return 1;
        case MSG_GET_WIDTH: return width;
        case MSG_GET_HEIGHT: return height;
        case MSG_SET_PARENT_TRANSFORM: transform.parent = static_cast<KS_TRANSFORM3*>(param); return 0;
        case MSG_MOUSE_DOWN: return OnMouseDown(MouseButtonOf(param));
        case MSG_MOUSE_UP: return OnMouseUp(MouseButtonOf(param));
        case MSG_MOUSE_MOVE: return OnMouseMove();
        case MSG_RESTORE_RESOURCES: RestoreResources(); return 1;
        case MSG_RELEASE_RESOURCES: ReleaseResources(); return 1;
        case MSG_REFRESH: Refresh(); return 1;
        default: return 0;
    }
}

}  // namespace KEL
