/*
 * Adds a separately drawn line of text to a confirmation window. The settings give a font name and
 * an optional colour, the name is turned into a font once resources are loaded, and drawing prints
 * the text over the finished base window.
 */
#include "game/screens/gcWindow_ConfirmEx.h"

#include <cstdlib>

#include "engine/media/KCFont.h"
#include "engine/windows/KCWindowRegistry.h"
#include "game/app/gcContext.h"
#include "game/screens/gcScreenTools.h"

KCWindow* gcWindow_ConfirmEx::Create() { return new gcWindow_ConfirmEx; }

namespace {
const bool kRegistered = (KCWindowRegistry::Register("GG_WINDOW_CONFIRM_EX", &gcWindow_ConfirmEx::Create), true);
}

void gcWindow_ConfirmEx::OnLoadSettings(const pugi::xml_node& settings) {
    fontName = settings.attribute("font_extra_text").as_string();
    if (const pugi::xml_attribute c = settings.attribute("font_extra_color")) {
        hasColor = true;
        // Base 16 also accepts a leading 0x; text without hex digits gives 0, which replaces the
        // white default.
        colour = static_cast<unsigned>(std::strtoul(c.as_string(), nullptr, 16));
    }
}

void gcWindow_ConfirmEx::OnResourcesLoaded() {
    gcContext* context = gcScreens::Context();
    font = context != nullptr ? context->fonts.Find(fontName) : nullptr;
}

void gcWindow_ConfirmEx::Draw() {
    KCWindow::Draw();
    if (font == nullptr || extraText.empty() || current == nullptr) return;
    // Set on every draw, since other users of the shared font may have changed it.
    font->alignment = 4;
    if (hasColor) font->colour = colour;
    // A player's name may hold '%': it is an argument, never the format.
    font->Print(current->position.x + offsetX, current->position.y + offsetY, L"%ls", extraText);
}
