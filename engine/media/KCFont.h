#pragma once
// A bitmap font read from an XML font description ("info", "common", "chars",
// "kernings") over one texture. A printed string becomes one mesh of textured
// quads, placed by one of the nine hot-spot codes and drawn in one colour.
// The glyphs are a table shared by every font of the same description; a
// font keeps only its own look (colour, alignment, transform, line height)
// and the quads of the text it drew last, which it draws again without
// laying them out while the text and the look do not change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelFormat.h"
#include "engine/media/KCGlyphTable.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/render/KelRenderTypes.h"

class KCFont {
public:
    // Above this many characters the quad indices would not fit 16 bits.
    static constexpr int kMaxCapacity = 16382;

    KCFont();
    ~KCFont();
    KCFont(const KCFont&) = delete;
    KCFont& operator=(const KCFont&) = delete;

    // Reads a table of its own from the document. False without a document
    // or a texture.
    bool Load(const pugi::xml_document* document, KS_TEXTURE* texture, int capacity);
    // Draws with a shared table (KCGlyphTable::Acquire). False without a
    // table or a texture.
    bool Load(std::shared_ptr<const KCGlyphTable> table, KS_TEXTURE* texture, int capacity);
    // Room for that many characters of text (clamped to 0 .. kMaxCapacity).
    void Reserve(int capacity);
    // Formats wide printf-style text and draws it with its alignment point at
    // (x, y). Nothing is drawn for an empty text or one longer than the buffer.
    template <typename... Args>
    void Print(float x, float y, const wchar_t* format, const Args&... args) {
        if (!loaded || capacity_ <= 0) return;
        if (text.size() != static_cast<std::size_t>(capacity_) + 1) text.assign(static_cast<std::size_t>(capacity_) + 1, L'\0');
        const int n = KEL::FormatWide(text.data(), static_cast<unsigned>(text.size()), format, args...);
        if (n > 0) DrawText(x, y, text.data(), n);
    }
    // Draws text as it is (never as a format), like Print: nothing for an
    // empty text or one longer than the capacity.
    void PrintText(float x, float y, const std::wstring& chars);
    // The sum of the advances up to the end or the first line feed; no kerning.
    int GetLineWidth(const wchar_t* line) const;
    // Lets go of the glyphs: colour white, alignment 4, not loaded.
    void Clear();
    const KS_GLYPH* FindGlyph(unsigned code) const { return glyphs ? glyphs->Find(code) : nullptr; }
    int Capacity() const { return capacity_; }

    std::string face;
    unsigned lineHeight = 0;
    unsigned base = 0;
    unsigned scaleW = 0;
    unsigned scaleH = 0;
    KS_TEXTURE* texture = nullptr;
    std::shared_ptr<const KCGlyphTable> glyphs;
    bool loaded = false;
    KS_COLOR colour = 0xFFFFFFFF;
    int alignment = 4;
    KS_RENDER_STATE state = 0;
    KS_TRANSFORM3 transform;
    // The quads of the text drawn last: 4 vertices and 6 indices each.
    std::vector<KS_VERTEX> vertices;
    std::vector<std::uint16_t> indices;
    // The buffer formatted text is written into (capacity plus 1, made by
    // the first formatted print).
    std::vector<wchar_t> text;

private:
    // Lays out (unless the quads of that text are still held) and draws n
    // characters of already formatted text.
    void DrawText(float x, float y, const wchar_t* chars, int n);
    void LayOut(const wchar_t* chars, int n);

    int capacity_ = 0;
    // What the held quads were laid out from.
    std::wstring laidOut_;
    const KCGlyphTable* laidOutGlyphs_ = nullptr;
    int laidOutAlignment_ = 0;
    unsigned laidOutLineHeight_ = 0;
    bool laidOutValid_ = false;
    int quads_ = 0;
    KS_COLOR vertexColour_ = 0;  // the colour the held vertices carry
};
