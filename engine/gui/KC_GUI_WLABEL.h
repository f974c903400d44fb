#pragma once
// A text label drawn with a game bitmap font. The text is always drawn as it
// is: it is never used as a format.
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/media/KCFont.h"

namespace KEL {

class KC_GUI_WLABEL : public KC_GUI_OBJECT {
public:
    std::wstring text;
    // Drawn at the widget transform in the label's colour and with its hot
    // spot as alignment; holds the default texture until restored.
    KCFont font;
    std::string fontName;         // the font description document ("FONT")
    std::string fontTextureName;  // "FONT_TEXTURE"
    unsigned lineHeight = 0;      // 0 keeps the description's own
    bool loaded = false;

    KC_GUI_WLABEL(int id, std::string font, std::string fontTexture, std::wstring text);
    ~KC_GUI_WLABEL() override;

    void Draw() override;
    // The font's texture once loaded: labels of one font are drawn together.
    KS_TEXTURE* GetTexture() override;
    // First time: the font texture and the description; without the
    // description nothing is kept (a later restore tries again). Later: the
    // texture again when it was released.
    void RestoreResources() override;
    void ReleaseResources() override;
    // The colour's alpha becomes a; red, green and blue stay.
    void SetAlpha(float a) override;

    // The text from UTF-8; the font's buffers grow to fit it.
    void SetText(const std::string& utf8);
    void SetTextWide(std::wstring value);
};

// "WLABEL": requires "ID", "FONT_TEXTURE", "FONT"; reads "TEXT", "LINE_HEIGHT",
// "HOT_SPOT" (a number), "FONT_COLOR" (AARRGGBB), then the common keys.
KC_GUI_OBJECT* LoadGuiWLabel(const pugi::xml_node& node);

}  // namespace KEL
