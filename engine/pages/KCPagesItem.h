#pragma once
// A cell of a paged grid: its index (the base id; -1 for a cell made without
// an element), its size, a property map, an optional widget tree it owns,
// and the transform its tree hangs from (whose parent is the grid's content
// transform). Levels, packs, shop items and trophy items derive from it.
//
// The grid lends the cell's tree to its drawing container while the cell is
// visible; the tree is deleted once, by the cell.
#include <string>

#include <pugixml.hpp>

#include "engine/bots/KC_BASE.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/render/KS_TRANSFORM3.h"

class KCStringTable;

namespace KEL {

class KCGUI_Root;

class KCPagesItem : public KC_BASE {
public:
    int width = 0;   // "size"
    int height = 0;
    KCPropertyMap properties;
    KCGUI_Root* gui = nullptr;  // owned; null without a "GUI" child
    KS_TRANSFORM3 transform;    // parent of the widget tree

    // Index -1, no widget tree.
    KCPagesItem();
    // Id := index, then Load.
    KCPagesItem(const pugi::xml_node& element, int index, KCStringTable* table);
    // The index, size, properties and transform; a widget tree is never
    // shared, so a copy of a cell with one gets none (logged).
    KCPagesItem(const KCPagesItem& other);
    KCPagesItem& operator=(const KCPagesItem&) = delete;
    ~KCPagesItem() override;

    // The table of cell messages: update, draw, position, size, parent
    // transform, mouse, resources, refresh. Others answer 0.
    int Message(int msg, float a, float b, float c, void* param) override;

    // "size" (two integers; fewer leave it), a "GUI" child as a new widget
    // tree under the cell's transform with its labels localized through the
    // table (none without one), replacing an earlier tree, and the "property"
    // child's key/value items. A tree replaced here must not be lent to a
    // grid's container at that moment.
    void Load(const pugi::xml_node& element, KCStringTable* table);

    // A copy of the cell as its own class (a grid copy clones its cells);
    // classes that add data override it.
    virtual KCPagesItem* Clone() const;
    // Lets go of what the cell loaded; the base does nothing.
    virtual void Unload();
    // The widget with that id in the cell's tree; null without a tree or
    // such a widget. Widget<T> also gives null for a widget of another class.
    KC_GUI_OBJECT* FindWidget(int id) const;
    template <class T>
    T* Widget(int id) const {
        return dynamic_cast<T*>(FindWidget(id));
    }
    // The property of that key; null when the cell has none.
    virtual KCProperty* GetProperty(const std::string& key);
    // The widget tree's textures (nothing without a tree).
    virtual void RestoreResources();
    virtual void ReleaseResources();
    // Draws the widget tree by levels (grids draw through their container).
    virtual void Draw();
    // Per frame; the base does nothing.
    virtual void Update();
    // A release: a widget of the tree answering the release traversal, or
    // the pointer inside the cell's width x height rectangle centred on the
    // tree's root (the cell's transform without a tree), edges included,
    // answers MSG_RESULT_HANDLED; else 0. The tree's answer is kept as its
    // last event.
    virtual int OnMouseUp(int button);
    // The press and move traversals of the tree; the answer is kept; 0.
    virtual int OnMouseDown(int button);
    virtual int OnMouseMove();
    // Brings what the cell shows up to date; the base does nothing.
    virtual void Refresh();

    // The widget with that id in the tree, with its subtree, becomes visible
    // or hidden; nothing without a tree or such a widget.
    void SetGuiVisible(int id, bool visible);

private:
    bool PointerInside() const;
};

}  // namespace KEL

using KEL::KCPagesItem;
