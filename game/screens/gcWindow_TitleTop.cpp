/*
 * Prints a greeting and a clickable line straight through the fonts, without widgets of their own.
 * OnRefresh and SetLinkText choose the texts and measure the line, TextOrigin places both, and
 * OnMouseMove compares the pointer with that same place. The line's colour doubles as the hover
 * state: OnMouseMove sets it, and OnMouseUp and OnControl read it before ChangeProfile runs.
 * Measuring needs the fonts from OnLoadSettings.
 */
#include "game/screens/gcWindow_TitleTop.h"

#include <cstdlib>

#include "engine/core/KelText.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/media/KCFont.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/resources/KCStringTable.h"
#include "engine/windows/KCWindowRegistry.h"
#include "game/app/gcContext.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

KCWindow* gcWindow_TitleTop::Create() { return new gcWindow_TitleTop; }

namespace {
const bool kRegistered = (KCWindowRegistry::Register("GG_WINDOW_TITLE_TOP", &gcWindow_TitleTop::Create), true);

// Gives an empty text when there is no context, so callers can print or measure the result
// unchecked.
std::wstring Localized(const char* key) {
    gcContext* context = gcScreens::Context();
    return context != nullptr ? context->strings.GetTextW(key) : std::wstring();
}

float FontLineHeight(const KS_FONT_STYLE& style) {
    return style.font != nullptr ? static_cast<float>(style.font->lineHeight) : 0.0f;
}
}  // namespace

void gcWindow_TitleTop::OnLoadSettings(const pugi::xml_node& settings) {
    if (const pugi::xml_attribute a = settings.attribute("text_color_highlight")) {
        // The colour is written as hexadecimal digits, read in base 16.
        highlightColor = static_cast<KS_COLOR>(std::strtoul(a.as_string(), nullptr, 16));
    }
    if (const pugi::xml_attribute a = settings.attribute("shift")) KEL::ParseVector2(&shift, a.as_string());
    if (gcContext* context = gcScreens::Context()) {
        fontMed.Load(settings.child("font_med"), context->fonts);
        fontBig.Load(settings.child("font_big"), context->fonts);
    }
    // Taken after the font style has loaded, as the style supplies the line's resting colour.
    normalColor = fontMed.colour;
    linkColor = normalColor;
}

void gcWindow_TitleTop::OnLoadGui(const pugi::xml_node& /*gui*/) {
    KC_GUI_OBJECT* widget = gui != nullptr && gui->root != nullptr ? gui->root->FindById(1) : nullptr;
    // Without widget 1 the anchor stays null and TextOrigin falls back to the bare shift.
    anchor = widget != nullptr ? widget->transform : nullptr;
}

void gcWindow_TitleTop::OnResourcesLoaded() { SetLinkText(); }

void gcWindow_TitleTop::SetLinkText() {
    // "Not you?" needs someone: before the first profile the link offers to
    // make one.
    changeText = Localized(gcScreens::CurrentPlayer() != nullptr ? "title_txt_profile_change" : "title_txt_profile_create");
    if (fontMed.font != nullptr) {
        halfWidth = static_cast<float>(fontMed.font->GetLineWidth(changeText.c_str()) / 2);
        // Whole-number halving: a line height of 25 gives 12, not 12.5.
        halfLineHeight = static_cast<float>(static_cast<int>(fontMed.font->lineHeight) / 2);
    }
}

void gcWindow_TitleTop::OnRefresh() {
    if (gcPlayer* player = gcScreens::CurrentPlayer()) {
        greeting = Localized("title_txt_hello_profile");
        playerName = player->name;
    } else {
        greeting = Localized("title_txt_hello");
        playerName.clear();
    }
    // The line depends on whether a player exists, so its text and width are renewed together with
    // the greeting.
    SetLinkText();
}

void gcWindow_TitleTop::TextOrigin(float* x, float* y) const {
    *x = shift.x;
    *y = shift.y;
    if (anchor != nullptr) {
        const KS_TRANSFORM3 world = anchor->GetWorld();
        *x += world.position.x;
        *y += world.position.y;
    }
}

