// The widgets' bitmap font: widths, the nine alignments over several lines,
// the '?' fallback, scaled widths, failed loads; and hot-spot hit tests.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KS_HOTSPOT.h"
#include "tests/media/MediaRenderer.h"

namespace {

// Advances a 7, b 9, c 5, d 6, e 8, z 0 (an empty glyph), '?' 10 with offsets.
constexpr const char* kDescription = R"(<font>
  <common lineHeight="15"/>
  <pages><page id="0" file="test.png"/></pages>
  <chars count="7">
    <char id="97" x="0" y="0" width="7" height="15" xadvance="7"/>
    <char id="98" x="10" y="0" width="9" height="15" xadvance="9"/>
    <char id="99" x="20" y="0" width="5" height="15" xadvance="5"/>
    <char id="100" x="30" y="0" width="6" height="15" xadvance="6"/>
    <char id="101" x="40" y="0" width="8" height="15" xadvance="8"/>
    <char id="122" x="50" y="0" width="4" height="15" xadvance="0"/>
    <char id="63" x="64" y="32" width="8" height="12" xoffset="1" yoffset="2" xadvance="10"/>
  </chars>
</font>)";

// One drawn glyph, reduced to the screen position of its top-left corner, which is what the
// alignment and fallback tests compare.
struct Quad {
    float left, top;
};

// Parses the description and makes a texture anew for every test, so a test may edit the document
// without affecting the others.
class BitmapFont : public KELTest::MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        ASSERT_TRUE(doc.load_string(kDescription));
        // At 128 x 64 the '?' rectangle starting at (64, 32) falls on exact fractions: 64 / 128
        // and 32 / 64 are both 0.5.
        texture = renderer.CreateTexture(128, 64);
    }
    // Flattens the recorded draws into glyph corners, so a test does not depend on how glyphs are
    // batched into draws. Four vertices make a quad and the first is taken as its top-left corner.
    // Taking the draws also empties the record, so each call sees only what was drawn since the
    // last one.
    std::vector<Quad> Quads() {
        std::vector<Quad> quads;
        for (const auto& d : TakeDraws()) {
            for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) quads.push_back({d.vertices[i].x, d.vertices[i].y});
        }
        return quads;
    }
    pugi::xml_document doc;
    KS_TEXTURE* texture = nullptr;
};

TEST_F(BitmapFont, LoadsGlyphRectanglesAsTextureFractions) {
    KCBitmapFont font(doc.document_element(), texture);
    // Every char element counts, including 'z' with its zero advance.
    EXPECT_EQ(font.glyphCount, 7);
    EXPECT_EQ(font.lineHeight, 15);
    EXPECT_EQ(font.inset, 20);
    EXPECT_EQ(font.alignment, 0);
    // The '?' is 8 x 12 at (64, 32), so its right edge is (64 + 8) / 128 and its bottom edge (32 +
    // 12) / 64.
    const KS_BITMAP_GLYPH* q = font.FindGlyph('?');
    ASSERT_NE(q, nullptr);
    EXPECT_FLOAT_EQ(q->leftU, 0.5f);
    EXPECT_FLOAT_EQ(q->topV, 0.5f);
    EXPECT_FLOAT_EQ(q->rightU, 72.0f / 128.0f);
    EXPECT_FLOAT_EQ(q->bottomV, 44.0f / 64.0f);

    // A null texture gives zero texture coordinates, not a division by zero.
    KCBitmapFont bare(doc.document_element(), nullptr);
    // The constructor has already loaded the font; calling Load again is allowed, and its return
    // value is the way to see the result: 1 here, -1 for a description that fails.
    EXPECT_EQ(bare.Load(doc.document_element(), nullptr), 1);
    EXPECT_EQ(bare.FindGlyph('?')->rightU, 0.0f);
}

