/*
 * Turns text into one quad per known glyph and draws them all as a single mesh. Load takes the
 * glyph table and the texture, and PrintText passes text within the capacity to DrawText. The last
 * layout is kept and built again only when the text, table, alignment or line height changes; a
 * new colour just repaints the vertices, and a new position only moves the transform.
 */
#include "engine/media/KCFont.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <utility>

#include "engine/render/KC_MESH.h"

namespace {

// Horizontal offset of a line of that width for the alignment's column.
float LineOffset(int alignment, int width) {
    switch (alignment % 3) {
        case 1: return -static_cast<float>(width) / 2.0f;
        case 2: return -static_cast<float>(width);
        default: return 0.0f;
    }
}

}  // namespace

KCFont::KCFont() { state = (state & ~0x50C0u) | KEL::RS_QUAD_DEFAULT; }

KCFont::~KCFont() { Clear(); }

// Load runs this as well, so colour and alignment must be set after loading. The layout is marked
// invalid because a new table could get the old one's address and pass for it in DrawText.
void KCFont::Clear() {
    glyphs.reset();
    colour = 0xFFFFFFFF;
    alignment = 4;
    loaded = false;
    laidOutValid_ = false;
}

bool KCFont::Load(const pugi::xml_document* document, KS_TEXTURE* tex, int capacity) {
    if (document == nullptr || tex == nullptr) {
        Clear();
        texture = tex;
        return false;
    }
    return Load(KCGlyphTable::FromDocument(document), tex, capacity);
}

// The table is taken by value, so it outlives Clear even if it was this font's own.
bool KCFont::Load(std::shared_ptr<const KCGlyphTable> table, KS_TEXTURE* tex, int capacity) {
    Clear();
    texture = tex;
    if (table == nullptr || tex == nullptr) return false;
    face = table->face;
    lineHeight = table->lineHeight;
    base = table->base;
    scaleW = table->scaleW;
    scaleH = table->scaleH;
    glyphs = std::move(table);
    Reserve(capacity);
    loaded = true;
    return true;
}

void KCFont::Reserve(int capacity) {
    const int n = std::clamp(capacity, 0, kMaxCapacity);
    if (n == capacity_) return;
    capacity_ = n;
    // The formatting buffer is made again at the next formatted print.
    text.clear();
    text.shrink_to_fit();
}

