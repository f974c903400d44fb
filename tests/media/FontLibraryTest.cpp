// The font list, font references of text items, and particle effects with
// their textures counted by the resource manager.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/media/G_PARTICLES.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "tests/media/MediaFixture.h"

namespace {

// A description with a single glyph. Its line height of 9 tells it apart from b.xml with 30, which
// is how the test sees which entry of a repeated name was kept.
constexpr const char* kFontXml =
    R"(<font><info face="F"/><common lineHeight="9" scaleW="8" scaleH="8"/>)"
    R"(<chars><char id="65" width="4" height="4" xadvance="5"/></chars></font>)";

// Writes the image, the descriptions and the lists that the tests share. A test that needs another
// file writes it and calls Mount again.
class FontLibrary : public KELTest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        WritePng("a.png", 8, 8);
        folder.Write("a.xml", kFontXml);
        folder.Write("b.xml", R"(<font><common lineHeight="30"/></font>)");
        // Five entries, of which two become fonts: the second "a" repeats a name, "c" has no
        // description, and the last has no name. The missing image of "b" does not keep it out.
        folder.Write("fonts.xml", R"(<fonts>
            <font name="a" texture="a.png" xml="a.xml"/>
            <font name="b" texture="missing.png" xml="b.xml"/>
            <font name="a" texture="a.png" xml="b.xml"/>
            <font name="c" texture="a.png"/>
            <font texture="a.png" xml="a.xml"/>
          </fonts>)");
        folder.Write("nofonts.xml", "<list/>");
        // No test file is written under the name nowhere.xml, so loading this list ends the
        // process. Use it only inside a death test.
        folder.Write("broken.xml", R"(<fonts><font name="x" texture="a.png" xml="nowhere.xml"/></fonts>)");
        Mount();
    }
};

TEST_F(FontLibrary, LoadsEachNamedFontOnceWithItsTexture) {
    KCFontLibrary library;
    ASSERT_TRUE(library.Load("fonts.xml"));
    ASSERT_EQ(library.fonts.size(), 2u);
    KCFont* a = library.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->loaded);
    EXPECT_EQ(a->lineHeight, 9u);  // the first entry of a name wins
    EXPECT_EQ(a->Capacity(), 600);
    EXPECT_TRUE(KEL::IsRealTexture(a->texture));
    EXPECT_EQ(a->texture->width, 8);
    // A missing texture: the font loads on the default texture.
    KCFont* b = library.Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->loaded);
    EXPECT_EQ(b->texture, renderer.defaultTexture);
    EXPECT_EQ(library.Find("c"), nullptr);
    // The descriptions and the list are released, the texture is held once.
    EXPECT_EQ(RefCount("a.png"), 1);
    EXPECT_EQ(RefCount("a.xml"), 0);
    EXPECT_EQ(RefCount("fonts.xml"), 0);

    // Loading again adds nothing and takes no reference.
    EXPECT_TRUE(library.Load("fonts.xml"));
    EXPECT_EQ(RefCount("a.png"), 1);

    // Two fonts are released but the renderer loses one texture: "b" stands on the renderer's
    // default texture, which has to survive.
    const std::size_t textures = renderer.TextureCount();
    library.ReleaseTextures();
    EXPECT_EQ(RefCount("a.png"), 0);
    EXPECT_EQ(renderer.TextureCount(), textures - 1);
    // The font no longer points at the freed texture; a second release
    // drops nothing more.
    EXPECT_EQ(a->texture, renderer.defaultTexture);
    library.ReleaseTextures();
    EXPECT_EQ(RefCount("a.png"), 0);

    EXPECT_FALSE(library.Load("missing.xml"));
    EXPECT_FALSE(library.Load("nofonts.xml"));
}

// The description is good and only the image is absent, so Load still succeeds and the message is
// the sign of the problem. The comparison is exact, so anything else printed to stderr during the
// load fails the test.
TEST_F(FontLibrary, AFontWithoutItsImageNamesTheImageOnStderr) {
    folder.Write("imageless.xml", R"(<fonts><font name="t" texture="title_font.png" xml="a.xml"/></fonts>)");
    Mount();
    KCFontLibrary library;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(library.Load("imageless.xml"));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(library.Find("t"), nullptr);
    EXPECT_EQ(library.Find("t")->texture, renderer.defaultTexture);
    EXPECT_EQ(err, "Kelvane: the image \"title_font.png\" cannot be read\n");
    library.ReleaseTextures();
}

// The library is built inside the statement, so it lives and ends in the child process. The
// pattern also requires the message to name the description that failed, not the list.
TEST_F(FontLibrary, MissingDescriptionIsTheFatalLoadError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KCFontLibrary library;
            library.Load("broken.xml");
        },
        ::testing::ExitedWithCode(255), "cannot load \"nowhere.xml\"");
}

