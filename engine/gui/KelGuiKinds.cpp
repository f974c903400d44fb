// The engine's widget kinds by element name. Each kind's loader lives in its
// own file pair; a new kind adds one line here.
#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_CHECKBOX5.h"
#include "engine/gui/KC_GUI_CHECKBOX_IOS.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_PANEL.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "engine/gui/KC_GUI_PROGRESS_BAR.h"
#include "engine/gui/KC_GUI_SIMPLE_SLIDER.h"
#include "engine/gui/KC_GUI_SLIDER13.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/gui/KelGuiXml.h"

namespace KEL {

// Fills the table that FindGuiLoader searches; FindGuiLoader runs this once, before its first
// search. Names match element names without regard to case. Registering a name again replaces its
// loader, so a loader registered under one of these names before that first search is overwritten
// here, while one registered afterwards wins. RegisterGuiLoader locks the table itself, so this
// must not be called with that lock held.
void RegisterGuiLoaders() {
    RegisterGuiLoader("WLABEL", &LoadGuiWLabel);
    RegisterGuiLoader("IMAGE", &LoadGuiImage);
    RegisterGuiLoader("BUTTON5", &LoadGuiButton5);
    RegisterGuiLoader("PANEL", &LoadGuiPanel);
    RegisterGuiLoader("PANEL9", &LoadGuiPanel9);
    RegisterGuiLoader("CHECKBOX", &LoadGuiCheckBox5);
    RegisterGuiLoader("CHECKBOX_IOS", &LoadGuiCheckBoxIos);
    RegisterGuiLoader("LINEBOX", &LoadGuiLineBox);
    RegisterGuiLoader("LISTBOX", &LoadGuiListBox);
    RegisterGuiLoader("PROGRESS_BAR", &LoadGuiProgressBar);
    RegisterGuiLoader("SLIDER13", &LoadGuiSlider13);
    RegisterGuiLoader("SIMPLESLIDER", &LoadGuiSimpleSlider);
    RegisterGuiLoader("PAGE_NUMBER", &LoadGuiPageNumber);
}

}  // namespace KEL
