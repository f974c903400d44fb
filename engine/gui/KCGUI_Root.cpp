/*
 * Loads a widget tree from XML and flattens it into levels by depth, which Draw walks in order so
 * that a parent is drawn before its children. The levels hold plain pointers into the tree, so
 * RebuildLayers has to run after the tree changes.
 */
#include "engine/gui/KCGUI_Root.h"

#include <utility>

#include "engine/gui/KelGuiXml.h"

namespace KEL {

KCGUI_Root::KCGUI_Root() : root(new KC_GUI_OBJECT(0)) {}

KCGUI_Root::~KCGUI_Root() { delete root; }

void KCGUI_Root::Load(const pugi::xml_node& node) {
    for (KC_GUI_OBJECT* child : root->children) delete child;
    root->children.clear();
    lastEvent = nullptr;  // it may have been a deleted widget's record
    for (pugi::xml_node element = node.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        root->Attach(CreateGuiObject(element));
    }
    // Until this call the levels still point at the widgets deleted above.
    RebuildLayers();
}

void KCGUI_Root::Draw() {
    for (std::size_t level = 0; level < levels.size(); ++level) {
        // A copy: a widget's Draw may not change what this pass walks.
        const std::vector<KC_GUI_OBJECT*> widgets = levels[level];
        for (KC_GUI_OBJECT* widget : widgets) widget->Draw();
    }
}

void KCGUI_Root::RestoreResources() {
    root->RestoreResourcesRecursive();
    // Textures are known only now: group the levels by them again.
    SortLayersByTexture();
}

void KCGUI_Root::ReleaseResources() { root->ReleaseResourcesRecursive(); }

// depth is the level of the object itself. The root comes in at -1, so its children fill level 0
// and it is in no level.
void KCGUI_Root::BuildLayers(int depth, KC_GUI_OBJECT* object) {
    if (object == nullptr || depth < -1) return;
    const std::size_t next = static_cast<std::size_t>(depth + 1);
    if (next == levels.size()) levels.emplace_back();
    if (next >= levels.size()) return;
    for (KC_GUI_OBJECT* child : object->children) {
        // levels is indexed afresh for each child because the recursion can append a level and
        // move the storage.
        levels[next].push_back(child);
        BuildLayers(depth + 1, child);
    }
}

void KCGUI_Root::SortLayersByTexture() {
    for (std::vector<KC_GUI_OBJECT*>& level : levels) {
        for (std::size_t j = 0; j < level.size(); ++j) {
            KS_TEXTURE* t = level[j]->GetTexture();
            std::size_t i = j;
            // Swaps later widgets with texture t up behind the first: A B C A becomes A A C B, so
            // the order within a level is not kept.
            for (std::size_t k = j; k < level.size(); ++k) {
                if (level[k]->GetTexture() == t) {
                    std::swap(level[k], level[i]);
                    ++i;
                }
            }
        }
    }
}

void KCGUI_Root::RebuildLayers() {
    levels.clear();
    BuildLayers(-1, root);
    SortLayersByTexture();
}

}  // namespace KEL
