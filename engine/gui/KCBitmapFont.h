#pragma once
// The widgets' bitmap font (line box, list box): a font description's
// "common", "pages" and "chars" over one texture, drawn glyph by glyph
// through one quad, with nine-way alignment and several lines.
#include <map>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelFormat.h"
#include "engine/render/KCQuad.h"

// One glyph of the font.
struct KS_BITMAP_GLYPH {
    int id = 0;  // the character
    float leftU = 0.0f, topV = 0.0f, rightU = 0.0f, bottomV = 0.0f;  // fractions of the texture
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
};

class KCBitmapFont {
public:
    static constexpr int kTextCapacity = 600;

    // Loads at once (see Load).
    KCBitmapFont(const pugi::xml_node& font, KS_TEXTURE* texture);
    ~KCBitmapFont();
    KCBitmapFont(const KCBitmapFont&) = delete;
    KCBitmapFont& operator=(const KCBitmapFont&) = delete;

    // Reads the glyphs of the description's "chars" (ids, rectangles,
    // offsets and advances; a repeated id replaces the earlier glyph) and the
    // line height of "common". 1, or -1 when no glyph was read. A null or
    // empty texture gives glyphs with zero texture coordinates.
    int Load(const pugi::xml_node& font, KS_TEXTURE* texture);
    // Draws the glyph of c (or of '?' when c has none) with its pen at
    // (x, y); the glyph's advance, 0 when nothing was drawn.
    int DrawGlyph(unsigned c, int x, int y);
    // The advance of c's own glyph; 0 without one.
    int GlyphAdvance(unsigned c) const;
    // The width of the first line: advances of at least 1, scaled by the
    // quad's scale x, truncated after every character.
    int TextWidth(const wchar_t* text) const;
    // The horizontal start of the first line for the alignment's column.
    int LineOffsetX(const wchar_t* text) const;
    // The vertical start of the block for the alignment's row.
    int BlockOffsetY(const wchar_t* text) const;
    // Draws the text line by line, each line aligned by its own width.
    void DrawText(float x, float y, const wchar_t* text);
    // Formats with the engine's type-safe formatter (cut at 599 characters)
    // and draws the result when it is not empty.
    template <typename... Args>
    void Print(float x, float y, const wchar_t* format, const Args&... args) {
        textBuffer[0] = L'\0';
        KEL::FormatWide(textBuffer.data(), kTextCapacity, format, args...);
        textBuffer[kTextCapacity - 1] = L'\0';
        if (textBuffer[0] != L'\0') DrawText(x, y, textBuffer.data());
    }

    const KS_BITMAP_GLYPH* FindGlyph(unsigned c) const;

    KCQuad* quad = nullptr;  // owned, over the whole texture, with its own transform
    int glyphCount = 0;
    int lineHeight = 0;
    int inset = 0;           // 20 once loaded
    std::map<unsigned, KS_BITMAP_GLYPH*> glyphs;  // owned
    std::vector<wchar_t> textBuffer;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    int alignment = 0;       // hot-spot code 0..8

private:
    void ClearGlyphs();
};
