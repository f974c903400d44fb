/*
 * Edits and draws one line of text over a background quad. A left press inside the input area sets
 * captured; from then on OnPress takes the last key and typed character from the global input
 * state and edits text at caret. Update only blinks the caret, and Draw places the glyphs one by
 * one from textOrigin, which hangs under inputTransform and so under the widget's transform. Font,
 * background and input area are made by Build at the first restore, which also applies the margins
 * and colour stored before.
 */
#include "engine/gui/KC_GUI_LINEBOX.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KelGuiFont.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KCQuad.h"

namespace KEL {

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;

// Text is edited one wchar_t at a time, so a character must fit 16 bits and not be half of a
// surrogate pair: 0x20AC passes, 0x1F600 and 0xD83D do not.
bool OutsideBmp(unsigned c) { return c > 0xFFFFu || (c >= 0xD800u && c <= 0xDFFFu); }

}  // namespace

KC_GUI_LINEBOX::KC_GUI_LINEBOX(int id, std::string texture, std::string fontTexture, std::string fontDescription)
    : KC_GUI_OBJECT(id),
      inputTransform(new KS_TRANSFORM3),
      textureName(std::move(texture)),
      fontTextureName(std::move(fontTexture)),
      fontName(std::move(fontDescription)),
      textOrigin(new KS_TRANSFORM3) {
    type = GUI_TYPE_LINEBOX;
    inputTransform->parent = transform;
    textOrigin->parent = inputTransform;
}

KC_GUI_LINEBOX::~KC_GUI_LINEBOX() {
    // The textures are dropped through the quads, so this comes before the font and the background
    // are deleted.
    ReleaseResources();
    if (ownsFont) delete font;
    delete background;
    delete inputArea;
    delete textOrigin;
    delete inputTransform;
}

int KC_GUI_LINEBOX::Width(const std::wstring& s) const { return font != nullptr ? font->TextWidth(s.c_str()) : 0; }

// Keeps 0 <= caret <= text.size(); the upper end is the place after the last character.
void KC_GUI_LINEBOX::ClampCaret() {
    if (caret < 0) caret = 0;
    if (static_cast<std::size_t>(caret) > text.size()) caret = static_cast<int>(text.size());
}

bool KC_GUI_LINEBOX::IsTypeable(unsigned c) const {
    return c != 0 && c != kKeyTab && !OutsideBmp(c) && forbidden.find(static_cast<wchar_t>(c)) == std::wstring::npos;
}

KS_GUI_EVENT* KC_GUI_LINEBOX::OnPress() {
    event.code = 0;
    ClampCaret();
    // The left button only decides the focus: captured becomes the result of the hit test, so a
    // press outside gives it up. With focusLocked set the press falls through to the key handling
    // instead.
    if (GuiKeyState(1) == 1 && !focusLocked) {
        captured = HitTest(inputArea, pointerX, pointerY);
        if (captured) event.code = GUI_EVENT_PRESS;
        return Answer();
    }
    if (!captured || g_InputInstance == nullptr) return Answer();
    const int key = g_InputInstance->lastKey;
    if (key != 0) {
        // Any key restarts the blink with the caret shown, so it stays visible while the user
        // types or moves it.
        blinkTimer = blinkTime;
        caretShown = true;
        refused = kTaken;
    }
    switch (key) {
        case kKeyBackspace:
            if (caret > 0) {
                // With "abc" and caret 2 this removes the b and leaves the caret at 1, still just
                // before the c.
                text.erase(static_cast<std::size_t>(caret - 1), 1);
                --caret;
            }
            break;
        case kKeyLeft:
            if (caret > 0) --caret;
            break;
        case kKeyRight:
            if (static_cast<std::size_t>(caret) < text.size()) ++caret;
            break;
        case kKeyDelete:
            if (static_cast<std::size_t>(caret) < text.size()) text.erase(static_cast<std::size_t>(caret), 1);
            break;
        default: {
            const unsigned c = g_InputInstance->typed.empty() ? 0u : static_cast<unsigned>(g_InputInstance->typed[0]);
            refused = kTaken;
            if (c == 0 || IsControlKey(static_cast<unsigned>(key))) break;
            const int width = Width(text);
            const int advance = font != nullptr ? font->GlyphAdvance(c) : 0;
            const float areaWidth = inputArea != nullptr ? inputArea->a : 0.0f;
            // A font without glyphs draws nothing at all: it refuses nothing.
            const bool drawn =
                !drawnOnly || font == nullptr || font->glyphs.empty() || font->FindGlyph(c) != nullptr;
            if (!IsTypeable(c) || !drawn) {
                refused = kNotALetter;
            } else if (text.size() >= maxLength || width >= maxPixelWidth ||
                       areaWidth <= static_cast<float>(width + 2 * advance)) {
                // Two advances must fit beyond the present text: in an area 100 wide with text 80
                // wide, an advance of 9 gives 98 and is taken, while 10 gives 100 and is refused.
                refused = kFull;
            } else if (static_cast<std::size_t>(caret) <= text.size()) {
                text.insert(static_cast<std::size_t>(caret), 1, static_cast<wchar_t>(c));
                ++caret;
                event.code = GUI_EVENT_VALUE_CHANGED;
            }
            break;
        }
    }
    return Answer();
}

