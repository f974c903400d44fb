#pragma once
// Bakes the glyphs of a TrueType font at one pixel size into an RGBA atlas
// (white texels, coverage in alpha) with each glyph's rectangle, offsets and
// advance, the line metrics and the kerning pairs between the baked glyphs.
#include <cstdint>
#include <string>
#include <vector>

namespace KELTools {

struct KSBakedGlyph {
    char32_t code = 0;
    int x = 0, y = 0;           // rectangle in the atlas
    int width = 0, height = 0;  // 0 by 0 for a glyph without ink (the space)
    int xoffset = 0;            // pen position to the rectangle's left edge
    int yoffset = 0;            // top of the line to the rectangle's top edge
    int xadvance = 0;
};

struct KSKerningPair {
    char32_t first = 0;
    char32_t second = 0;
    int amount = 0;  // pixels added before `second` when it follows `first`
};

struct KSBakedFont {
    std::string face;
    bool bold = false;
    bool italic = false;
    int size = 0;
    int lineHeight = 0;
    int base = 0;  // top of the line to the baseline
    int scaleW = 0, scaleH = 0;
    std::vector<KSBakedGlyph> glyphs;      // ascending by code
    std::vector<KSKerningPair> kernings;   // ascending by (first, second), amounts not 0
    std::vector<char32_t> missing;         // requested codes the font has no glyph for
    std::vector<std::uint8_t> rgba;        // scaleW * scaleH texels
};

class KCFontBaker {
public:
    static constexpr int kPadding = 2;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    // The game's character set: the space and Basic Latin (with '?'), the
    // letters of Latin-1 Supplement and Cyrillic U+0400..U+045F.
    static std::vector<char32_t> GameCharacters();

    // The characters of a UTF-8 text, in its order (duplicates kept; the
    // baker bakes each once). Throws std::runtime_error for text that is not
    // UTF-8 (bad or overlong sequences, surrogates, codes past U+10FFFF).
    static std::vector<char32_t> CharactersOf(const std::string& utf8);

    // "U+0041" for 'A'.
    static std::string CodeName(char32_t code);

    // Codes the font lacks are left out and listed in `missing`. Throws
    // std::runtime_error when the font cannot be read, the size is out of
    // range, no requested glyph exists, or the atlas would exceed 4096 texels.
    static KSBakedFont Bake(const std::string& fontFile, int pixelSize,
                            std::vector<char32_t> codes);
};

}  // namespace KELTools
