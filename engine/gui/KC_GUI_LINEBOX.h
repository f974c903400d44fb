#pragma once
// The one-line text entry: a background, an input area inside it, a text
// drawn with the widgets' bitmap font, a blinking caret and editing by
// keyboard. It has the keyboard focus while its captured flag is set; keys
// reach it through the press walk and are read from the input state.
#include <climits>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCBitmapFont;
class KCQuad;

namespace KEL {

class KC_GUI_LINEBOX : public KC_GUI_OBJECT {
public:
    // The input area's distances from the background's edges.
    float marginLeft = 4.0f, marginTop = 4.0f, marginRight = 4.0f, marginBottom = 4.0f;
    std::wstring text;
    std::wstring forbidden;  // characters never inserted
    bool drawnOnly = false;  // only characters the font has a glyph for
    KS_HOTSPOT* inputArea = nullptr;  // owned, made at the first restore
    KS_TRANSFORM3* inputTransform;    // owned, parent the widget transform
    KCBitmapFont* font = nullptr;
    KCQuad* background = nullptr;     // owned, on the widget transform
    std::string textureName;          // "TEXTURE"
    std::string fontTextureName;      // "FONT_TEXTURE"
    std::string fontName;             // "FONT", the font description
    KS_COLOR fontColor = 0xFFFFFFFFu;
    KS_TRANSFORM3* textOrigin;        // owned, parent the input area's transform
    int alignment = 3;                // hot-spot code: 3 left, 4 centre, 5 right
    int caret = 0;                    // 0..text length
    unsigned maxLength = 0xFFFFFFFFu;
    int maxPixelWidth = INT_MAX;
    bool caretShown = true;
    bool focusLocked = false;         // pointer presses leave the focus alone
    float blinkTime = 0.5f;
    float blinkTimer = 0.5f;
    bool ownsFont = true;
    bool built = false;
    // Why the last key typed nothing: it was taken (or was no character),
    // the character is refused or not in the font, or the box is full.
    enum Refusal { kTaken = 0, kNotALetter = 1, kFull = 2 };
    Refusal refused = kTaken;

    KC_GUI_LINEBOX(int id, std::string texture, std::string fontTexture, std::string font);
    ~KC_GUI_LINEBOX() override;

    // The caret blinks while the box has the focus and hides without it.
    KS_GUI_EVENT* Update() override;
    void Draw() override;
    // A left press (focus not locked) takes or gives away the focus (code 7
    // inside the input area); with the focus, a key edits the text: backspace,
    // delete, left and right arrows, or a typed character inserted at the
    // caret (code 10) when it is allowed, drawn by the font (with
    // `drawnOnly`) and fits;
    // `refused` says why one was not.
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    // First time: the font, the background and the input area. Later: the
    // textures again when they were released.
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;

    // Replaces the text when it fits the limits and the input area (only once
    // built); the caret goes to 0. Otherwise nothing changes.
    void SetText(const std::wstring& value);
    std::wstring GetText() const { return text; }
    void SetMargins(float left, float top, float right, float bottom);
    // 0, 3, 6 left; 1, 4, 7 centre; 2, 5, 8 right; the text origin sits half
    // the font's inset inside the chosen edge. Nothing without a font.
    void SetAlignment(int code);

    // True when c may be typed: not 0, not a tab, in the Basic Multilingual
    // Plane and not forbidden.
    bool IsTypeable(unsigned c) const;

private:
    void Build();
    void ClampCaret();
    int Width(const std::wstring& s) const;
};

// "LINEBOX": requires "ID", "TEXTURE", "FONT", "FONT_TEXTURE"; the common
// keys, then "MAXLEN", "MAXLENPIX", "TEXT", "CARRY_BLINK_TIME", "FONT_COLOR",
// "ALIGNMENT" and the child "INPUT_AREA" (four margins).
KC_GUI_OBJECT* LoadGuiLineBox(const pugi::xml_node& node);

}  // namespace KEL
