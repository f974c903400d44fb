#pragma once
// What game code reads and sets on either kind of check box.
#include "engine/gui/KC_GUI_OBJECT.h"

namespace KEL {

class KC_GUI_CHECKBOX_INTERFACE : public KC_GUI_OBJECT {
public:
    using KC_GUI_OBJECT::KC_GUI_OBJECT;

    virtual bool IsChecked() = 0;
    // Instant: no animation (game code sets boxes this way).
    virtual void SetChecked(bool checked, bool instant) = 0;
};

}  // namespace KEL