// Widths are sums of advances up to the first line break: "ab" is 7 + 9 = 16, and "ab\ncde" stays
// 16 although its second line is 19 wide.
TEST_F(BitmapFont, TextWidthAndGlyphAdvance) {
    KCBitmapFont font(doc.document_element(), texture);
    struct Case {
        const wchar_t* text;
        int width;
    } cases[] = {
        {L"", 0},        {L"a", 7},          {L"ab", 16},     {L"ab\ncde", 16},  // the first line only
        {L"aXb", 16},    // no glyph: nothing, not the '?' fallback
        {L"zzz", 0},     // an advance of 0 adds nothing
        {L"\nabc", 0},   {L"?", 10},
    };
    // A failure is labelled with the text's length, so 3 can mean "aXb" or "zzz", and 1 can mean
    // "a" or "?".
    for (const Case& c : cases) EXPECT_EQ(font.TextWidth(c.text), c.width) << std::wstring(c.text).size();
    // Measuring gives a missing character no width, while DrawGlyph steps by the advance of '?'
    // when the font has one.
    EXPECT_EQ(font.GlyphAdvance('X'), 0);
    EXPECT_EQ(font.GlyphAdvance('b'), 9);

    // With a scale of 0.5 each step is truncated: 7 -> 3 (3.5), 7 + 7 -> 6 (6.5).
    font.quad->transform->scale.x = 0.5f;
    EXPECT_EQ(font.TextWidth(L"a"), 3);
    // The running width is cut to a whole number after each glyph: 3 + 3.5 = 6.5 becomes 6. Adding
    // first and cutting once would give 7.
    EXPECT_EQ(font.TextWidth(L"aa"), 6);
}

// The code modulo 3 picks the horizontal offset: 0 none, 1 half the width to the left, 2 the whole
// width. Vertically, codes 3 to 5 move the block up by half its height, 6 to 8 move it down by
// half less one pixel (15 / 2 - 1 = 6), and code 1 moves it down by the full half while 0 and 2
// leave it in place.
TEST_F(BitmapFont, AlignmentOffsetsForAllNineCodes) {
    KCBitmapFont font(doc.document_element(), texture);
    // "a" is 7 wide (odd), one line of 15; "b\nb\nb" is 9 wide, 45 high.
    struct Case {
        // The line values are horizontal offsets and the block values vertical ones; A is the text
        // "a", B the three-line text.
        int code, lineA, blockA, lineB, blockB;
    } cases[] = {
        {0, 0, 0, 0, 0},      {1, -3, 7, -4, 22},   {2, -7, 0, -9, 0},
        {3, 0, -7, 0, -22},   {4, -3, -7, -4, -22}, {5, -7, -7, -9, -22},
        {6, 0, 6, 0, 21},     {7, -3, 6, -4, 21},   {8, -7, 6, -9, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The alignment is read at each call, so one font can run through all the codes.
        font.alignment = c.code;
        EXPECT_EQ(font.LineOffsetX(L"a"), c.lineA);
        EXPECT_EQ(font.BlockOffsetY(L"a"), c.blockA);
        // Halves are cut toward zero: 9 / -2 is -4, and for the height 45 / -2 is -22.
        EXPECT_EQ(font.LineOffsetX(L"b\nb\nb"), c.lineB);
        EXPECT_EQ(font.BlockOffsetY(L"b\nb\nb"), c.blockB);
    }
}

TEST_F(BitmapFont, CentredTwoLinesEachCentredByItsOwnWidth) {
    KCBitmapFont font(doc.document_element(), texture);
    font.alignment = 4;
    // The line break itself draws nothing, so five quads are expected. Within a line each glyph
    // starts where the previous advance ended: 92 + 7 = 99, then 91 + 5 = 96 and 96 + 6 = 102.
    font.DrawText(100.0f, 50.0f, L"ab\ncde");
    const std::vector<Quad> q = Quads();
    // Must stop the test on a wrong count, because the loop below indexes five entries.
    ASSERT_EQ(q.size(), 5u);
    // Block of two lines (30 high) moved up by 15; "ab" 16 wide from 92,
    // "cde" 19 wide from 91 (19 / -2 = -9).
    const float expected[5][2] = {{92, 35}, {99, 35}, {91, 50}, {96, 50}, {102, 50}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(q[i].left, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(q[i].top, expected[i][1]) << i;
    }
}

TEST_F(BitmapFont, MissingCharactersDrawTheQuestionMarkWhenTheFontHasOne) {
    KCBitmapFont font(doc.document_element(), texture);
    // The return value is the advance of the glyph really drawn, here the 10 of '?'. The offsets
    // shift the quad only and are not part of the advance.
    EXPECT_EQ(font.DrawGlyph('X', 10, 20), 10);
    std::vector<Quad> q = Quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].left, 11.0f);  // xoffset 1
    EXPECT_FLOAT_EQ(q[0].top, 22.0f);   // yoffset 2
    font.Print(0.0f, 0.0f, L"%d%%", 5);  // "5%": two question marks
    EXPECT_EQ(Quads().size(), 2u);

    pugi::xml_node chars = doc.document_element().child("chars");
    // Relies on '?' being the last char element of the description; a character added after it
    // would be removed instead and the fallback would remain.
    chars.remove_child(chars.last_child());
    KCBitmapFont noQuestion(doc.document_element(), texture);
    EXPECT_EQ(noQuestion.DrawGlyph('X', 0, 0), 0);
    EXPECT_TRUE(Quads().empty());
}