KS_GUI_EVENT* KC_GUI_LINEBOX::OnMove() { return nullptr; }

KS_GUI_EVENT* KC_GUI_LINEBOX::Update() {
    if (!captured) {
        caretShown = false;
        return nullptr;
    }
    // The call that finds the timer run out refills it and flips the caret, so each phase lasts
    // about blinkTime.
    if (blinkTimer > 0.0f) {
        blinkTimer -= g_FrameDelta.load();
    } else {
        blinkTimer = blinkTime;
        caretShown = !caretShown;
    }
    return nullptr;
}

// The value is taken whole or not at all, never shortened. A text exactly as wide as the area
// passes here, though typing keeps two advances free.
void KC_GUI_LINEBOX::SetText(const std::wstring& value) {
    if (font == nullptr || inputArea == nullptr) return;
    for (wchar_t c : value) {
        if (OutsideBmp(static_cast<unsigned>(c))) return;
    }
    const int width = Width(value);
    if (value.size() > maxLength || inputArea->a < static_cast<float>(width) || maxPixelWidth < width) return;
    text = value;
    caret = 0;
}

void KC_GUI_LINEBOX::SetAlignment(int code) {
    if (font == nullptr || code < 0 || code > 8) return;
    const float w = inputArea != nullptr ? inputArea->a : 0.0f;
    const float half = static_cast<float>(font->inset) / 2.0f;
    // Codes 0 to 8 form three rows of three, and only the column matters for a single line: 2, 5
    // and 8 all align right, and the middle row's code is the one stored.
    switch (code % 3) {
        case 0:
            // With an area 200 wide and an inset of 10 the origin is 5 - 100 = -95, which is 5
            // inside the left edge.
            textOrigin->position = {half - w / 2.0f, 0.0f, 0.0f};
            alignment = 3;
            break;
        case 1:
            textOrigin->position = {0.0f, 0.0f, 0.0f};
            alignment = 4;
            break;
        default:  // as far inside the right edge as the left alignment is inside the left one
            textOrigin->position = {w / 2.0f - half, 0.0f, 0.0f};
            alignment = 5;
            break;
    }
}

void KC_GUI_LINEBOX::SetMargins(float left, float top, float right, float bottom) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
    // Before Build the values are only stored; Build passes them in again once the area exists.
    if (inputArea == nullptr) return;
    const float bw = background != nullptr ? background->Width() : 0.0f;
    const float bh = background != nullptr ? background->Height() : 0.0f;
    inputArea->a = bw - left - right;
    inputArea->b = bh - top - bottom;
    // Half the difference of opposite margins shifts the centre: left 10 and right 30 on a
    // background 200 wide leave an area of 160, centred at -10.
    inputTransform->position = {(left - right) / 2.0f, (top - bottom) / 2.0f, 0.0f};
    // The area's own centre is its pivot, so hit tests cover exactly the area.
    inputTransform->pivot = {inputArea->a / 2.0f, inputArea->b / 2.0f, 0.0f};
    // The area's width has changed, so the text origin must be worked out again.
    SetAlignment(alignment);
}

