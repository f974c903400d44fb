/*
 * Turns a font file into one atlas image plus the numbers needed to set text with it. Bake opens
 * the font through FreeType, sorts the requested codes, renders each glyph into its own coverage
 * buffer, has the packer place all the rectangles, and only then copies coverage into the atlas
 * and collects kerning. The rendered glyphs and the packer's rectangles run in parallel, tied by
 * index, so neither list may be reordered between those steps. Failures leave as
 * std::runtime_error, while a character without a glyph is only recorded.
 */
#include "tools/fontbaker/KCFontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/fontbaker/KCAtlasPacker.h"

namespace KELTools {

namespace {

// FT_Done_FreeType also destroys the faces its library still owns. The library's owner must
// therefore be declared before the face's, as in Bake, so that the face is released first.
struct LibraryDone {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDone {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

// 26.6 fixed point to whole pixels.
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
// 64 units make a pixel, so 65 units become 2 pixels here but 1 in RoundPixels. Rounding up keeps
// the line metrics from cutting off a partly used pixel row.
int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

void AddRange(std::vector<char32_t>& out, char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) out.push_back(c);
}

// Holds a glyph until the atlas size is known. The font's own glyph index is kept because kerning
// is looked up by index, not by character code.
struct Rendered {
    KSBakedGlyph glyph;
    FT_UInt index = 0;
    std::vector<std::uint8_t> coverage;  // width * height
};

Rendered RenderGlyph(FT_Face face, char32_t code, FT_UInt index, int base) {
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        throw std::runtime_error("cannot render glyph " + KCFontBaker::CodeName(code));
    // FreeType reuses this one slot for every glyph of the face, so the pixels have to be copied
    // out before the next load.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Rendered r;
    r.index = index;
    r.glyph.code = code;
    r.glyph.xadvance = RoundPixels(slot->advance.x);
    if (bm.width == 0 || bm.rows == 0) return r;  // no ink: only the advance
    // The copy below relies on one byte per pixel and rows stored top to bottom, which a positive
    // pitch means.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.pitch <= 0)
        throw std::runtime_error("unexpected bitmap layout for glyph " + KCFontBaker::CodeName(code));
    r.glyph.width = static_cast<int>(bm.width);
    r.glyph.height = static_cast<int>(bm.rows);
    r.glyph.xoffset = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, while yoffset counts down from the top of the
    // line: base 30 and bitmap_top 22 give 8. A glyph rising above the line's top gets a negative
    // offset.
    r.glyph.yoffset = base - slot->bitmap_top;
    r.coverage.resize(static_cast<std::size_t>(bm.width) * bm.rows);
    for (unsigned row = 0; row < bm.rows; ++row) {
        // Rows are stepped by pitch because FreeType may pad them; the stored coverage is packed
        // to exactly the bitmap's width.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::copy(src, src + bm.width, r.coverage.begin() + static_cast<std::ptrdiff_t>(row * bm.width));
    }
    return r;
}

}  // namespace

std::string KCFontBaker::CodeName(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

std::vector<char32_t> KCFontBaker::GameCharacters() {
    std::vector<char32_t> codes;
    AddRange(codes, 0x20, 0x7E);  // space, Basic Latin, '?'
    for (char32_t c = 0xC0; c <= 0xFF; ++c) {
        if (c != 0xD7 && c != 0xF7) codes.push_back(c);  // letters only, not × and ÷
    }
    AddRange(codes, 0x400, 0x45F);
    return codes;
}

std::vector<char32_t> KCFontBaker::CharactersOf(const std::string& utf8) {
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;  // the smallest code its length may carry
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            throw std::runtime_error("characters are not UTF-8 at byte " + std::to_string(i));
        }
        // i + extra is the index of the sequence's last byte, so this check keeps the loop below
        // inside the string.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size())
            throw std::runtime_error("characters end inside a UTF-8 sequence");
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("characters are not UTF-8 at byte " + std::to_string(i));
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 gives
            // 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // The length check catches overlong forms: C0 80 decodes to 0, below the 0x80 that two
        // bytes must at least carry.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            throw std::runtime_error("characters are not UTF-8 at byte " + std::to_string(i));
        codes.push_back(code);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return codes;
}

KSBakedFont KCFontBaker::Bake(const std::string& fontFile, int pixelSize,
                              std::vector<char32_t> codes) {
    if (pixelSize < kMinPixelSize || pixelSize > kMaxPixelSize)
        throw std::runtime_error("pixel size " + std::to_string(pixelSize) + " out of range " +
                                 std::to_string(kMinPixelSize) + ".." +
                                 std::to_string(kMaxPixelSize));
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) throw std::runtime_error("cannot start FreeType");
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0)
        throw std::runtime_error("cannot read font file " + fontFile);
    FacePtr face(rawFace);
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("cannot scale font " + fontFile + " to " + std::to_string(pixelSize) + " px");

