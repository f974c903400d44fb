#pragma once
// A node of the retained widget tree. This holds what the show and hide
// effects drive (children, visibility, transform, opacity); the widget tree
// adds the event record, the parent link, the handlers, the traversals and
// the drawing around these fields.
#include <vector>

#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

class KC_GUI_OBJECT {
public:
    std::vector<KC_GUI_OBJECT*> children;  // owned, in document order
    bool visible = true;
    KS_TRANSFORM3* transform;              // owned
    float alpha = 1.0f;

    KC_GUI_OBJECT();
    KC_GUI_OBJECT(const KC_GUI_OBJECT&) = delete;
    KC_GUI_OBJECT& operator=(const KC_GUI_OBJECT&) = delete;
    virtual ~KC_GUI_OBJECT();

    // Applies an opacity 0..1 to the widget's drawing; the base draws nothing.
    virtual void SetAlpha(float value);

    // The visible flag of the object and every descendant.
    void SetVisible(bool value);
    // The alpha of the object, then of each child's subtree, then the
    // object's own SetAlpha.
    void SetAlphaRecursive(float value);
};

}  // namespace KEL

using KEL::KC_GUI_OBJECT;