void KC_GUI_LINEBOX::Build() {
    built = true;
    KS_TEXTURE* fontTexture = AcquireTexture(fontTextureName);
    KS_TEXTURE* backgroundTexture = AcquireTexture(textureName);
    if (ownsFont) delete font;
    font = NewGuiFont(fontName, fontTexture);
    ownsFont = true;
    font->quad->SetColor(fontColor);
    background = NewWidgetQuad(backgroundTexture, transform);
    CentreQuad(background);
    inputArea = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(background->Width(), background->Height(), inputTransform));
    alignment = 3;
    textOrigin->position = {static_cast<float>(font->inset) / 2.0f - inputArea->a / 2.0f, 0.0f, 0.0f};
    SetMargins(marginLeft, marginTop, marginRight, marginBottom);
}

void KC_GUI_LINEBOX::RestoreResources() {
    if (!built) {
        Build();
    } else {
        RestoreQuadTexture(background, textureName);
        if (font != nullptr) RestoreQuadTexture(font->quad, fontTextureName);
    }
    SetAlpha(alpha);
}

void KC_GUI_LINEBOX::ReleaseResources() {
    if (font != nullptr) DropQuadTexture(font->quad);
    DropQuadTexture(background);
}

void KC_GUI_LINEBOX::SetAlpha(float a) {
    SetQuadAlpha(background, a);
    if (font != nullptr) SetQuadAlpha(font->quad, a);
}

void KC_GUI_LINEBOX::Draw() {
    if (background != nullptr) DrawMesh(*background);
    if (font == nullptr || font->quad == nullptr) return;
    ClampCaret();
    KS_TRANSFORM3* glyphs = font->quad->transform;
    // Parent and alignment belong to the font, so they are borrowed for this draw and put back at
    // the end; a return in between would leave them changed.
    KS_TRANSFORM3* savedParent = glyphs->parent;
    const int savedAlignment = font->alignment;
    glyphs->parent = textOrigin;
    font->alignment = alignment;
    const int x0 = font->LineOffsetX(text.c_str());
    // The clamp keeps the conversion to int in range, since casting a float too large for int is
    // undefined.
    const int y = -static_cast<int>(std::clamp(marginBottom, -1.0e6f, 1.0e6f));
    int sum = 0;
    // Runs one step past the last character so that a caret at the end is drawn too: for "ab" and
    // caret 2 it comes in the third pass.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (static_cast<int>(i) == caret && caretShown) font->DrawGlyph('|', x0 + sum - 2, y);
        if (i == text.size()) break;
        sum += font->DrawGlyph(static_cast<unsigned>(text[i]), x0 + sum, y);
    }
    font->alignment = savedAlignment;
    glyphs->parent = savedParent;
}

KC_GUI_OBJECT* LoadGuiLineBox(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "TEXTURE", "FONT", "FONT_TEXTURE"})) return nullptr;
    auto* box = new KC_GUI_LINEBOX(GuiInt(node, "ID"), node.attribute("TEXTURE").value(),
                                   node.attribute("FONT_TEXTURE").value(), node.attribute("FONT").value());
    ReadGuiObjectCommon(box, node);
    const unsigned maxLength = GuiUnsigned(node, "MAXLEN");
    // Zero means no limit here, and likewise for the pixel width below.
    box->maxLength = maxLength != 0 ? maxLength : 0xFFFFFFFFu;
    const int maxPixels = GuiInt(node, "MAXLENPIX");
    box->maxPixelWidth = maxPixels != 0 ? maxPixels : INT_MAX;
    if (node.attribute("TEXT")) box->SetText(Utf8ToWide(node.attribute("TEXT").value()));
    if (node.attribute("CARRY_BLINK_TIME")) {
        box->blinkTime = box->blinkTimer = GuiFloat(node, "CARRY_BLINK_TIME");
        box->caretShown = true;
    }
    if (node.attribute("FONT_COLOR")) ParseColorARGB(&box->fontColor, node.attribute("FONT_COLOR").value());
    if (node.attribute("ALIGNMENT")) {
        const std::string a = node.attribute("ALIGNMENT").value();
        box->SetAlignment(a == "RIGHT" ? 5 : a == "CENTER" ? 4 : 3);
    }
    float m[4];
    if (ParseFloats(m, 4, node.child("INPUT_AREA").text().as_string())) box->SetMargins(m[0], m[1], m[2], m[3]);
    return box;
}

}  // namespace KEL
