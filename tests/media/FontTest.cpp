// Bitmap fonts: reading the description, layout by the nine alignments over
// several lines, kerning, characters without glyphs, the text buffer's limit.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/media/KCFont.h"
#include "tests/media/MediaRenderer.h"

namespace {

// W and V are as wide as they advance and a line high, so their quads show
// the pen exactly; A has offsets, and the pair (A, V) kerns by -2.
constexpr const char* kDescription = R"(<font>
  <info face="Test Sans"/>
  <common lineHeight="20" base="16" scaleW="256" scaleH="128"/>
  <chars count="4">
    <char id="87" x="0" y="0" width="50" height="20" xoffset="0" yoffset="0" xadvance="50"/>
    <char id="86" x="50" y="0" width="30" height="20" xoffset="0" yoffset="0" xadvance="30"/>
    <char id="65" x="20" y="40" width="10" height="12" xoffset="1" yoffset="3" xadvance="12"/>
    <char id="65" x="99" y="99" width="99" height="99" xadvance="99"/>
  </chars>
  <kernings count="3">
    <kerning first="65" second="86" amount="-2"/>
    <kerning first="65" second="90" amount="-7"/>
  </kernings>
</font>)";

struct Quad {
    float left, top, right, bottom;
};

class Font : public KELTest::MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        ASSERT_TRUE(doc.load_string(kDescription));
        texture = renderer.CreateTexture(256, 128);
        ASSERT_TRUE(font.Load(&doc, texture, 600));
    }

    // The quads of everything drawn since the last call, in world pixels.
    std::vector<Quad> Quads() {
        std::vector<Quad> quads;
        for (const auto& d : TakeDraws()) {
            EXPECT_EQ(d.indices.size(), d.vertices.size() / 4 * 6);
            for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
                quads.push_back({d.vertices[i].x, d.vertices[i].y, d.vertices[i + 2].x, d.vertices[i + 2].y});
            }
        }
        return quads;
    }

    pugi::xml_document doc;
    KS_TEXTURE* texture = nullptr;
    KCFont font;
};

TEST_F(Font, DescriptionFieldsGlyphsAndKernings) {
    EXPECT_EQ(font.face, "Test Sans");
    EXPECT_EQ(font.lineHeight, 20u);
    EXPECT_EQ(font.base, 16u);
    ASSERT_EQ(font.glyphs->size(), 3u);
    const KS_GLYPH* a = font.FindGlyph('A');
    ASSERT_NE(a, nullptr);
    // The first glyph of an id wins.
    EXPECT_EQ(a->xadvance, 12u);
    EXPECT_EQ(a->font, font.glyphs.get());
    EXPECT_FLOAT_EQ(a->uL, 20.0f / 256);
    EXPECT_FLOAT_EQ(a->vT, 40.0f / 128);
    EXPECT_FLOAT_EQ(a->uR, 30.0f / 256);
    EXPECT_FLOAT_EQ(a->vB, 52.0f / 128);
    // A pair whose second character has no glyph is dropped.
    EXPECT_EQ(font.FindGlyph('V')->kernings.at('A'), -2);
    EXPECT_EQ(font.FindGlyph('Z'), nullptr);
    EXPECT_EQ(font.state, KEL::RS_QUAD_DEFAULT);
    EXPECT_EQ(font.Capacity(), 600);

    EXPECT_EQ(font.GetLineWidth(L"WV?A\nWWW"), 92);

    // A pair given again adds to it, held to the int range.
    pugi::xml_document twice;
    ASSERT_TRUE(twice.load_string(R"(<font><chars><char id="1"/><char id="2"/></chars><kernings>
        <kerning first="1" second="2" amount="-2"/><kerning first="1" second="2" amount="-3"/>
        <kerning first="2" second="1" amount="-2147483648"/><kerning first="2" second="1" amount="-9"/>
      </kernings></font>)"));
    KCFont summed;
    ASSERT_TRUE(summed.Load(&twice, texture, 4));
    EXPECT_EQ(summed.FindGlyph(2)->kernings.at(1), -5);
    EXPECT_EQ(summed.FindGlyph(1)->kernings.at(2), std::numeric_limits<int>::min());
    font.colour = 0x80102030;
    font.alignment = 0;
    EXPECT_TRUE(Quads().empty());
    font.Print(0, 0, L"A");
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, texture->texture);
    for (const KS_VERTEX& v : draws[0].vertices) EXPECT_EQ(v.color, 0x80102030u);
    EXPECT_FLOAT_EQ(draws[0].vertices[2].u, 30.0f / 256);
    EXPECT_FLOAT_EQ(draws[0].vertices[2].v, 52.0f / 128);

    // Without a document or a texture nothing loads; clearing forgets the
    // glyphs and the look.
    KCFont other;
    EXPECT_FALSE(other.Load(nullptr, texture, 10));
    EXPECT_FALSE(other.Load(&doc, nullptr, 10));
    other.Print(0, 0, L"W");
    EXPECT_TRUE(Quads().empty());
    font.Clear();
    EXPECT_FALSE(font.loaded);
    EXPECT_EQ(font.colour, 0xFFFFFFFFu);
    EXPECT_EQ(font.alignment, 4);
    EXPECT_EQ(font.GetLineWidth(L"W"), 0);
}

