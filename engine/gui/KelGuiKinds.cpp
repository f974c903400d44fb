// The engine's widget kinds by element name. Each kind's loader lives in its
// own file pair; a new kind adds one line here.
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/gui/KelGuiXml.h"

namespace KEL {

void RegisterGuiLoaders() {
    RegisterGuiLoader("WLABEL", &LoadGuiWLabel);
}

}  // namespace KEL
