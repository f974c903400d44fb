// The font baker against FreeType itself: the description's numbers, the
// atlas texels, the kerning pairs, missing glyphs and bad input.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/contenttools/AtlasChecks.h"
#include "tools/fontbaker/KCFontBaker.h"
#include "tools/fontbaker/KCFontDescription.h"

namespace {

using KELTools::KCFontBaker;
using KELTools::KCFontDescription;
using KELTools::KEFontForm;
using KELTools::KSBakedFont;

// Bakes one small character set from a DejaVu Sans file once and shares the result among the
// tests, which compare it with glyphs, metrics and kerning loaded from FreeType directly. The
// comparisons use two views of a bake: the fields and texels of the baked font, and the XML
// description parsed back with pugixml. Two tests run the baker's command line tool as a separate
// process and judge its exit status and output files. A reference face must use the same file and
// pixel size as the bake, or the numbers do not compare.
const std::string kRegular = std::string(KEL_FONT_DIR) + "/DejaVuSans.ttf";
constexpr int kSize = 20;
constexpr int kPad = KCFontBaker::kPadding;
constexpr char32_t kUnmapped = 0x378;  // unassigned: no font has a glyph for it
// Kerned capitals, '?', the space, letters with descenders, accents and
// Cyrillic, and one code no font maps.
const std::vector<char32_t> kCodes = {U' ', U'?', U'A', U'V', U'T', U'o', U'g', U'j',
                                      U'\u00C5', U'\u0416', U'\u0439', kUnmapped};

// The static is built on the first call and then shared read-only. If the bake throws, it stays
// unbuilt and the next caller tries again, so each test that needs it fails on its own.
const KSBakedFont& Baked() {
    static const KSBakedFont font = KCFontBaker::Bake(kRegular, kSize, kCodes);
    return font;
}

// ReadChars fills this by position, so the order of the fields must match the order of its
// initializers.
struct CharRecord {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

// Keyed by character code. An id written twice collapses into one entry, so comparing the size
// with the "count" attribute exposes duplicates. A missing attribute reads as 0, and a missing
// "chars" element gives an empty map.
std::map<unsigned, CharRecord> ReadChars(pugi::xml_node font) {
    std::map<unsigned, CharRecord> chars;
    for (pugi::xml_node c : font.child("chars").children("char")) {
        chars[c.attribute("id").as_uint()] = {c.attribute("x").as_int(), c.attribute("y").as_int(),
                                              c.attribute("width").as_int(), c.attribute("height").as_int(),
                                              c.attribute("xoffset").as_int(), c.attribute("yoffset").as_int(),
                                              c.attribute("xadvance").as_int()};
    }
    return chars;
}

// The same font opened independently of the baker.
class FreeTypeFace {
public:
    // Constructors cannot use the ASSERT_ macros, which return from the function, so a failure
    // here is recorded and the constructor goes on. A width of 0 tells FreeType to use the height
    // for both directions.
    FreeTypeFace(const std::string& path, int size) {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, path.c_str(), 0, &m_face), 0);
        EXPECT_EQ(FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(size)), 0);
    }
    // The face goes first: closing the library also destroys the faces still open in it, and the
    // face handle would then dangle.
    ~FreeTypeFace() {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    FT_Face operator->() const { return m_face; }
    FT_Face get() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

TEST(FontBakerTest, DescriptionNumbersMatchFreeType) {
    const std::string text = KCFontDescription::Write(Baked(), KEFontForm::Game, "regular.png");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const pugi::xml_node font = doc.document_element();
    ASSERT_STREQ(font.name(), "font");
    EXPECT_STREQ(font.child("info").attribute("face").value(), "DejaVu Sans");

    FreeTypeFace face(kRegular, kSize);
    const pugi::xml_node common = font.child("common");
    // FreeType gives metrics in 1/64 pixel. Adding 63 before dividing rounds up: 1184 units are
    // 18.5 pixels, and (1184 + 63) / 64 gives 19. The line height below is rounded the same way.
    const int base = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    EXPECT_EQ(common.attribute("lineHeight").as_int(), (face->size->metrics.height + 63) / 64);
    EXPECT_EQ(common.attribute("base").as_int(), base);
    EXPECT_TRUE(KELTest::IsPowerOfTwo(common.attribute("scaleW").as_int()));
    EXPECT_TRUE(KELTest::IsPowerOfTwo(common.attribute("scaleH").as_int()));

    const auto chars = ReadChars(font);
    // One less than asked for, because kUnmapped has no glyph. This also needs the codes in kCodes
    // to be distinct.
    EXPECT_EQ(chars.size(), kCodes.size() - 1);
    EXPECT_EQ(font.child("chars").attribute("count").as_uint(), chars.size());
    for (char32_t code : kCodes) {
        if (code == kUnmapped) continue;
        SCOPED_TRACE(KCFontBaker::CodeName(code));
        ASSERT_EQ(chars.count(code), 1u);
        const CharRecord& c = chars.at(code);
        ASSERT_EQ(FT_Load_Char(face.get(), code, FT_LOAD_RENDER), 0);
        const FT_GlyphSlot slot = face->glyph;
        // The advance is rounded to the nearest pixel, not up: 700 units are about 10.9 pixels,
        // and (700 + 32) / 64 gives 11.
        EXPECT_EQ(c.xadvance, (slot->advance.x + 32) / 64);
        EXPECT_EQ(c.width, static_cast<int>(slot->bitmap.width));
        EXPECT_EQ(c.height, static_cast<int>(slot->bitmap.rows));
        // The space has an empty bitmap, so its offsets carry no meaning and only its advance and
        // zero size are compared.
        if (c.width > 0) {
            EXPECT_EQ(c.xoffset, slot->bitmap_left);
            // FreeType measures bitmap_top upwards from the baseline, the description measures
            // yoffset downwards from the top of the line. With a base of 19 and a bitmap_top of
            // 15, the glyph starts 4 pixels down.
            EXPECT_EQ(c.yoffset, base - slot->bitmap_top);
        }
    }
    // A letter with a descender reaches below the baseline; a capital sits on it.
    EXPECT_GT(chars.at(U'g').yoffset + chars.at(U'g').height, base);
    EXPECT_EQ(chars.at(U'A').yoffset + chars.at(U'A').height, base);
}

TEST(FontBakerTest, AtlasHoldsEachGlyphsCoverageInPaddedRectangles) {
    const KSBakedFont& font = Baked();
    // Four bytes per texel. This has to stop the test on failure, since the loops below index the
    // buffer by scaleW and scaleH.
    ASSERT_EQ(font.rgba.size(), static_cast<std::size_t>(font.scaleW) * font.scaleH * 4);
    FreeTypeFace face(kRegular, kSize);
    std::vector<KELTools::KSAtlasRect> rects;
    for (const auto& g : font.glyphs) rects.push_back({g.width, g.height, g.x, g.y});
    KELTest::ExpectPaddedAndApart(rects, font.scaleW, font.scaleH, kPad);

    // Marks the texels that belong to some glyph's rectangle, so the last loop can look for
    // coverage in all the others.
    std::vector<bool> inGlyph(static_cast<std::size_t>(font.scaleW) * font.scaleH, false);
    for (const auto& g : font.glyphs) {
        SCOPED_TRACE(KCFontBaker::CodeName(g.code));
        if (g.width == 0) continue;
        ASSERT_EQ(FT_Load_Char(face.get(), g.code, FT_LOAD_RENDER), 0);
        const FT_Bitmap& bm = face->glyph->bitmap;
        int differing = 0;
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width; ++col) {
                // Row-major index into the atlas. With scaleW 128, a glyph at (2, 3), row 1 and
                // column 4 give 4 * 128 + 6 = 518, whose alpha is byte 518 * 4 + 3 = 2075.
                const std::size_t texel = static_cast<std::size_t>(g.y + row) * font.scaleW + (g.x + col);
                inGlyph[texel] = true;
                // FreeType's rows are `pitch` bytes apart, which can differ from the width.
                // Differences are counted so that a wrong glyph reports one failure instead of one
                // per texel.
                if (font.rgba[texel * 4 + 3] != bm.buffer[row * bm.pitch + col]) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    int strayInk = 0;
    int notWhite = 0;
    for (std::size_t t = 0; t < inGlyph.size(); ++t) {
        if (!inGlyph[t] && font.rgba[t * 4 + 3] != 0) ++strayInk;
        // Colour must be white even where alpha is zero, so that coverage is held by the alpha
        // channel alone.
        if (font.rgba[t * 4] != 0xFF || font.rgba[t * 4 + 1] != 0xFF || font.rgba[t * 4 + 2] != 0xFF) ++notWhite;
    }
    EXPECT_EQ(strayInk, 0);
    EXPECT_EQ(notWhite, 0);
}

TEST(FontBakerTest, KerningPairsComeFromFreeType) {
    const std::string text = KCFontDescription::Write(Baked(), KEFontForm::Game, "regular.png");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const pugi::xml_node font = doc.document_element();
    const auto chars = ReadChars(font);
    const pugi::xml_node kernings = font.child("kernings");

    std::map<std::pair<unsigned, unsigned>, int> pairs;
    for (pugi::xml_node k : kernings.children("kerning")) {
        const unsigned first = k.attribute("first").as_uint();
        const unsigned second = k.attribute("second").as_uint();
        // Both sides of a pair must be characters the description holds; a pair naming a left-out
        // code fails here.
        EXPECT_EQ(chars.count(first), 1u) << first;
        EXPECT_EQ(chars.count(second), 1u) << second;
        EXPECT_NE(k.attribute("amount").as_int(), 0);
        pairs[{first, second}] = k.attribute("amount").as_int();
    }
    // The map keeps one entry per pair, so a pair written twice makes the count larger than the
    // map.
    EXPECT_EQ(kernings.attribute("count").as_uint(), pairs.size());

    FreeTypeFace face(kRegular, kSize);
    for (auto [first, second] : {std::pair{U'A', U'V'}, std::pair{U'T', U'o'}}) {
        FT_Vector delta{};
        ASSERT_EQ(FT_Get_Kerning(face.get(), FT_Get_Char_Index(face.get(), first),
                                 FT_Get_Char_Index(face.get(), second), FT_KERNING_DEFAULT, &delta),
                  0);
        // The shift rounds to the nearest pixel for negative values too: -64 becomes -32 >> 6 =
        // -1, while -32 / 64 would be cut to 0 and lose the kerning.
        const int amount = static_cast<int>((delta.x + 32) >> 6);
        // The font must really kern this pair at this size, since pairs with a zero amount are not
        // written and there would be nothing to compare.
        ASSERT_LT(amount, 0);
        ASSERT_EQ(pairs.count({first, second}), 1u);
        EXPECT_EQ(pairs.at({first, second}), amount);
    }
}

TEST(FontBakerTest, CodesWithoutGlyphAreLeftOutAndReported) {
    const KSBakedFont& font = Baked();
    // Compares the whole list, so the unmapped code must be reported exactly once and no mapped
    // code may appear with it.
    EXPECT_EQ(font.missing, std::vector<char32_t>{kUnmapped});
    for (const auto& g : font.glyphs) EXPECT_NE(g.code, kUnmapped);
    for (const auto& k : font.kernings) {
        EXPECT_NE(k.first, kUnmapped);
        EXPECT_NE(k.second, kUnmapped);
    }
}

TEST(FontBakerTest, CharacterListsAreReadAsUtf8) {
    struct Good {
        std::string text;
        std::vector<char32_t> codes;
    };
    // The second text covers sequences of one to four bytes; C3 85, for instance, decodes to (3 <<
    // 6) | 5 = 0xC5. Repeated characters stay in the list, as dropping them is left to Bake, and
    // an empty text is an empty list rather than an error.
    const Good good[] = {
        {"0123456789", {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9'}},
        {"A\xC3\x85\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80", {U'A', 0xC5, 0x416, 0x4E2D, 0x1F600}},
        {"aa", {U'a', U'a'}},
        {"", {}},
    };
    for (const Good& g : good) EXPECT_EQ(KCFontBaker::CharactersOf(g.text), g.codes) << g.text;
    // The last literal is split in two because a hex escape takes every hex digit that follows it,
    // and the A would otherwise become part of the escape.
    const char* bad[] = {
        "\x80",              // a continuation byte first
        "\xFF",              // no UTF-8 lead byte
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "1\xE2\x82",         // cut inside a sequence
        "\xC3" "A",          // a lead byte without its continuation
    };
    for (const char* text : bad) EXPECT_THROW(KCFontBaker::CharactersOf(text), std::runtime_error) << text;
}

// "--chars" bakes only the characters given: a digits-only font holds the
// digits with the metrics of the whole font, on a far smaller atlas.
TEST(FontBakerTest, ToolBakesOnlyTheCharactersAskedFor) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fontbaker_chars";
    std::filesystem::create_directories(dir);
    const std::string tool = KEL_FONTBAKER;
    // Runs the tool and returns the parsed description. `extra` is appended directly after the XML
    // path, so it must begin with a space. A lambda that returns a value cannot use ASSERT_, so
    // after a failure the caller gets an empty document.
    const auto bake = [&](const std::string& name, const std::string& extra) {
        const std::string command = tool + " --font " + kRegular + " --size 20 --png " + (dir / (name + ".png")).string() +
                                    " --xml " + (dir / (name + ".xml")).string() + extra;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file((dir / (name + ".xml")).c_str())) << name;
        return doc;
    };
    const pugi::xml_document whole = bake("whole", "");
    const pugi::xml_document digits = bake("digits", " --chars 9876543210");
    // Nodes are only handles into their document, so `whole` and `digits` must outlive them.
    const pugi::xml_node full = whole.child("font");
    const pugi::xml_node some = digits.child("font");
    std::string ids;
    const std::map<unsigned, CharRecord> all = ReadChars(full);
    for (const auto& [id, record] : ReadChars(some)) {
        ids += static_cast<char>(id);
        ASSERT_EQ(all.count(id), 1u);
        // The same glyph, only placed elsewhere in the atlas.
        EXPECT_EQ(std::vector<int>({record.width, record.height, record.xoffset, record.yoffset, record.xadvance}),
                  std::vector<int>({all.at(id).width, all.at(id).height, all.at(id).xoffset, all.at(id).yoffset,
                                    all.at(id).xadvance}))
            << id;
    }
    // The digits were passed in descending order, but the map yields them sorted by code, so this
    // checks which characters are present and not their order in the file.
    EXPECT_EQ(ids, "0123456789");
    EXPECT_EQ(some.child("common").attribute("lineHeight").as_int(), full.child("common").attribute("lineHeight").as_int());
    EXPECT_EQ(some.child("common").attribute("base").as_int(), full.child("common").attribute("base").as_int());
    const int wholeTexels = full.child("common").attribute("scaleW").as_int() * full.child("common").attribute("scaleH").as_int();
    const int digitTexels = some.child("common").attribute("scaleW").as_int() * some.child("common").attribute("scaleH").as_int();
    // The digits may take at most a sixteenth of the whole atlas: 128 x 64 is 8192 texels, which
    // would need a whole atlas of at least 131072, such as 512 x 256.
    EXPECT_LE(digitTexels * 16, wholeTexels);
}

TEST(FontBakerTest, WidgetFormHoldsTheSameGlyphsWithoutInfoOrKernings) {
    pugi::xml_document game;
    pugi::xml_document gui;
    ASSERT_TRUE(game.load_string(KCFontDescription::Write(Baked(), KEFontForm::Game, "f.png").c_str()));
    ASSERT_TRUE(gui.load_string(KCFontDescription::Write(Baked(), KEFontForm::Gui, "f.png").c_str()));
    const pugi::xml_node font = gui.child("font");
    ASSERT_TRUE(font);
    // pugixml returns an empty node for a missing child, and that converts to false.
    EXPECT_FALSE(font.child("info"));
    EXPECT_FALSE(font.child("kernings"));
    EXPECT_EQ(font.child("common").attribute("lineHeight").as_int(), Baked().lineHeight);
    EXPECT_STREQ(font.child("pages").first_child().attribute("file").value(), "f.png");
    EXPECT_EQ(font.child("chars").attribute("count").as_uint(), Baked().glyphs.size());
    const auto guiChars = ReadChars(font);
    const auto gameChars = ReadChars(game.child("font"));
    ASSERT_EQ(guiChars.size(), gameChars.size());
    for (const auto& [id, c] : gameChars) {
        // Equal sizes together with finding every game id here prove that both forms hold the same
        // set of characters; at() throws if one is absent.
        const CharRecord& g = guiChars.at(id);
        EXPECT_TRUE(c.x == g.x && c.y == g.y && c.width == g.width && c.height == g.height &&
                    c.xoffset == g.xoffset && c.yoffset == g.yoffset && c.xadvance == g.xadvance)
            << id;
    }
}

TEST(FontBakerTest, SameInputGivesTheSameAtlasAndDescription) {
    // Reversed, so that the result cannot depend on the order in which the codes are given.
    std::vector<char32_t> shuffled(kCodes.rbegin(), kCodes.rend());
    shuffled.push_back(U'A');  // duplicates are baked once
    const KSBakedFont again = KCFontBaker::Bake(kRegular, kSize, shuffled);
    EXPECT_EQ(again.rgba, Baked().rgba);
    // The page name is written into the description, so both calls must pass the same one for the
    // texts to match.
    EXPECT_EQ(KCFontDescription::Write(again, KEFontForm::Game, "p.png"),
              KCFontDescription::Write(Baked(), KEFontForm::Game, "p.png"));
}

TEST(FontBakerTest, RefusesInputItCannotBake) {
    const std::filesystem::path notAFont = std::filesystem::path(testing::TempDir()) / "not_a_font.ttf";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the baker opens it.
    std::ofstream(notAFont) << "plain text, not a font";
    struct Case {
        const char* what;
        std::string file;
        int size;
        std::vector<char32_t> codes;
    };
    // The two sizes lie one step outside the accepted range. A code without a glyph is merely
    // reported when others can be baked, but a list that yields no glyph at all is refused, as is
    // an empty one.
    const Case cases[] = {
        {"missing file", kRegular + ".missing", kSize, {U'A'}},
        {"not a font", notAFont.string(), kSize, {U'A'}},
        {"size too small", kRegular, KCFontBaker::kMinPixelSize - 1, {U'A'}},
        {"size too large", kRegular, KCFontBaker::kMaxPixelSize + 1, {U'A'}},
        {"no glyph at all", kRegular, kSize, {kUnmapped, 0xE000}},
        {"nothing asked", kRegular, kSize, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(KCFontBaker::Bake(c.file, c.size, c.codes), std::runtime_error);
    }
}

TEST(FontBakerTest, ToolFailsWithoutWritingForBadArguments) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fontbaker_cli";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "out.png").string();
    const std::string xml = (dir / "out.xml").string();
    const std::string tool = KEL_FONTBAKER;
    const std::string outputs = " --png " + png + " --xml " + xml + " 2>/dev/null";
    // In order: a missing font, size 0, text after the number, no size, no XML path, an empty
    // list, the byte 0xFF as a list, and "--chars" without its value. That last argument follows
    // the redirection, which the shell allows, so it still reaches the tool.
    const std::string commands[] = {
        tool + " --font " + kRegular + ".missing --size 20" + outputs,
        tool + " --font " + kRegular + " --size 0" + outputs,
        tool + " --font " + kRegular + " --size 20x" + outputs,
        tool + " --font " + kRegular + outputs,
        tool + " --font " + kRegular + " --size 20 --png " + png + " 2>/dev/null",
        tool + " --font " + kRegular + " --size 20 --chars ''" + outputs,
        tool + " --font " + kRegular + " --size 20 --chars \"$(printf '\\377')\"" + outputs,
        tool + " --font " + kRegular + " --size 20" + outputs + " --chars",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        EXPECT_NE(std::system(command.c_str()), 0);
        // All commands share these two paths, so a file left behind by one also fails those after
        // it; the first trace names the culprit.
        EXPECT_FALSE(std::filesystem::exists(png));
        EXPECT_FALSE(std::filesystem::exists(xml));
    }
}

}  // namespace
