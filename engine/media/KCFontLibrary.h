#pragma once
// The game's fonts by name, loaded from a font list, and the font reference
// game text items carry (a font name with a colour and an alignment).
#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"

class KCFont;

class KCFontLibrary {
public:
    static constexpr int kFontCapacity = 600;

    KCFontLibrary() = default;
    ~KCFontLibrary();
    KCFontLibrary(const KCFontLibrary&) = delete;
    KCFontLibrary& operator=(const KCFontLibrary&) = delete;

    // Reads the font list resource ("fonts" element); false when it is
    // missing or has no "fonts".
    bool Load(const char* resourceName);
    // Loads each "font" child with "name", "texture" and "xml" not loaded yet.
    // A missing description is the fatal load error; a missing texture gives
    // the renderer's default texture.
    bool LoadFonts(const pugi::xml_node& node);
    // Drops the fonts' texture references and frees what nobody uses; the
    // fonts fall back to the default texture (they draw nothing after this).
    void ReleaseTextures();
    KCFont* Find(const std::string& name) const;

    std::map<std::string, KCFont*> fonts;
};

struct KS_FONT_STYLE {
    KCFont* font = nullptr;
    std::string fontName;
    KS_COLOR colour = 0xFFFFFFFF;
    int hotSpot = 4;

    // "fntName" (required), "fntColor" (hexadecimal AARRGGBB) and
    // "fntHotSpot" (a hot-spot name); true when the font was found.
    bool Load(const pugi::xml_node& node, const KCFontLibrary& library);
};
