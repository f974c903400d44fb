#pragma once
// The greeting bar over the title: greets the current player by name and
// shows a line under the greeting that changes the profile (or, before the
// first profile, makes one). The line lights
// up while the pointer is over it; a left click on it opens the profiles
// (or asks a name first when there is no player).
#include <string>

#include "engine/core/KelTypes.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/windows/KCWindow.h"

class gcWindow_TitleTop : public KCWindow {
public:
    static constexpr int kLinkControl = 2;

    static KCWindow* Create();

    // "text_color_highlight", "shift" and the fonts "font_med", "font_big".
    void OnLoadSettings(const pugi::xml_node& settings) override;
    // The anchor: widget 1's transform.
    void OnLoadGui(const pugi::xml_node& gui) override;
    // The link's text and its half sizes.
    void OnResourcesLoaded() override;
    // The greeting and the link for the current player (or the ones without
    // a player: a plain hello, and a link that makes the first profile).
    void OnRefresh() override;
    void SetLinkText();
    void Draw() override;
    KS_GUI_EVENT* OnMouseMove() override;
    KS_GUI_EVENT* OnMouseUp(int button) override;
    void OnDeactivate() override;
    void OnControl(int id) override;

    void ChangeProfile();
    void OnNewName(int ok, std::wstring name);

    // Where the greeting is printed: the shift plus the anchor's world
    // position.
    void TextOrigin(float* x, float* y) const;
    // Whether a pointer at (px, py) is on the link, whose text is printed at
    // (x, y) with the half width w, the half line height h of "font_med" and
    // the line height H of "font_big" (strict comparisons).
    static bool IsOnLink(int px, int py, float x, float y, float w, float h, float H);

    KS_FONT_STYLE fontMed;
    KS_FONT_STYLE fontBig;
    KS_COLOR highlightColor = 0xFFFFFFFFu;
    KS_COLOR normalColor = 0xFFFFFFFFu;
    KS_VECTOR2 shift{0.0f, 0.0f};
    KS_TRANSFORM3* anchor = nullptr;  // not owned
    std::wstring greeting;
    std::wstring playerName;
    std::wstring changeText;
    KS_COLOR linkColor = 0xFFFFFFFFu;
    float halfWidth = 0.0f;
    float halfLineHeight = 0.0f;
};