TEST_F(FontLibrary, FontStyleFindsItsFontByName) {
    KCFontLibrary library;
    ASSERT_TRUE(library.Load("fonts.xml"));
    pugi::xml_document doc;
    // The styles cover a full entry, one with a name alone, one naming an unknown font, and one
    // without a name. The unknown name still has its colour read, while the nameless style ignores
    // both its colour and its hot spot and keeps the defaults, 0xFFFFFFFF and 4.
    ASSERT_TRUE(doc.load_string(R"(<s>
        <t fntName="a" fntColor="80FF0010" fntHotSpot="HS_DR"/>
        <t fntName="b"/>
        <t fntName="zz" fntColor="FF00FF00"/>
        <t fntColor="FF00FF00" fntHotSpot="HS_UL"/>
      </s>)"));
    struct Case {
        bool found;
        const char* name;
        KS_COLOR colour;
        int hotSpot;
    };
    const Case cases[] = {
        {true, "a", 0x80FF0010u, 8},
        {true, "b", 0xFFFFFFFFu, 4},
        {false, "zz", 0xFF00FF00u, 4},
        {false, "", 0xFFFFFFFFu, 4},  // no name: nothing read
    };
    int i = 0;
    for (const pugi::xml_node node : doc.child("s").children("t")) {
        // Cases and elements are paired by position, so a new element needs its case at the same
        // place. The index moves on here, so failure messages count from 1: a failure in the "zz"
        // style prints 3.
        const Case& c = cases[i++];
        KS_FONT_STYLE style;
        EXPECT_EQ(style.Load(node, library), c.found) << i;
        EXPECT_EQ(style.fontName, c.name) << i;
        EXPECT_EQ(style.colour, c.colour) << i;
        EXPECT_EQ(style.hotSpot, c.hotSpot) << i;
        // The style has to point at the library's own font object, and stay null when the name is
        // not found.
        EXPECT_EQ(style.font, c.found ? library.Find(c.name) : nullptr) << i;
    }
}

// Follows the count of fx.png through two effects: 1 after the first restores, still 1 after the
// copy, 2 once the copy restores, 1 after the original releases, and 0 when the block ends.
TEST_F(FontLibrary, ParticleEffectTexturesAndCopies) {
    WritePng("fx.png", 4, 32);
    Mount();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<p texture="fx.png" frequency="5" maxCount="7">
        <startSize>3</startSize><tangent>2</tangent><lifetime>4</lifetime></p>)"));
    {
        KEL::G_PARTICLES effect;
        ASSERT_TRUE(effect.Load(doc.child("p")));
        EXPECT_EQ(effect.textureName, "fx.png");
        // Load only notes the texture's name. Until Restore acquires it, the system draws on the
        // default texture.
        EXPECT_EQ(effect.system.texture, renderer.defaultTexture);
        effect.Restore();
        // Restoring twice is deliberate: an effect that already holds its texture must not take a
        // second reference, or one Release would leave the count above 0.
        effect.Restore();
        EXPECT_EQ(RefCount("fx.png"), 1);
        EXPECT_EQ(effect.system.texture->height, 32);
        // The system keeps the texture's height separately, so it has to change whenever the
        // texture does, here to 32 and back to the default's height after Release.
        EXPECT_EQ(effect.system.textureHeight, 32);

        effect.system.emitting = true;
        // A full interval in the accumulator makes one particle due, so Emit creates it without
        // any time passing. With a live particle in the original, the empty lists of the copy
        // below prove something.
        effect.system.accumulator = effect.system.interval;
        effect.system.Emit();
        ASSERT_EQ(effect.system.liveCount, 1);

        // The copy takes the settings but not the running particles, so it starts empty and does
        // not point into the original's list.
        KEL::G_PARTICLES copy(effect);
        EXPECT_EQ(copy.textureName, "fx.png");
        EXPECT_FLOAT_EQ(copy.system.frequency, 5);
        EXPECT_EQ(copy.system.maxCount, 7);
        EXPECT_FLOAT_EQ(copy.system.startSize, 3);
        EXPECT_FLOAT_EQ(copy.system.tangent, 2);
        EXPECT_FLOAT_EQ(copy.system.particleTemplate.lifetime, 4);
        EXPECT_EQ(copy.system.liveCount, 0);
        EXPECT_EQ(copy.system.liveList, nullptr);
        // The copy holds no reference until it restores its own.
        EXPECT_EQ(copy.system.texture, renderer.defaultTexture);
        copy.Restore();
        EXPECT_EQ(RefCount("fx.png"), 2);

        effect.Release();
        EXPECT_EQ(effect.system.texture, renderer.defaultTexture);
        EXPECT_EQ(effect.system.textureHeight, renderer.defaultTexture->height);
        // The original has nothing left to give back. If this second call dropped a reference
        // anyway, it would be the copy's, and the count would be 0 instead of 1.
        effect.Release();
        EXPECT_EQ(RefCount("fx.png"), 1);
    }
    // The destructor released the copy's reference.
    EXPECT_EQ(RefCount("fx.png"), 0);

    // A missing texture keeps the default one and takes nothing.
    KEL::G_PARTICLES lost;
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string(R"(<p texture="nothing.png"/>)"));
    ASSERT_TRUE(lost.Load(other.child("p")));
    lost.Restore();
    EXPECT_EQ(lost.system.texture, renderer.defaultTexture);
}

}  // namespace
