/*
 * Finds the message label once the widgets are loaded, fills it from a stored format, and turns a
 * button's id into the callbacks and the closing of the box.
 */
#include "engine/windows/KCWindow_Confirm.h"

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"

KCWindow* KCWindow_Confirm::Create() { return new KCWindow_Confirm; }

void KCWindow_Confirm::OnLoadGui(const pugi::xml_node&) {
    message = dynamic_cast<KEL::KC_GUI_WLABEL*>(gui->root->FindById(kMessage));
}

void KCWindow_Confirm::OnControl(int id) {
    bool yes = false;
    int value = 0;
    switch (id) {
        case kYes: yes = true, value = 1; break;
        case kNo: value = -1; break;
        case kCancel: value = 0; break;
        default: return;
    }
    if (yesNo.fn != nullptr) yesNo.fn(yesNo.object, yes);
    if (answer.fn != nullptr) answer.fn(answer.object, value);
    // Looked up after the callbacks, which may have changed the stack; a box no longer on it is
    // not hidden.
    KCWindow* open = manager != nullptr ? manager->FindOpenWindow(name) : this;
    if (open != nullptr) open->Hide(false);
}

void KCWindow_Confirm::ApplyFormat(const KEL::KS_FORMAT_ARG* args, std::size_t count) {
    if (message == nullptr) return;
    // Kept because the label's text is overwritten below.
    if (format.empty()) format = message->text;
    wchar_t text[kMaxText];
    KEL::FormatWideArgs(text, kMaxText, format.c_str(), args, count);
    message->SetTextWide(text);
}
