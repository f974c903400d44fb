#pragma once
// The holder of one widget tree: a plain root object whose children are the
// loaded widgets, and the drawing levels (level 0 the root's children,
// level 1 theirs, ...), each grouped by texture so that widgets of one
// texture are drawn next to each other.
#include <vector>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"

namespace KEL {

class KCGUI_Root {
public:
    KS_GUI_EVENT* lastEvent = nullptr;  // the answer of the owner's last traversal
    KC_GUI_OBJECT* root;                // owned, id 0
    std::vector<std::vector<KC_GUI_OBJECT*>> levels;  // not owned, each in drawing order

    KCGUI_Root();
    // Deletes the root object and with it the whole tree.
    ~KCGUI_Root();
    KCGUI_Root(const KCGUI_Root&) = delete;
    KCGUI_Root& operator=(const KCGUI_Root&) = delete;

    // Fills the root from the widget elements that are children of the node
    // (unknown or rejected ones skipped) and rebuilds the levels. Resources
    // are not restored.
    void Load(const pugi::xml_node& node);
    // Level by level from 0, each widget's Draw in level order (invisible
    // widgets whose Draw does not test the flag are drawn too); the root
    // object is not drawn.
    void Draw();
    // Restores the tree, then groups the levels by the textures now held.
    void RestoreResources();
    void ReleaseResources();
    // Appends the object's descendants below level depth + 1, depth first;
    // called with -1 and the root after the levels were emptied.
    void BuildLayers(int depth, KC_GUI_OBJECT* object);
    // Within each level, brings the widgets of one texture together.
    void SortLayersByTexture();
    // Empties the levels, then BuildLayers(-1, root) and SortLayersByTexture().
    void RebuildLayers();
};

}  // namespace KEL

using KEL::KCGUI_Root;
