#pragma once
// A bitmap font read from an XML font description ("info", "common", "chars",
// "kernings") over one texture. A printed string becomes one mesh of textured
// quads, placed by one of the nine hot-spot codes and drawn in one colour.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelFormat.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/render/KelRenderTypes.h"

class KCFont;

// One character of a font: its rectangle in the atlas, where it sits relative
// to the pen and how far the pen moves after it.
struct KS_GLYPH {
    KCFont* font = nullptr;
    unsigned width = 10;
    unsigned height = 10;
    int xoffset = 0;
    int yoffset = 0;
    unsigned xadvance = 0;
    float uL = 0.0f, vT = 0.0f, uR = 0.0f, vB = 0.0f;
    // Amount added before this glyph, by the code of the character before it.
    std::map<unsigned, int> kernings;

    // Reads a "char" element; the atlas size gives the texture coordinates
    // (a zero size gives coordinates of 0 rather than a division by zero).
    unsigned Load(const pugi::xml_node& node, unsigned scaleW, unsigned scaleH);
};

class KCFont {
public:
    // Above this many characters the quad indices would not fit 16 bits.
    static constexpr int kMaxCapacity = 16382;

    KCFont();
    ~KCFont();
    KCFont(const KCFont&) = delete;
    KCFont& operator=(const KCFont&) = delete;

    // False without a document or a texture.
    bool Load(const pugi::xml_document* document, KS_TEXTURE* texture, int capacity);
    // Room for that many characters of formatted text (clamped to 0 ..
    // kMaxCapacity).
    void Reserve(int capacity);
    // Formats wide printf-style text and draws it with its alignment point at
    // (x, y). Nothing is drawn for an empty text or one longer than the buffer.
    template <typename... Args>
    void Print(float x, float y, const wchar_t* format, const Args&... args) {
        if (!loaded || text.empty()) return;
        const int n = KEL::FormatWide(text.data(), static_cast<unsigned>(text.size()), format, args...);
        if (n > 0) DrawText(x, y, text.data(), n);
    }
    // The sum of the advances up to the end or the first line feed; no kerning.
    int GetLineWidth(const wchar_t* line) const;
    // Deletes every glyph: colour white, alignment 4, not loaded.
    void Clear();
    const KS_GLYPH* FindGlyph(unsigned code) const;
    int Capacity() const { return text.empty() ? 0 : static_cast<int>(text.size()) - 1; }

    std::string face;
    unsigned lineHeight = 0;
    unsigned base = 0;
    unsigned scaleW = 0;
    unsigned scaleH = 0;
    KS_TEXTURE* texture = nullptr;
    std::map<unsigned, KS_GLYPH*> glyphs;
    bool loaded = false;
    KS_COLOR colour = 0xFFFFFFFF;
    int alignment = 4;
    KS_RENDER_STATE state = 0;
    KS_TRANSFORM3 transform;
    std::vector<KS_VERTEX> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<wchar_t> text;

private:
    void LoadInfo(const pugi::xml_node& root);
    // Lays out and draws n characters of already formatted text.
    void DrawText(float x, float y, const wchar_t* chars, int n);
};
