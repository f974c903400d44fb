#include "engine/windows/KCWindow_Editbox.h"

#include "engine/core/KelText.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/render/KCQuad.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"

const wchar_t KCWindow_Editbox::kRefused[] = L" \\*/.-+=_?&^!@#$%(){}[]|><,`~;:";

KS_GUI_EVENT* KCWindow_Editbox::OnMouseUp(int button) {
    KS_GUI_EVENT* event = KCWindow::OnMouseUp(button);
    // A click on OK has closed the box or shown the error look already.
    if (lineBox == nullptr || inTransition || closed) return event;
    CheckText();
    // A press on a button takes the capture from the other widgets: the
    // line box gets the keyboard focus back.
    lineBox->SetCapturedRecursive(true);
    return event;
}

bool KCWindow_Editbox::CheckText() {
    const std::wstring text = GetText();
    if (text.empty()) {
        UpdateOk(false);
        return false;
    }
    const bool ok = validator == nullptr || validator(validatorUser, text);
    UpdateOk(ok);
    SetTextColor(ok ? textColor : errorTextColor);
    return ok;
}

void KCWindow_Editbox::SetTextColor(KS_COLOR color) {
    if (lineBox == nullptr) return;
    lineBox->fontColor = color;
    // A built line box took its colour into the font's quad: repaint it,
    // keeping the present opacity.
    if (lineBox->font != nullptr && lineBox->font->quad != nullptr) {
        lineBox->font->quad->SetColor(color);
        lineBox->SetAlpha(lineBox->alpha);
    }
}

void KCWindow_Editbox::OnLoadGui(const pugi::xml_node&) {
    okButton = dynamic_cast<KEL::KC_GUI_BUTTON5*>(gui->root->FindById(kOk));
    lineBox = dynamic_cast<KEL::KC_GUI_LINEBOX*>(gui->root->FindById(kLineBox));
    if (lineBox != nullptr) {
        lineBox->focusLocked = true;
        lineBox->forbidden = kRefused;
    }
    hint = dynamic_cast<KEL::KC_GUI_WLABEL*>(gui->root->FindById(kHint));
}

void KCWindow_Editbox::OnLoadSettings(const pugi::xml_node& settings) {
    if (pugi::xml_attribute a = settings.attribute("text_color")) textColor = KEL::ParseHex(a.value());
    if (pugi::xml_attribute a = settings.attribute("text_color_error")) errorTextColor = KEL::ParseHex(a.value());
}

void KCWindow_Editbox::OnShowBegin() {
    if (lineBox == nullptr) return;
    SetTextColor(textColor);
    lineBox->SetText(L"");
    UpdateOk(false);
}

void KCWindow_Editbox::OnShown() {
    if (lineBox != nullptr) lineBox->SetCapturedRecursive(true);
}

void KCWindow_Editbox::OnControl(int id) {
    int ok = 0;
    if (id == kOk) {
        // Typing since the last release is not checked yet: check now.
        if (!CheckText()) return;
        ok = 1;
    } else if (id != kCancel) {
        return;
    }
    if (answer.fn != nullptr) answer.fn(answer.object, ok, GetText());
    KCWindow* open = manager != nullptr ? manager->FindOpenWindow(name) : this;
    if (open != nullptr) open->Hide(false);
}

std::wstring KCWindow_Editbox::GetText() const { return lineBox != nullptr ? lineBox->GetText() : std::wstring(); }

void KCWindow_Editbox::UpdateOk(bool ok) {
    if (okButton == nullptr) return;
    if (hint != nullptr) hint->SetVisible(false);
    if (ok) {
        okButton->SetState(KEL::KC_GUI_BUTTON5::kNormal);
    } else {
        okButton->SetState(KEL::KC_GUI_BUTTON5::kDisabled);
        if (hint != nullptr && !GetText().empty()) hint->SetVisible(true);
    }
}
