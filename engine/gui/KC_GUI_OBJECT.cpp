#include "engine/gui/KC_GUI_OBJECT.h"

namespace KEL {

KC_GUI_OBJECT::KC_GUI_OBJECT() : transform(new KS_TRANSFORM3) {}

KC_GUI_OBJECT::~KC_GUI_OBJECT() {
    for (KC_GUI_OBJECT* child : children) delete child;
    delete transform;
}

void KC_GUI_OBJECT::SetAlpha(float) {}

void KC_GUI_OBJECT::SetVisible(bool value) {
    visible = value;
    for (KC_GUI_OBJECT* child : children) child->SetVisible(value);
}

void KC_GUI_OBJECT::SetAlphaRecursive(float value) {
    alpha = value;
    for (KC_GUI_OBJECT* child : children) child->SetAlphaRecursive(value);
    SetAlpha(value);
}

}  // namespace KEL