    KSBakedFont font;
    // FreeType may leave the family name null, and a std::string cannot be built from a null
    // pointer.
    font.face = face->family_name ? face->family_name : "";
    font.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    font.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    font.size = pixelSize;
    font.lineHeight = CeilPixels(face->size->metrics.height);
    font.base = CeilPixels(face->size->metrics.ascender);

    // std::unique drops only neighbouring duplicates, so sorting has to come first. The sorted
    // order also carries through to the glyph, missing and kerning lists.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    std::vector<Rendered> rendered;
    for (char32_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        // FreeType reports index 0 for a character the font does not map; rendering it would bake
        // the font's placeholder glyph.
        if (index == 0) {
            font.missing.push_back(code);
            continue;
        }
        rendered.push_back(RenderGlyph(face.get(), code, index, font.base));
    }
    if (rendered.empty()) throw std::runtime_error("none of the requested characters is in " + fontFile);

    std::vector<KSAtlasRect> rects;
    rects.reserve(rendered.size());
    // Inkless glyphs go in as 0 by 0 to keep the indices aligned; the packer gives them no space.
    for (const Rendered& r : rendered) rects.push_back({r.glyph.width, r.glyph.height});
    KCAtlasPacker packer(kPadding);
    if (!packer.Pack(rects)) throw std::runtime_error("glyphs do not fit in a 4096 x 4096 atlas");
    font.scaleW = packer.Width();
    font.scaleH = packer.Height();

    // White everywhere, so that filtering at the glyph edges blends towards
    // white rather than black; the coverage goes into alpha.
    font.rgba.assign(static_cast<std::size_t>(font.scaleW) * font.scaleH * 4, 0xFF);
    for (std::size_t t = 3; t < font.rgba.size(); t += 4) font.rgba[t] = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        KSBakedGlyph g = rendered[i].glyph;
        g.x = rects[i].x;
        g.y = rects[i].y;
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width; ++col) {
                // Rows follow each other without gaps: in an atlas 64 wide, a glyph at (2, 2)
                // starts at texel 2 * 64 + 2 = 130, whose alpha is byte 523.
                const std::size_t texel = static_cast<std::size_t>(g.y + row) * font.scaleW + (g.x + col);
                font.rgba[texel * 4 + 3] = rendered[i].coverage[static_cast<std::size_t>(row * g.width + col)];
            }
        }
        font.glyphs.push_back(g);
    }

    // Every ordered pair is asked for, including a glyph with itself, so the work grows with the
    // square of the glyph count.
    if (FT_HAS_KERNING(face)) {
        for (const Rendered& left : rendered) {
            for (const Rendered& right : rendered) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face.get(), left.index, right.index, FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                // A shift of -64 units becomes -1 pixel, while 20 units round to 0 and the pair is
                // left out.
                const int amount = RoundPixels(delta.x);
                if (amount != 0) font.kernings.push_back({left.glyph.code, right.glyph.code, amount});
            }
        }
    }
    return font;
}

}  // namespace KELTools
