// Bitmap fonts: reading the description, layout by the nine alignments over
// several lines, kerning, characters without glyphs, the text buffer's limit.
#include <gtest/gtest.h>
#include <pugixml.hpp>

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
    ASSERT_EQ(font.glyphs.size(), 3u);
    const KS_GLYPH* a = font.FindGlyph('A');
    ASSERT_NE(a, nullptr);
    // The first glyph of an id wins.
    EXPECT_EQ(a->xadvance, 12u);
    EXPECT_EQ(a->font, &font);
    EXPECT_FLOAT_EQ(a->uL, 20.0f / 256);
    EXPECT_FLOAT_EQ(a->vT, 40.0f / 128);
    EXPECT_FLOAT_EQ(a->uR, 30.0f / 256);
    EXPECT_FLOAT_EQ(a->vB, 52.0f / 128);
    // A pair whose second character has no glyph is dropped.
    EXPECT_EQ(font.FindGlyph('V')->kernings.at('A'), -2);
    EXPECT_EQ(font.FindGlyph('Z'), nullptr);
    EXPECT_EQ(font.state, KEL::RS_QUAD_DEFAULT);
    EXPECT_EQ(font.Capacity(), 600);
    EXPECT_EQ(font.indices.size(), 601u * 6);
    EXPECT_EQ(font.indices[6 * 600 + 5], 4 * 600 + 3);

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
    EXPECT_EQ(font.indices.back(), 4 * KCFont::kMaxCapacity + 3);
    font.Reserve(-3);
    EXPECT_EQ(font.Capacity(), 0);
    font.Print(0, 0, L"W");
    EXPECT_TRUE(Quads().empty());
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
