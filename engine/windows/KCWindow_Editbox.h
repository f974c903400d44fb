#pragma once
// A text-entry box: a line box (id 2) that keeps the keyboard focus and takes
// every character its font draws, an OK button (3), a cancel button (4) and
// a hint label (5) shown when a non-empty text is refused, or saying why a
// key typed nothing (a character the font lacks, a full box). The text is
// checked by an optional validator on every button release and again when
// OK is pressed: an empty (or blank) or refused text keeps the box open with
// the error look. OK answers the text without the blanks at its ends.
#include <string>

#include "engine/windows/KCWindow.h"

namespace KEL {
class KC_GUI_BUTTON5;
class KC_GUI_LINEBOX;
class KC_GUI_WLABEL;
}  // namespace KEL

class KCWindow_Editbox : public KCWindow {
public:
    static constexpr int kLineBox = 2;
    static constexpr int kOk = 3;
    static constexpr int kCancel = 4;
    static constexpr int kHint = 5;

    KEL::KC_GUI_LINEBOX* lineBox = nullptr;  // widget 2 when it is a line box
    KEL::KC_GUI_BUTTON5* okButton = nullptr; // widget 3 when it is a button
    KEL::KC_GUI_WLABEL* hint = nullptr;      // widget 5 when it is a label
    KS_COLOR textColor = 0xFFFFFFFFu;
    KS_COLOR errorTextColor = 0xFFFF0000u;
    // Text keys of the hint for a key that typed nothing ("refused_letter",
    // "refused_full"); empty: no hint for it.
    std::string refusedLetterKey;
    std::string refusedFullKey;
    // 1 OK, 0 cancel, with the line box's text.
    Closure<void(int, std::wstring)> answer;
    // True when the text is acceptable.
    void* validatorUser = nullptr;
    bool (*validator)(void* user, const std::wstring& text) = nullptr;

    // The base release, then the text check; the line box keeps the focus.
    KS_GUI_EVENT* OnMouseUp(int button) override;
    // The base press (keys edit the line box), then the reason for a key
    // that typed nothing, in the hint.
    int OnMouseDown(int button) override;
    void OnLoadGui(const pugi::xml_node& gui) override;
    // "text_color" and "text_color_error", hexadecimal AARRGGBB; the hint
    // keys "refused_letter" and "refused_full".
    void OnLoadSettings(const pugi::xml_node& settings) override;
    // An empty line box in the text colour, OK in the disabled look.
    void OnShowBegin() override;
    // The line box takes the keyboard focus.
    void OnShown() override;
    // OK with an acceptable text, or cancel: the answer callback, then the
    // box closes. OK with an empty or refused text: the error look, and the
    // box stays open.
    void OnControl(int id) override;

    // The line box's text; empty without one.
    std::wstring GetText() const;
    // OK's look (normal, or the disabled frame) and the hint: hidden, shown
    // again for a refused non-empty text.
    void UpdateOk(bool ok);

private:
    // Checks the text: OK's look, the hint and the text colour; whether it
    // is acceptable.
    bool CheckText();
    // The line box's text colour, on screen at once.
    void SetTextColor(KS_COLOR color);
    std::wstring Localized(const std::string& key) const;
    void ShowHint(const std::wstring& text);

    std::wstring hintText_;  // the hint label's own text (the refused name)
    bool hintTextKept_ = false;
    bool refusalShown_ = false;
};
