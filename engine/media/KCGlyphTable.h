#pragma once
// The glyphs of one font description ("info", "common", "chars" and
// "kernings"), read once and shared, never changed, by every font drawn with
// that description: the font list's fonts and every text label of it hold
// the same table.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

class KCGlyphTable;

// The kerning amounts of one glyph by the code of the character before it,
// kept sorted in one small array.
class KS_KERNINGS {
public:
    // The amount after `first`; 0 without a pair.
    int Find(unsigned first) const;
    // The amount after `first`; throws std::out_of_range without a pair.
    int at(unsigned first) const;
    // The amount after `first`, added as 0 when missing.
    int& operator[](unsigned first);
    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }

private:
    std::vector<std::pair<unsigned, int>> pairs_;  // ascending by first
};

// One character of a font: its rectangle in the atlas, where it sits relative
// to the pen and how far the pen moves after it.
struct KS_GLYPH {
    const KCGlyphTable* font = nullptr;  // the table holding it
    unsigned width = 10;
    unsigned height = 10;
    int xoffset = 0;
    int yoffset = 0;
    unsigned xadvance = 0;
    float uL = 0.0f, vT = 0.0f, uR = 0.0f, vB = 0.0f;
    // Amount added before this glyph, by the code of the character before it.
    KS_KERNINGS kernings;

    // Reads a "char" element; the atlas size gives the texture coordinates
    // (a zero size gives coordinates of 0 rather than a division by zero).
    // Its "id".
    unsigned Load(const pugi::xml_node& node, unsigned scaleW, unsigned scaleH);
};

class KCGlyphTable {
public:
    KCGlyphTable() = default;
    KCGlyphTable(const KCGlyphTable&) = delete;
    KCGlyphTable& operator=(const KCGlyphTable&) = delete;

    // A table of its own read from a font description; null without one.
    static std::shared_ptr<const KCGlyphTable> FromDocument(const pugi::xml_document* document);
    // The table of the named font description of the engine's resource
    // manager, read on first use and shared while anyone holds it; null when
    // the description is missing or not an XML document. Safe from any
    // thread.
    static std::shared_ptr<const KCGlyphTable> Acquire(const std::string& description);

    // The glyph of a character code, or null.
    const KS_GLYPH* Find(unsigned code) const;
    std::size_t size() const { return glyphs_.size(); }

    std::string face;
    unsigned lineHeight = 0;
    unsigned base = 0;
    unsigned scaleW = 0;
    unsigned scaleH = 0;

private:
    // Codes below this are found by one array look-up.
    static constexpr unsigned kDirectCodes = 0x3000;

    void Read(const pugi::xml_node& root);

    std::vector<unsigned> codes_;   // ascending
    std::vector<KS_GLYPH> glyphs_;  // in the order of codes_
    // For codes below its size: 1 + the glyph's index, 0 without a glyph.
    std::vector<std::uint16_t> direct_;
};