// Stops at a newline, so a pointer into the middle of a text measures the line that begins there.
int KCFont::GetLineWidth(const wchar_t* line) const {
    if (!loaded || line == nullptr || glyphs == nullptr) return 0;
    // Summed wide and clamped, so absurd advances cannot overflow.
    long long width = 0;
    for (const wchar_t* c = line; *c != L'\0' && *c != L'\n'; ++c) {
        // Characters without a glyph add no width, just as LayOut skips them.
        if (const KS_GLYPH* g = glyphs->Find(static_cast<unsigned>(*c))) width += g->xadvance;
    }
    return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

void KCFont::PrintText(float x, float y, const std::wstring& chars) {
    // Text over the capacity is not drawn at all, rather than cut.
    if (!loaded || chars.empty() || chars.size() > static_cast<std::size_t>(capacity_)) return;
    DrawText(x, y, chars.c_str(), static_cast<int>(chars.size()));
}

void KCFont::LayOut(const wchar_t* chars, int n) {
    // The text and settings are recorded before any early return, so DrawText can also recognise a
    // layout without quads.
    laidOut_.assign(chars, static_cast<std::size_t>(n));
    laidOutGlyphs_ = glyphs.get();
    laidOutAlignment_ = alignment;
    laidOutLineHeight_ = lineHeight;
    laidOutValid_ = true;
    quads_ = 0;
    vertices.clear();
    if (glyphs == nullptr) return;
    vertices.reserve(static_cast<std::size_t>(n) * 4);

    const int lines = 1 + static_cast<int>(std::count(chars, chars + n, L'\n'));
    const float h = static_cast<float>(lineHeight) * static_cast<float>(lines);
    const int row = alignment / 3;
    // Three lines of height 20 make h = 60: the first line starts at -30 for the middle row and at
    // -60 for the bottom row.
    float penY = row == 1 ? -h / 2.0f : (row == 2 ? -h : 0.0f);
    float penX = LineOffset(alignment, GetLineWidth(chars));
    unsigned previous = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned code = static_cast<unsigned>(chars[i]);
        if (code == L'\n') {
            penY += static_cast<float>(lineHeight);
            penX = LineOffset(alignment, GetLineWidth(chars + i + 1));
            continue;
        }
        const KS_GLYPH* g = glyphs->Find(code);
        if (g == nullptr) continue;
        // Kerning is looked up in the current glyph by the code before it, and moves this glyph
        // and the rest of the line. Skipped characters leave previous as it was.
        penX += static_cast<float>(g->kernings.Find(previous));
        previous = code;
        // With the pen at 10, xoffset 2, width 8 and xadvance 11, the quad spans 12 to 20 and the
        // pen moves to 21.
        const float l = penX + static_cast<float>(g->xoffset);
        const float t = penY + static_cast<float>(g->yoffset);
        const float r = l + static_cast<float>(g->width);
        const float b = t + static_cast<float>(g->height);
        vertices.resize(vertices.size() + 4);
        KS_VERTEX* v = &vertices[vertices.size() - 4];
        v[0].x = l, v[0].y = t, v[0].u = g->uL, v[0].v = g->vT;
        v[1].x = r, v[1].y = t, v[1].u = g->uR, v[1].v = g->vT;
        v[2].x = r, v[2].y = b, v[2].u = g->uR, v[2].v = g->vB;
        v[3].x = l, v[3].y = b, v[3].u = g->uL, v[3].v = g->vB;
        ++quads_;
        penX += static_cast<float>(g->xadvance);
    }
    for (KS_VERTEX& v : vertices) v.color = colour;
    vertexColour_ = colour;
    // The index pattern only grows: quad k uses {4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3}.
    if (indices.size() < static_cast<std::size_t>(quads_) * 6) indices.reserve(static_cast<std::size_t>(quads_) * 6);
    // Indices have 16 bits, so a layout must stay within 16384 quads: the last one ends at 4 *
    // 16383 + 3 = 65535.
    for (std::size_t k = indices.size() / 6; k < static_cast<std::size_t>(quads_); ++k) {
        for (int i = 0; i < 6; ++i) indices.push_back(static_cast<std::uint16_t>(4 * k + KEL::g_QuadIndices[i]));
    }
}

void KCFont::DrawText(float x, float y, const wchar_t* chars, int n) {
    // The lengths are compared before the characters, so wmemcmp reads no further than either
    // text.
    const bool same = laidOutValid_ && laidOutGlyphs_ == glyphs.get() && laidOutAlignment_ == alignment &&
                      laidOutLineHeight_ == lineHeight && laidOut_.size() == static_cast<std::size_t>(n) &&
                      std::wmemcmp(laidOut_.data(), chars, static_cast<std::size_t>(n)) == 0;
    if (!same) {
        LayOut(chars, n);
    } else if (vertexColour_ != colour) {
        for (KS_VERTEX& v : vertices) v.color = colour;
        vertexColour_ = colour;
    }
    // The vertices are relative to the anchor, so text that only moves needs no new layout.
    transform.position = {x, y, 0.0f};
    // Text of newlines or unknown characters alone ends here.
    if (quads_ == 0) return;
    KC_MESH mesh;
    mesh.vertices = vertices.data();
    mesh.vertexCount = quads_ * 4;
    mesh.indices = indices.data();
    mesh.indexCount = quads_ * 6;
    mesh.texture = texture;
    mesh.state = state;
    mesh.transform = &transform;
    KEL::DrawMesh(mesh);
}