// A failed load leaves a font that can still be called: drawing returns an advance of 0 and emits
// no quads. The count attribute promises 3 glyphs, but without char elements the load answers -1.
TEST_F(BitmapFont, DescriptionWithoutCharsFailsAndDrawsNothing) {
    pugi::xml_document empty;
    ASSERT_TRUE(empty.load_string("<font><common lineHeight=\"15\"/><chars count=\"3\"/></font>"));
    KCBitmapFont font(empty.document_element(), texture);
    EXPECT_EQ(font.Load(empty.document_element(), texture), -1);
    EXPECT_EQ(font.inset, 0);
    EXPECT_EQ(font.DrawGlyph('a', 0, 0), 0);
    font.DrawText(0, 0, L"abc");
    EXPECT_TRUE(Quads().empty());
}

TEST(HotSpot, HitTable) {
    KS_TRANSFORM3 circleAt;
    circleAt.position = {100.0f, 100.0f, 0.0f};
    // The hot spot keeps a pointer to the transform, not a copy, so the transform must outlive it
    // and later changes to it move the spot.
    const KS_HOTSPOT circle = KS_HOTSPOT::Circle(10.0f, &circleAt);

    // A 40 x 20 rectangle centred on (200, 100) (pivot at its centre).
    KS_TRANSFORM3 rectAt;
    rectAt.position = {200.0f, 100.0f, 0.0f};
    rectAt.pivot = {20.0f, 10.0f, 0.0f};
    // The pivot is subtracted from the position, so the rectangle covers x 180 to 220 and y 90 to
    // 110.
    const KS_HOTSPOT rect = KS_HOTSPOT::Rectangle(40.0f, 20.0f, &rectAt);
    KS_TRANSFORM3 turnedAt = rectAt;
    // A quarter turn about the pivot swaps the extents: x 190 to 210 and y 80 to 120.
    turnedAt.rotation.z = std::numbers::pi_v<float> / 2.0f;
    const KS_HOTSPOT turned = KS_HOTSPOT::Rectangle(40.0f, 20.0f, &turnedAt);

    struct Case {
        const char* what;
        const KS_HOTSPOT* spot;
        float x, y;
        bool hit;
    } cases[] = {
        {"circle centre", &circle, 100, 100, true},
        {"circle one inside right", &circle, 109, 100, true},
        {"circle on the radius", &circle, 110, 100, false},
        {"circle one outside", &circle, 111, 100, false},
        {"circle in the square's corner", &circle, 107, 108, false},
        {"circle one inside top", &circle, 100, 91, true},
        {"rect one inside right", &rect, 219, 100, true},
        {"rect one outside right", &rect, 221, 100, false},
        {"rect one inside bottom", &rect, 200, 109, true},
        {"rect one outside bottom", &rect, 200, 111, false},
        {"rect edge", &rect, 220, 100, false},
        {"rect one inside top-left", &rect, 181, 91, true},
        {"turned: along the old height", &turned, 200, 118, true},
        {"turned: one outside its new height", &turned, 200, 121, false},
        {"turned: along the old width", &turned, 218, 100, false},
        {"turned: one inside its new width", &turned, 209, 100, true},
        {"turned: one outside its new width", &turned, 211, 100, false},
    };
    // Points exactly on an edge or on the radius miss. The circle is tested by distance: (107,
    // 108) gives 49 + 64 = 113, more than 10 squared, although it lies inside the bounding square.
    for (const Case& c : cases) EXPECT_EQ(c.spot->HitTest(c.x, c.y), c.hit) << c.what;

    // Shape values 0 and 3 never hit, even at the centre of the circle whose data they carry.
    KS_HOTSPOT none = circle;
    none.shape = 0;
    EXPECT_FALSE(none.HitTest(100, 100));
    none.shape = 3;
    EXPECT_FALSE(none.HitTest(100, 100));
    EXPECT_FALSE(KEL::HitTest(nullptr, 100, 100)) << "a hot spot not built yet";
    // Carried by a parent transform.
    KS_TRANSFORM3 parent;
    parent.position = {50.0f, 0.0f, 0.0f};
    // Attached after the hot spot was built, yet it counts: the test uses the world position, so
    // the centre is now 50 + 100 = 150 and the old centre lies 50 away, outside the radius of 10.
    circleAt.parent = &parent;
    EXPECT_TRUE(circle.HitTest(150, 100));
    EXPECT_FALSE(circle.HitTest(100, 100));
}

}  // namespace