void gcWindow_TitleTop::Draw() {
    KCWindow::Draw();
    float x = 0.0f;
    float y = 0.0f;
    TextOrigin(&x, &y);
    if (KCFont* big = fontBig.font) {
        // Colour and alignment are kept in the font object, so they are set anew before printing;
        // another user of the same font may have changed them.
        big->colour = fontBig.colour;
        big->alignment = fontBig.hotSpot;
        // The greeting is a format from the text table; the name is only
        // ever one of its arguments.
        big->Print(x, y, greeting.c_str(), playerName);
    }
    if (KCFont* med = fontMed.font) {
        med->colour = linkColor;
        med->alignment = fontMed.hotSpot;
        // The line stands one line of the big font below the greeting. IsOnLink adds the same
        // height, so the two must change together.
        med->Print(x, y + FontLineHeight(fontBig), L"%ls", changeText);
    }
}

// The box reaches w to both sides of x, and from h above c to h + H below it. With x 200, y 100, w
// 50, h 10 and H 30, c is 107 and the box is 150 to 250 by 97 to 147. As the edges do not count,
// pointers from 151 to 249 and from 98 to 146 hit.
bool gcWindow_TitleTop::IsOnLink(int px, int py, float x, float y, float w, float h, float H) {
    const double c = static_cast<double>(y) + static_cast<double>(h) * 0.7;
    const int left = static_cast<int>(x - w);
    const int right = static_cast<int>(x + w);
    const int top = static_cast<int>(c - h);
    const int bottom = static_cast<int>(c + h + H);
    return left < px && px < right && top < py && py < bottom;
}

KS_GUI_EVENT* gcWindow_TitleTop::OnMouseMove() {
    KS_GUI_EVENT* answer = nullptr;
    // The widgets get no pointer moves during a transition, but the line's colour below still
    // follows the pointer.
    if (!inTransition) answer = KCWindow::OnMouseMove();
    float x = 0.0f;
    float y = 0.0f;
    TextOrigin(&x, &y);
    const int px = KEL::g_MousePosition != nullptr ? KEL::g_MousePosition[0] : -1;
    const int py = KEL::g_MousePosition != nullptr ? KEL::g_MousePosition[1] : -1;
    const bool on = IsOnLink(px, py, x, y, halfWidth, halfLineHeight, FontLineHeight(fontBig));
    linkColor = on ? highlightColor : normalColor;
    (void)answer;
    return nullptr;  // the move is not consumed
}

KS_GUI_EVENT* gcWindow_TitleTop::OnMouseUp(int button) {
    KS_GUI_EVENT* answer = KCWindow::OnMouseUp(button);
    // The click relies on the colour left by the last pointer move and does not measure the
    // position again.
    if (button == 1 && linkColor == highlightColor) OnControl(kLinkControl);
    return answer;
}

// Drops the hover state, so after the window becomes active again a pointer move must light the
// line before a click counts.
void gcWindow_TitleTop::OnDeactivate() { linkColor = normalColor; }

void gcWindow_TitleTop::OnControl(int id) {
    // The id alone is not enough: the line must also be lit, whichever way this call arrives.
    if (id == kLinkControl && linkColor == highlightColor) ChangeProfile();
}

void gcWindow_TitleTop::ChangeProfile() {
    if (gcScreens::CurrentPlayer() != nullptr) {
        gcScreens::Open("Players");
    } else {
        gcScreens::AskName(KEL::MakeClosure<&gcWindow_TitleTop::OnNewName>(this));
    }
}

void gcWindow_TitleTop::OnNewName(int ok, std::wstring name) {
    if (ok == 0) return;
    gcScreenHost* host = gcScreens::Host();
    gcPlayer* player = host != nullptr ? host->CreatePlayer(name) : nullptr;
    // Covers both a missing host and a name that CreatePlayer refused; the host is therefore valid
    // below.
    if (player == nullptr) return;
    // Selected before saving, so the save and the profile list opened next both find the new
    // player current.
    gcScreens::Context()->players.SelectPlayer(player);
    host->SaveGame();
    gcScreens::Open("Players");
}
