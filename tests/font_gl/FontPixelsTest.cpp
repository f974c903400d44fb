// A line of text in a baked font, drawn by the GL device on an offscreen
// window: the font list and its fonts come through the resource manager as
// the game loads them, the picture is read back and saved for a look, and
// each glyph's pixels must be its atlas coverage blended over the background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/render/KelImage.h"
#include "tests/support/GLMediaFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBackground = 0x44;  // the renderer's clear colour, grey

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        // The baked fonts as the data set holds them.
        const fs::path baked = fs::path(KEL_RESOURCES_DIR) / "data/share/font";
        ASSERT_TRUE(fs::exists(baked / "fonts.xml")) << baked;
        ASSERT_FALSE(MountDataSet("font").empty());
        ASSERT_TRUE(library.Load("data/share/font fonts.xml"));
    }
    void TearDown() override {
        library.ReleaseTextures();
        GLMediaFixture::TearDown();
    }

    int Red(int x, int y) const { return At(x, y).r; }

    void Save(const std::string& name) const {
        fs::create_directories(KEL_TEST_OUTPUT);
        SavePng(fs::path(KEL_TEST_OUTPUT) / name);
    }

    KCFontLibrary library;
};

TEST_F(FontPixels, LineOfBakedTextIsEachGlyphsCoverage) {
    KCFont* font = library.Find("regular_20");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->loaded);
    ASSERT_TRUE(KEL::IsRealTexture(font->texture));
    const wchar_t* line = L"Kelvane 2026: quick brown fox, Съешь же ещё!";
    font->colour = 0xFFFFFFFF;
    font->alignment = 4;
    Frame([&] { font->Print(512, 384, L"%ls", line); });
    Save("regular_20_line.png");

    // The ink lies in the laid-out box, centred on (512, 384), and spans it.
    const int width = font->GetLineWidth(line);
    const int lineHeight = static_cast<int>(font->lineHeight);
    int left = 1024, right = -1, top = 768, bottom = -1;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (Red(x, y) <= kBackground + 8) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_GE(left, 512 - width / 2 - 2);
    EXPECT_LE(left, 512 - width / 2 + 4);
    EXPECT_LE(right, 512 + width / 2 + 2);
    EXPECT_GE(right, 512 + width / 2 - 8);
    EXPECT_GE(top, 384 - lineHeight / 2);
    EXPECT_LE(bottom, 384 + lineHeight / 2 + 2);

    // Glyph by glyph, at whole pixels: every pixel of a glyph's quad is the
    // atlas coverage of white over the grey background, sampled at most a
    // texel away (the perspective camera does not land texel centres exactly
    // on pixel centres), and on average close to the texel itself.
    KEL::KS_IMAGE atlas;
    const std::string png = ReadFile(folder.Path("data/share/font/regular_20.png"));
    ASSERT_TRUE(KEL::DecodeImage(png.data(), png.size(), &atlas));
    ASSERT_EQ(atlas.width, static_cast<int>(font->scaleW));
    ASSERT_EQ(atlas.height, static_cast<int>(font->scaleH));
    font->alignment = 0;
    for (const wchar_t c : std::wstring(L"KqЖ?")) {
        const KS_GLYPH* g = font->FindGlyph(static_cast<unsigned>(c));
        ASSERT_NE(g, nullptr) << static_cast<unsigned>(c);
        Frame([&] { font->Print(100, 100, L"%lc", c); });
        const int ax = static_cast<int>(g->uL * static_cast<float>(atlas.width) + 0.5f);
        const int ay = static_cast<int>(g->vT * static_cast<float>(atlas.height) + 0.5f);
        const int w = static_cast<int>(g->width), h = static_cast<int>(g->height);
        // The background over white by the coverage of atlas texel (x, y) of the glyph.
        auto expected = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return kBackground;
            const int a = atlas.pixels[(static_cast<std::size_t>(ay + y) * atlas.width + ax + x) * 4 + 3];
            return kBackground + (255 - kBackground) * a / 255;
        };
        int inked = 0, outside = 0;
        long error = 0;
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                const int got = Red(100 + g->xoffset + x, 100 + g->yoffset + y);
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        lo = std::min(lo, expected(x + dx, y + dy));
                        hi = std::max(hi, expected(x + dx, y + dy));
                    }
                }
                if (got < lo - 3 || got > hi + 3) ++outside;
                error += std::abs(got - expected(x, y));
                if (expected(x, y) > 200) ++inked;
            }
        }
        EXPECT_GT(inked, 10) << static_cast<unsigned>(c);
        EXPECT_EQ(outside, 0) << static_cast<unsigned>(c);
        EXPECT_LT(error / ((w + 2) * (h + 2)), 8) << static_cast<unsigned>(c);
    }
}

}  // namespace
