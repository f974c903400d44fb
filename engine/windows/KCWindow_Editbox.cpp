#include "engine/windows/KCWindow_Editbox.h"

#include "engine/core/KelText.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/render/KCQuad.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/resources/KCStringTable.h"
#include "engine/windows/KCWindowManager.h"

namespace {

// The text without the blanks at its ends.
std::wstring Trim(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::wstring();
    const std::size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

int KCWindow_Editbox::OnMouseDown(int button) {
    const int answer = KCWindow::OnMouseDown(button);
    if (lineBox == nullptr || hint == nullptr || !lineBox->captured) return answer;
    // A key that typed nothing says why under the box, until the next key.
    const std::string& reason = lineBox->refused == KEL::KC_GUI_LINEBOX::kNotALetter ? refusedLetterKey
                                : lineBox->refused == KEL::KC_GUI_LINEBOX::kFull     ? refusedFullKey
                                                                                     : std::string();
    refusalShown_ = !reason.empty();
    if (refusalShown_) ShowHint(Localized(reason));
    return answer;
}

std::wstring KCWindow_Editbox::Localized(const std::string& key) const {
    KCStringTable* strings = manager != nullptr ? manager->strings : nullptr;
    return strings != nullptr ? strings->GetTextW(key) : std::wstring(key.begin(), key.end());
}

void KCWindow_Editbox::ShowHint(const std::wstring& text) {
    if (hint == nullptr) return;
    // The label's own text (the refused-name hint) is kept the first time.
    if (!hintTextKept_) {
        hintText_ = hint->text;
        hintTextKept_ = true;
    }
    hint->SetTextWide(text);
    hint->SetVisible(true);
}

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
    const std::wstring text = Trim(GetText());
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
    // A name may hold any character the box's font draws (blanks, hyphens,
    // apostrophes, full stops ...): nothing is refused by list.
    if (lineBox != nullptr) {
        lineBox->focusLocked = true;
        lineBox->drawnOnly = true;
    }
    hint = dynamic_cast<KEL::KC_GUI_WLABEL*>(gui->root->FindById(kHint));
}

void KCWindow_Editbox::OnLoadSettings(const pugi::xml_node& settings) {
    if (pugi::xml_attribute a = settings.attribute("text_color")) textColor = KEL::ParseHex(a.value());
    if (pugi::xml_attribute a = settings.attribute("text_color_error")) errorTextColor = KEL::ParseHex(a.value());
    refusedLetterKey = settings.attribute("refused_letter").as_string();
    refusedFullKey = settings.attribute("refused_full").as_string();
}

void KCWindow_Editbox::OnShowBegin() {
    if (lineBox == nullptr) return;
    SetTextColor(textColor);
    lineBox->SetText(L"");
    refusalShown_ = false;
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
    // The blanks at a name's ends are not part of it.
    if (answer.fn != nullptr) answer.fn(answer.object, ok, ok == 1 ? Trim(GetText()) : GetText());
    KCWindow* open = manager != nullptr ? manager->FindOpenWindow(name) : this;
    if (open != nullptr) open->Hide(false);
}

std::wstring KCWindow_Editbox::GetText() const { return lineBox != nullptr ? lineBox->GetText() : std::wstring(); }

void KCWindow_Editbox::UpdateOk(bool ok) {
    if (okButton == nullptr) return;
    okButton->SetState(ok ? KEL::KC_GUI_BUTTON5::kNormal : KEL::KC_GUI_BUTTON5::kDisabled);
    // A refused key's reason stays until the next key.
    if (hint == nullptr || refusalShown_) return;
    if (!ok && !Trim(GetText()).empty()) {
        ShowHint(hintTextKept_ ? hintText_ : hint->text);
    } else {
        hint->SetVisible(false);
    }
}
