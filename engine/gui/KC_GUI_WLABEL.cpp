/*
 * Shows a wide string in a bitmap font whose glyph table and texture are fetched by
 * RestoreResources, not by the constructor. Until a restore succeeds, Draw returns early and
 * GetTexture gives null. ReleaseResources gives back only the texture and leaves the glyphs and
 * the loaded flag, so the next restore just takes the texture again.
 */
#include "engine/gui/KC_GUI_WLABEL.h"

#include <cstdlib>
#include <utility>

#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

KC_GUI_WLABEL::KC_GUI_WLABEL(int id, std::string fontDescription, std::string fontTexture, std::wstring value)
    : KC_GUI_OBJECT(id),
      text(std::move(value)),
      fontName(std::move(fontDescription)),
      fontTextureName(std::move(fontTexture)) {
    type = GUI_TYPE_WLABEL;
    font.transform.parent = transform;
    font.colour = 0xFFFFFFFFu;
    font.alignment = 4;
    font.texture = DefaultTexture();
}

KC_GUI_WLABEL::~KC_GUI_WLABEL() { ReleaseResources(); }

KS_TEXTURE* KC_GUI_WLABEL::GetTexture() { return loaded ? font.texture : nullptr; }

void KC_GUI_WLABEL::Draw() {
    if (!visible || !loaded) return;
    font.PrintText(0.0f, 0.0f, text);
}

void KC_GUI_WLABEL::RestoreResources() {
    if (loaded) {
        if (!IsRealTexture(font.texture)) font.texture = AcquireTexture(fontTextureName);
        return;
    }
    // The glyphs are the description's shared table.
    std::shared_ptr<const KCGlyphTable> glyphs = KCGlyphTable::Acquire(fontName);
    // Leaving before the texture is acquired means there is no reference to give back, and loaded
    // stays false so a later restore tries again.
    if (glyphs == nullptr) return;
    KS_TEXTURE* texture = AcquireTexture(fontTextureName);
    // Colour and alignment may already be set from the XML or by SetAlpha; they are carried across
    // Load so they survive whatever it writes.
    const KS_COLOR colour = font.colour;
    const int alignment = font.alignment;
    loaded = font.Load(std::move(glyphs), texture, static_cast<int>(text.size()) + 1);
    font.colour = colour;
    font.alignment = alignment;
    if (loaded && lineHeight != 0) font.lineHeight = lineHeight;
    // A failed load returns the reference just taken, so repeated attempts do not pile up
    // references.
    if (!loaded) {
        ReleaseTexture(texture);
        font.texture = DefaultTexture();
    }
}

void KC_GUI_WLABEL::ReleaseResources() {
    if (!IsRealTexture(font.texture)) return;
    ReleaseTexture(font.texture);
    font.texture = DefaultTexture();
}

// With colour 0xFF336699 and an alpha byte of 0x80 the result is 0x80336699.
void KC_GUI_WLABEL::SetAlpha(float a) { font.colour = (font.colour & 0x00FFFFFFu) | (AlphaByte(a) << 24); }

void KC_GUI_WLABEL::SetText(const std::string& utf8) {
    text = Utf8ToWide(utf8);
    // The byte count is an upper bound for the characters: "é" is two bytes but one character.
    font.Reserve(static_cast<int>(utf8.size()));
}

void KC_GUI_WLABEL::SetTextWide(std::wstring value) {
    text = std::move(value);
    font.Reserve(static_cast<int>(text.size()));
}

KC_GUI_OBJECT* LoadGuiWLabel(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "FONT_TEXTURE", "FONT"})) return nullptr;
    auto* label = new KC_GUI_WLABEL(GuiInt(node, "ID"), node.attribute("FONT").value(),
                                    node.attribute("FONT_TEXTURE").value(),
                                    Utf8ToWide(node.attribute("TEXT").value()));
    label->lineHeight = GuiUnsigned(node, "LINE_HEIGHT");
    if (node.attribute("HOT_SPOT")) label->font.alignment = GuiInt(node, "HOT_SPOT");
    if (const pugi::xml_attribute c = node.attribute("FONT_COLOR")) label->font.colour = ParseColorHex(c.value());
    ReadGuiObjectCommon(label, node);
    return label;
}

}  // namespace KEL
