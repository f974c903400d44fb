/*
 * Turns a font description into a map of glyph rectangles and draws text by moving one shared quad
 * from glyph to glyph. Load builds the quad and the glyphs, and the constructor runs it at once.
 * DrawText asks LineOffsetX and BlockOffsetY for the aligned start, then adds up the advances that
 * DrawGlyph returns. The scale comes from the quad's transform and affects line widths and pen
 * steps, but not the line height.
 */
#include "engine/gui/KCBitmapFont.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/KS_TRANSFORM3.h"

namespace {

// A missing attribute reads as an empty string in pugixml, which strtol turns into 0.
int IntAttribute(const pugi::xml_node& node, const char* name) {
    return static_cast<int>(std::strtol(node.attribute(name).value(), nullptr, 10));
}

float Fraction(int value, float size) { return size > 0.0f ? static_cast<float>(value) / size : 0.0f; }

}  // namespace

KCBitmapFont::KCBitmapFont(const pugi::xml_node& font, KS_TEXTURE* texture) : textBuffer(kTextCapacity, L'\0') {
    Load(font, texture);
}

KCBitmapFont::~KCBitmapFont() {
    ClearGlyphs();
    delete quad;
}

void KCBitmapFont::ClearGlyphs() {
    for (auto& entry : glyphs) delete entry.second;
    glyphs.clear();
    glyphCount = 0;
}

// A reload replaces the quad and frees the glyphs, so pointers to either from before are no longer
// valid. The -1 return comes before inset and alignment are set and leaves both as they were.
int KCBitmapFont::Load(const pugi::xml_node& font, KS_TEXTURE* texture) {
    delete quad;
    quad = new KCQuad;
    quad->SetTransform(nullptr);
    KS_TEXTURE_REGION region;
    region.texture = texture;
    textureWidth = texture != nullptr ? static_cast<float>(texture->width) : 0.0f;
    textureHeight = texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
    region.width = textureWidth;
    region.height = textureHeight;
    if (texture != nullptr) quad->SetRegion(&region, nullptr);

    lineHeight = IntAttribute(font.child("common"), "lineHeight");
    ClearGlyphs();
    for (pugi::xml_node c = font.child("chars").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        auto* g = new KS_BITMAP_GLYPH;
        g->id = IntAttribute(c, "id");
        const int x = IntAttribute(c, "x");
        const int y = IntAttribute(c, "y");
        g->width = IntAttribute(c, "width");
        g->height = IntAttribute(c, "height");
        g->xoffset = IntAttribute(c, "xoffset");
        g->yoffset = IntAttribute(c, "yoffset");
        g->xadvance = IntAttribute(c, "xadvance");
        g->leftU = Fraction(x, textureWidth);
        g->topV = Fraction(y, textureHeight);
        g->rightU = Fraction(x + g->width, textureWidth);
        g->bottomV = Fraction(y + g->height, textureHeight);
        // A new id inserts a null slot, so the delete does nothing; for a repeated id it frees the
        // earlier glyph before its pointer is overwritten.
        KS_BITMAP_GLYPH*& slot = glyphs[static_cast<unsigned>(g->id)];
        delete slot;
        slot = g;
        ++glyphCount;
    }
    if (glyphs.empty()) return -1;
    inset = 20;
    quad->AnchorHotSpot(0.0f, 0.0f, 4);
    alignment = 0;
    return 1;
}

const KS_BITMAP_GLYPH* KCBitmapFont::FindGlyph(unsigned c) const {
    auto it = glyphs.find(c);
    return it != glyphs.end() ? it->second : nullptr;
}

int KCBitmapFont::DrawGlyph(unsigned c, int x, int y) {
    if (glyphs.empty() || quad == nullptr) return 0;
    const KS_BITMAP_GLYPH* g = FindGlyph(c);
    if (g == nullptr) g = FindGlyph('?');
    if (g == nullptr) return 0;
    // The vertical offset is scaled here, while the returned advance is not: DrawText multiplies
    // it by scale x itself.
    const float scaleY = quad->transform->scale.y;
    quad->DrawRegion(static_cast<float>(x + g->xoffset), static_cast<float>(y) + g->yoffset * scaleY, g->leftU,
                     g->topV, g->rightU, g->bottomV, static_cast<float>(g->width), static_cast<float>(g->height));
    return g->xadvance;
}

int KCBitmapFont::GlyphAdvance(unsigned c) const {
    const KS_BITMAP_GLYPH* g = FindGlyph(c);
    return g != nullptr ? g->xadvance : 0;
}

int KCBitmapFont::TextWidth(const wchar_t* text) const {
    if (text == nullptr) return 0;
    const float scaleX = quad != nullptr ? quad->transform->scale.x : 1.0f;
    int w = 0;
    for (const wchar_t* p = text; *p != L'\0' && *p != L'\n'; ++p) {
        const KS_BITMAP_GLYPH* g = FindGlyph(static_cast<unsigned>(*p));
        // Truncating at each step loses the fractions along the way: three advances of 7 at scale
        // 1.5 give 10, 20 and 30, not 31.
        if (g != nullptr && g->xadvance >= 1) w = static_cast<int>(std::trunc(w + g->xadvance * scaleX));
    }
    return w;
}

int KCBitmapFont::LineOffsetX(const wchar_t* text) const {
    const int w = TextWidth(text);
    switch (alignment) {
    case 1: case 4: case 7: return w / -2;
    case 2: case 5: case 8: return -w;
    default: return 0;
    }
}

int KCBitmapFont::BlockOffsetY(const wchar_t* text) const {
    int lines = 1;
    if (text != nullptr) {
        // Each newline adds a line, so one at the very end of the text counts as a further, empty
        // line.
        for (const wchar_t* p = text; *p != L'\0'; ++p) lines += *p == L'\n' ? 1 : 0;
    }
    const int h = lines * lineHeight;
    switch (alignment) {
    case 1: return h / 2;
    case 3: case 4: case 5: return static_cast<int>(std::trunc(h * -0.5));
    case 6: case 7: case 8: return h / 2 - 1;
    default: return 0;
    }
}

void KCBitmapFont::DrawText(float x, float y, const wchar_t* text) {
    if (text == nullptr || quad == nullptr) return;
    const float scaleX = quad->transform->scale.x;
    int c = LineOffsetX(text);
    const int d = BlockOffsetY(text);
    int line = 0;
    float sum = 0.0f;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        if (*p == L'\n') {
            // TextWidth stops at a newline, so passing p + 1 measures just the line that begins
            // there.
            c = LineOffsetX(p + 1);
            ++line;
            sum = 0.0f;
            continue;
        }
        // sum keeps its fraction and the position is truncated only for the call, so rounding does
        // not build up from glyph to glyph.
        const int adv = DrawGlyph(static_cast<unsigned>(*p), static_cast<int>(std::trunc(x + sum + c)),
                                  static_cast<int>(d + lineHeight * line + y));
        if (adv != 0) sum += adv * scaleX;
    }
}
