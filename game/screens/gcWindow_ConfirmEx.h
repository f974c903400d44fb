#pragma once
// A confirmation with one more line of text, printed centred at the
// window's position in a font named by the description's settings
// ("font_extra_text"). The text is shown as it is: it is never a format.
#include <string>

#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcGameWindowLinks.h"

class KCFont;

class gcWindow_ConfirmEx : public KCWindow_Confirm, public gcExtraTextReceiver {
public:
    static KCWindow* Create();

    void OnLoadSettings(const pugi::xml_node& settings) override;
    void OnResourcesLoaded() override;
    void Draw() override;
    void SetExtraText(const std::wstring& text) override { extraText = text; }

    std::wstring extraText;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::string fontName;
    // "font_extra_color" (hexadecimal AARRGGBB): the text's colour, since
    // the font is shared with other windows; absent, the font keeps its own.
    bool hasColor = false;
    unsigned colour = 0xFFFFFFFFu;
    KCFont* font = nullptr;  // not owned; null when the font is unknown
};
