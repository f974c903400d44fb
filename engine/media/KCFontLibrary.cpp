/*
 * Turns a font list into named fonts and lends them out by name. LoadFonts pairs a glyph table
 * with one texture reference for each new name, and the map then owns the font. Text styles
 * resolve their font through Find, so the list has to be loaded before them, and the pointers they
 * keep end with the library.
 */
#include "engine/media/KCFontLibrary.h"

#include <memory>
#include <utility>

#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCTextureResources.h"
#include "engine/resources/KCResourceManager.h"

KCFontLibrary::~KCFontLibrary() {
    for (auto& [name, font] : fonts) delete font;
}

bool KCFontLibrary::Load(const char* resourceName) {
    KCResourceManager* manager = KEL::g_ResourceManager;
    if (manager == nullptr || resourceName == nullptr) return false;
    pugi::xml_document* doc = manager->AcquireXml(resourceName);
    if (doc == nullptr) return false;
    const pugi::xml_node list = doc->child("fonts");
    const bool ok = list && LoadFonts(list);
    // The list node points into the document, so the document is given back only after LoadFonts
    // is through with it.
    manager->ReleaseXml(doc);
    return ok;
}

bool KCFontLibrary::LoadFonts(const pugi::xml_node& node) {
    for (const pugi::xml_node entry : node.children()) {
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute name = entry.attribute("name");
        const pugi::xml_attribute textureName = entry.attribute("texture");
        const pugi::xml_attribute xmlName = entry.attribute("xml");
        // A repeated name is skipped before its texture is acquired, so it takes no reference and
        // the first font stays.
        if (!name || !textureName || !xmlName || fonts.count(name.as_string()) != 0) continue;
        // The glyphs are shared with every label of the same description.
        std::shared_ptr<const KCGlyphTable> glyphs = KCGlyphTable::Acquire(xmlName.as_string());
        if (glyphs == nullptr) KEL::FatalLoadError(xmlName.as_string());
        auto font = new KCFont;
        font->Load(std::move(glyphs), KEL::AcquireTexture(textureName.as_string()), kFontCapacity);
        fonts.emplace(name.as_string(), font);
    }
    return true;
}

void KCFontLibrary::ReleaseTextures() {
    for (auto& [name, font] : fonts) {
        // Fonts already on the default texture hold no reference, so a second call releases
        // nothing twice.
        if (!KEL::IsRealTexture(font->texture)) continue;
        KEL::ReleaseTexture(font->texture);
        font->texture = KEL::DefaultTexture();
    }
    KEL::FreeUnusedResources();
}

KCFont* KCFontLibrary::Find(const std::string& name) const {
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

bool KS_FONT_STYLE::Load(const pugi::xml_node& node, const KCFontLibrary& library) {
    const pugi::xml_attribute name = node.attribute("fntName");
    if (!name) return false;
    fontName = name.as_string();
    // A missing attribute keeps the current value. Colour and hot spot are set even if the font is
    // then not found.
    if (const pugi::xml_attribute c = node.attribute("fntColor")) colour = KEL::ParseColorHex(c.as_string());
    if (const pugi::xml_attribute h = node.attribute("fntHotSpot")) hotSpot = KEL::StringToHotSpot(h.as_string());
    font = library.Find(fontName);
    return font != nullptr;
}