// Glyphs are found by their code whatever its size: small codes through the
// table's direct index, large ones by search.
TEST(GlyphTable, FindsEachGlyphByItsCodeAndNoOther) {
    const unsigned present[] = {0, 1, 65, 0x45F, 0x2FFF, 0x3000, 0x4E2D, 0x10FFFF, 0xFFFFFFFFu};
    const unsigned absent[] = {2, 64, 66, 0x460, 0x2FFE, 0x3001, 0x4E2C, 0xFFFFFFFEu};
    std::string xml = "<font><chars>";
    for (unsigned code : present) {
        xml += "<char id='" + std::to_string(code) + "' xadvance='" + std::to_string(code % 1000 + 1) + "'/>";
    }
    xml += "</chars></font>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const auto table = KCGlyphTable::FromDocument(&doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), std::size(present));
    for (unsigned code : present) {
        const KS_GLYPH* g = table->Find(code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_EQ(g->xadvance, code % 1000 + 1) << code;
    }
    for (unsigned code : absent) EXPECT_EQ(table->Find(code), nullptr) << code;
    EXPECT_EQ(KCGlyphTable::FromDocument(nullptr), nullptr);
}

// Two lines of widths 100 and 60 at (300, 200), for every alignment: where
// each line starts, and the block's top.
TEST_F(Font, NineAlignmentsOverTwoLines) {
    struct Case {
        int alignment;
        float firstLeft, secondLeft, top;
    };
    const Case cases[] = {
        {0, 300, 300, 200}, {1, 250, 270, 200}, {2, 200, 240, 200},
        {3, 300, 300, 180}, {4, 250, 270, 180}, {5, 200, 240, 180},
        {6, 300, 300, 160}, {7, 250, 270, 160}, {8, 200, 240, 160},
    };
    for (const Case& c : cases) {
        font.alignment = c.alignment;
        font.Print(300, 200, L"%ls\n%ls", L"WW", L"VV");
        const auto q = Quads();
        ASSERT_EQ(q.size(), 4u) << c.alignment;
        EXPECT_FLOAT_EQ(q[0].left, c.firstLeft) << c.alignment;
        EXPECT_FLOAT_EQ(q[0].top, c.top) << c.alignment;
        EXPECT_FLOAT_EQ(q[2].left, c.secondLeft) << c.alignment;
        EXPECT_FLOAT_EQ(q[2].top, c.top + 20) << c.alignment;
    }
    // Alignment 8: the text ends at x and its last line's bottom is y.
    EXPECT_FLOAT_EQ(font.FindGlyph('V')->width, 30u);
    font.alignment = 8;
    font.Print(300, 200, L"WW\nVV");
    const auto q = Quads();
    EXPECT_FLOAT_EQ(q[3].right, 300);
    EXPECT_FLOAT_EQ(q[3].bottom, 200);
    EXPECT_FLOAT_EQ(q[1].right, 300);
}

TEST_F(Font, MissingGlyphsKerningAndOffsets) {
    struct Case {
        const wchar_t* text;
        std::vector<float> lefts;  // of the quads drawn, alignment 0 at (0, 0)
    };
    const Case cases[] = {
        // No glyph: no quad and no space.
        {L"W?W", {0, 50}},
        {L"??", {}},
        // A then V: V comes 2 pixels closer; V then A: no kerning.
        {L"AV", {1, 10}},
        {L"VA", {0, 31}},
        {L"VV", {0, 30}},
        // The pair is the last character drawn and this one: a character
        // without a glyph between them, or a line feed, keeps the kerning.
        {L"A?V", {1, 10}},
        {L"A\nV", {1, -2}},
    };
    font.alignment = 0;
    for (const Case& c : cases) {
        font.Print(0, 0, c.text);
        const auto q = Quads();
        ASSERT_EQ(q.size(), c.lefts.size()) << testing::PrintToString(std::wstring(c.text));
        for (std::size_t i = 0; i < q.size(); ++i) EXPECT_FLOAT_EQ(q[i].left, c.lefts[i]) << i;
    }
    font.Print(10, 20, L"A");
    const auto a = Quads();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FLOAT_EQ(a[0].top, 23);
    EXPECT_FLOAT_EQ(a[0].right, 21);
    EXPECT_FLOAT_EQ(a[0].bottom, 35);
}

TEST_F(Font, TextLongerThanTheBufferDrawsNothing) {
    font.alignment = 0;
    font.Reserve(5);
    font.Print(0, 0, L"%ls", L"WWWWW");
    EXPECT_EQ(Quads().size(), 5u);
    font.Print(0, 0, L"%ls", L"WWWWWW");
    EXPECT_TRUE(Quads().empty());
    font.Print(0, 0, L"");
    EXPECT_TRUE(Quads().empty());
    // A capacity past what 16-bit indices reach is clamped.
    font.Reserve(1 << 20);
    EXPECT_EQ(font.Capacity(), KCFont::kMaxCapacity);
    // A long text's quads each take {4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3}.
    constexpr int kLong = 2000;
    font.Print(0, 0, L"%ls", std::wstring(kLong, L'W').c_str());
    const auto longest = TakeDraws();
    ASSERT_EQ(longest.size(), 1u);
    ASSERT_EQ(longest[0].indices.size(), 6u * kLong);
    for (std::size_t i = 0; i < longest[0].indices.size(); i += 6) {
        const int k = static_cast<int>(i / 6 * 4);
        const std::vector<int> quad(longest[0].indices.begin() + static_cast<std::ptrdiff_t>(i),
                                    longest[0].indices.begin() + static_cast<std::ptrdiff_t>(i) + 6);
        ASSERT_EQ(quad, (std::vector<int>{k, k + 1, k + 2, k, k + 2, k + 3})) << i / 6;
    }
    font.Reserve(-3);
    EXPECT_EQ(font.Capacity(), 0);
    font.Print(0, 0, L"W");
    EXPECT_TRUE(Quads().empty());
}

// A font keeps the quads of the text it drew last and draws them again while
// nothing changed; whatever changes before the next print, it draws exactly
// what a font that never printed before draws.
TEST_F(Font, ReprintingAfterAnyChangeDrawsWhatAFreshFontDraws) {
    pugi::xml_document narrowDoc;
    ASSERT_TRUE(narrowDoc.load_string(R"(<font><common lineHeight="30" scaleW="64" scaleH="64"/><chars>
        <char id="87" x="0" y="0" width="5" height="7" xadvance="6"/>
        <char id="86" x="8" y="0" width="4" height="7" xadvance="5"/></chars></font>)"));
    auto narrow = KCGlyphTable::FromDocument(&narrowDoc);
    struct Look {
        std::wstring text = L"WAV\nVW";
        float x = 100, y = 50;
        int alignment = 4;
        KS_COLOR colour = 0xFF000000;
        unsigned lineHeight = 20;
        bool narrowGlyphs = false;
    };
    struct Case {
        const char* what;
        void (*change)(Look&);
    };
    const Case cases[] = {
        {"nothing", [](Look&) {}},
        {"another text of the same length", [](Look& l) { l.text = L"VAW\nWV"; }},
        {"a longer text", [](Look& l) { l.text = L"WAVWAV\nVW"; }},
        {"a shorter text", [](Look& l) { l.text = L"A"; }},
        {"a text cut at its line feed", [](Look& l) { l.text = L"WAV"; }},
        {"the position", [](Look& l) { l.x = -7, l.y = 300; }},
        {"the alignment", [](Look& l) { l.alignment = 8; }},
        {"the colour", [](Look& l) { l.colour = 0x80FF8040; }},
        {"the line height", [](Look& l) { l.lineHeight = 33; }},
        {"the glyphs", [](Look& l) { l.narrowGlyphs = true; }},
    };
    const auto apply = [&](KCFont& f, const Look& l) {
        f.alignment = l.alignment;
        f.colour = l.colour;
        f.lineHeight = l.lineHeight;
        if (l.narrowGlyphs) f.glyphs = narrow;
        f.Print(l.x, l.y, L"%ls", l.text.c_str());
        return TakeDraws();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Look look;
        KCFont reused;
        ASSERT_TRUE(reused.Load(&doc, texture, 600));
        apply(reused, look);
        apply(reused, look);
        c.change(look);
        const auto again = apply(reused, look);
        KCFont fresh;
        ASSERT_TRUE(fresh.Load(&doc, texture, 600));
        const auto expected = apply(fresh, look);
        ASSERT_EQ(again.size(), expected.size());
        for (std::size_t d = 0; d < again.size(); ++d) {
            ASSERT_EQ(again[d].vertices.size(), expected[d].vertices.size());
            EXPECT_EQ(again[d].indices, expected[d].indices);
            for (std::size_t i = 0; i < again[d].vertices.size(); ++i) {
                const KS_VERTEX& v = again[d].vertices[i];
                const KS_VERTEX& e = expected[d].vertices[i];
                EXPECT_EQ(std::vector<float>({v.x, v.y, v.z, v.u, v.v}), std::vector<float>({e.x, e.y, e.z, e.u, e.v})) << i;
                EXPECT_EQ(v.color, e.color) << i;
            }
        }
    }
}

TEST_F(Font, PrintsThroughTheTransformsParent) {
    KS_TRANSFORM3 parent;
    parent.position = {100, 50, 0};
    font.transform.parent = &parent;
    font.alignment = 0;
    font.Print(10, 20, L"W");
    const auto q = Quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].left, 110);
    EXPECT_FLOAT_EQ(q[0].top, 70);
}

}  // namespace
