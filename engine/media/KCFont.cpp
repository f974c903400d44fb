#include "engine/media/KCFont.h"

#include <algorithm>
#include <limits>

#include "engine/render/KC_MESH.h"

namespace {

unsigned UnsignedAttr(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).as_uint(0);
}

int IntAttr(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_int(0); }

float Ratio(unsigned value, unsigned scale) {
    return scale == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(scale);
}

// Horizontal offset of a line of that width for the alignment's column.
float LineOffset(int alignment, int width) {
    switch (alignment % 3) {
        case 1: return -static_cast<float>(width) / 2.0f;
        case 2: return -static_cast<float>(width);
        default: return 0.0f;
    }
}

}  // namespace

unsigned KS_GLYPH::Load(const pugi::xml_node& node, unsigned scaleW, unsigned scaleH) {
    const unsigned x = UnsignedAttr(node, "x");
    const unsigned y = UnsignedAttr(node, "y");
    width = UnsignedAttr(node, "width");
    height = UnsignedAttr(node, "height");
    xoffset = IntAttr(node, "xoffset");
    yoffset = IntAttr(node, "yoffset");
    xadvance = UnsignedAttr(node, "xadvance");
    uL = Ratio(x, scaleW);
    vT = Ratio(y, scaleH);
    uR = Ratio(x + width, scaleW);
    vB = Ratio(y + height, scaleH);
    return UnsignedAttr(node, "id");
}

KCFont::KCFont() { state = (state & ~0x50C0u) | KEL::RS_QUAD_DEFAULT; }

KCFont::~KCFont() { Clear(); }

void KCFont::Clear() {
    for (auto& [code, glyph] : glyphs) delete glyph;
    glyphs.clear();
    colour = 0xFFFFFFFF;
    alignment = 4;
    loaded = false;
}

void KCFont::LoadInfo(const pugi::xml_node& root) {
    face = root.child("info").attribute("face").as_string();
    const pugi::xml_node common = root.child("common");
    lineHeight = UnsignedAttr(common, "lineHeight");
    base = UnsignedAttr(common, "base");
    scaleW = UnsignedAttr(common, "scaleW");
    scaleH = UnsignedAttr(common, "scaleH");
}

bool KCFont::Load(const pugi::xml_document* document, KS_TEXTURE* tex, int capacity) {
    Clear();
    texture = tex;
    if (document == nullptr || tex == nullptr) return false;
    const pugi::xml_node root = document->document_element();
    LoadInfo(root);
    for (const pugi::xml_node c : root.child("chars").children()) {
        if (c.type() != pugi::node_element) continue;
        auto glyph = new KS_GLYPH;
        glyph->font = this;
        const unsigned id = glyph->Load(c, scaleW, scaleH);
        if (!glyphs.emplace(id, glyph).second) delete glyph;
    }
    for (const pugi::xml_node k : root.child("kernings").children()) {
        if (k.type() != pugi::node_element) continue;
        auto it = glyphs.find(UnsignedAttr(k, "second"));
        if (it == glyphs.end()) continue;
        // Repeated pairs add up, held to the int range.
        int& amount = it->second->kernings[UnsignedAttr(k, "first")];
        const long long sum = static_cast<long long>(amount) + IntAttr(k, "amount");
        amount = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
    }
    Reserve(capacity);
    loaded = true;
    return true;
}

void KCFont::Reserve(int capacity) {
    const std::size_t n = static_cast<std::size_t>(std::clamp(capacity, 0, kMaxCapacity));
    vertices.assign((n + 1) * 4, KS_VERTEX{});
    indices.resize((n + 1) * 6);
    for (std::size_t k = 0; k <= n; ++k) {
        for (int i = 0; i < 6; ++i) {
            indices[k * 6 + i] = static_cast<std::uint16_t>(4 * k + KEL::g_QuadIndices[i]);
        }
    }
    text.assign(n + 1, L'\0');
}

const KS_GLYPH* KCFont::FindGlyph(unsigned code) const {
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : it->second;
}

int KCFont::GetLineWidth(const wchar_t* line) const {
    if (!loaded || line == nullptr) return 0;
    // Summed wide and clamped, so absurd advances cannot overflow.
    long long width = 0;
    for (const wchar_t* c = line; *c != L'\0' && *c != L'\n'; ++c) {
        if (const KS_GLYPH* g = FindGlyph(static_cast<unsigned>(*c))) width += g->xadvance;
    }
    return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

void KCFont::DrawText(float x, float y, const wchar_t* chars, int n) {
    const int lines = 1 + static_cast<int>(std::count(chars, chars + n, L'\n'));
    const float h = static_cast<float>(lineHeight) * static_cast<float>(lines);
    const int row = alignment / 3;
    float penY = row == 1 ? -h / 2.0f : (row == 2 ? -h : 0.0f);
    float penX = LineOffset(alignment, GetLineWidth(chars));
    unsigned previous = 0;
    int quads = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned code = static_cast<unsigned>(chars[i]);
        if (code == L'\n') {
            penY += static_cast<float>(lineHeight);
            penX = LineOffset(alignment, GetLineWidth(chars + i + 1));
            continue;
        }
        const KS_GLYPH* g = FindGlyph(code);
        if (g == nullptr) continue;
        auto kerning = g->kernings.find(previous);
        if (kerning != g->kernings.end()) penX += static_cast<float>(kerning->second);
        previous = code;
        const float l = penX + static_cast<float>(g->xoffset);
        const float t = penY + static_cast<float>(g->yoffset);
        const float r = l + static_cast<float>(g->width);
        const float b = t + static_cast<float>(g->height);
        KS_VERTEX* v = &vertices[static_cast<std::size_t>(quads) * 4];
        v[0].x = l, v[0].y = t, v[0].u = g->uL, v[0].v = g->vT;
        v[1].x = r, v[1].y = t, v[1].u = g->uR, v[1].v = g->vT;
        v[2].x = r, v[2].y = b, v[2].u = g->uR, v[2].v = g->vB;
        v[3].x = l, v[3].y = b, v[3].u = g->uL, v[3].v = g->vB;
        for (int k = 0; k < 4; ++k) v[k].z = 0.0f;
        ++quads;
        penX += static_cast<float>(g->xadvance);
    }
    transform.position = {x, y, 0.0f};
    if (quads == 0) return;
    KC_MESH mesh;
    mesh.vertices = vertices.data();
    mesh.vertexCount = quads * 4;
    mesh.indices = indices.data();
    mesh.indexCount = quads * 6;
    mesh.texture = texture;
    mesh.state = state;
    mesh.transform = &transform;
    mesh.SetColor(colour);
    KEL::DrawMesh(mesh);
}
