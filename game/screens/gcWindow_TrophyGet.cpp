/*
 * Presents earned trophies from the pending list, one at a time, and pauses a running level
 * meanwhile. OnShowBegin takes a trophy from the end of the list, and the first OnUpdate may
 * exchange it for the next one in line. Present fills the texts, picture and bonus label;
 * OnDrawOver then prints the texts over the window in its loaded styles. OnHidden resumes the
 * level if this window was the one that paused it.
 */
#include "game/screens/gcWindow_TrophyGet.h"

#include "engine/core/KelFormat.h"
#include "engine/core/KelText.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/KCFont.h"
#include "game/app/gcContext.h"
#include "game/progress/G_TROPHY.h"
#include "game/screens/gcScreenTools.h"

namespace {

// Limit for the formatted bonus text, in wide characters; the buffer and the FormatWide call have
// to agree on it.
constexpr unsigned kBonusCapacity = 200;

void LoadStyle(const pugi::xml_node& node, KS_FONT_STYLE* style, KS_VECTOR2* offset) {
    gcContext* context = gcScreens::Context();
    // A missing node or context leaves the style and offset at their former values.
    if (!node || context == nullptr) return;
    style->Load(node, context->fonts);
    if (pugi::xml_attribute shift = node.attribute("shift")) KEL::ParseVector2(offset, shift.as_string());
}

}  // namespace

void gcWindow_TrophyGet::OnLoadSettings(const pugi::xml_node& settings) {
    LoadStyle(settings.child("fontTitle"), &fontTitle, &titleOffset);
    LoadStyle(settings.child("fontDescription"), &fontDescription, &descriptionOffset);
}

void gcWindow_TrophyGet::OnLoadGui(const pugi::xml_node& /*gui*/) {
    image = Widget<KEL::KC_GUI_IMAGE>(kImage);
    bonusLabel = Widget<KEL::KC_GUI_WLABEL>(kBonus);
}

void gcWindow_TrophyGet::OnShowBegin() {
    pausedLevel = false;
    firstUpdate = false;
    // With nothing pending the window neither changes its contents nor pauses the level.
    if (pending.empty()) return;
    Present(pending.back());
    pending.pop_back();
    firstUpdate = true;
    gcScreenHost* host = gcScreens::Host();
    // Must be read before the pause command below. A level that was already paused gives false, so
    // closing this window will not resume it.
    pausedLevel = host != nullptr && host->IsLevelActive() && !host->IsLevelPaused();
    gcScreens::SendCommand("gameplay::pause");
}

void gcWindow_TrophyGet::OnUpdate() {
    if (!firstUpdate) return;
    firstUpdate = false;
    if (pending.empty() || shown == nullptr) return;
    // Puts the trophy on show at the front and presents the last one instead. With A, B, C
    // pending, OnShowBegin shows C and leaves A, B; this step makes it C, A, B, shows B and leaves
    // C, A. A single trophy stays on show, as the list is then empty.
    pending.insert(pending.begin(), shown);
    Present(pending.back());
    pending.pop_back();
}

void gcWindow_TrophyGet::Present(KEL::G_TROPHY* trophy) {
    shown = trophy;
    gcContext* context = gcScreens::Context();
    title = context->strings.GetTextW(trophy->name);
    description = context->strings.GetTextW(trophy->desc);
    if (image != nullptr && !trophy->imageOpen.file.empty()) image->SetTexture(trophy->imageOpen.file);
    if (bonusLabel != nullptr) {
        if (!bonusFormatCaptured) {
            // The label's first text is the format for the bonus. It is kept once, because the
            // label shows a finished number from then on and could not serve as a format again.
            bonusFormat = bonusLabel->text;
            bonusFormatCaptured = true;
        }
        wchar_t text[kBonusCapacity];
        KEL::FormatWide(text, kBonusCapacity, bonusFormat.c_str(), static_cast<int>(trophy->bonus));
        bonusLabel->SetTextWide(text);
    }
}

void gcWindow_TrophyGet::PrintStyled(const KS_FONT_STYLE& style, float x, float y, const std::wstring& text) {
    if (style.font == nullptr || !style.font->loaded) return;
    // The text fades with the window's widgets.
    float fade = gui != nullptr && gui->root != nullptr ? gui->root->alpha : 1.0f;
    fade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
    // Scales the style's own opacity and rounds to the nearest step: 255 at a fade of 0.5 gives
    // 128. The clamp above keeps the result within one byte, so the shift cannot spill.
    const auto alpha = static_cast<KS_COLOR>(static_cast<float>(style.colour >> 24) * fade + 0.5f);
    style.font->colour = (style.colour & 0x00FFFFFFu) | (alpha << 24);
    style.font->alignment = style.hotSpot;
    // The text is shown as it is, never used as a format.
    style.font->Print(x, y, L"%ls", text);
}

void gcWindow_TrophyGet::OnDrawOver() {
    // The texts are not widgets, so they take the window's world position at each draw and move
    // along with it.
    const KS_VECTOR3 p = current->GetWorld().position;
    PrintStyled(fontTitle, p.x + titleOffset.x, p.y + titleOffset.y, title);
    PrintStyled(fontDescription, p.x + descriptionOffset.x, p.y + descriptionOffset.y, description);
}

void gcWindow_TrophyGet::OnHidden() {
    // The level may have ended while the window was open, hence the second test.
    if (pausedLevel && gcScreens::IsLevelActive()) gcScreens::SendCommand("gameplay::resume");
    pausedLevel = false;
}

void gcWindow_TrophyGet::OnControl(int id) {
    if (id == kClose) gcScreens::Hide(name, false);
}
