// The data set's nine-part panel on real pixels: drawn at two sizes, its
// corners keep the exact pixels of their pictures (no stretching, no
// filtering across texels), the edges and the middle fill the rest and the
// outer size is the one asked for. The frame is saved as
// nine_part_panel.png in the test's working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/G_SPRITE9.h"
#include "engine/render/KelImage.h"
#include "tests/support/GLMediaFixture.h"

namespace {

using KEL::G_SPRITE9;

using KELTest::Rgb;

class NinePartPanelPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        gui = MountDataSet("gui");
    }

    // A piece's picture as it looks over the clear colour.
    std::vector<Rgb> Picture(const std::string& piece, int* w, int* h) {
        std::ifstream in(folder.Path(gui + "/panel_" + piece + ".png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        KEL::KS_IMAGE image;
        EXPECT_TRUE(KEL::DecodeImage(bytes.data(), bytes.size(), &image)) << piece;
        *w = image.width;
        *h = image.height;
        std::vector<Rgb> out;
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
            const int a = image.pixels[i + 3];
            auto over = [a](int c) { return (c * a + 0x44 * (255 - a) + 127) / 255; };
            out.push_back({over(image.pixels[i]), over(image.pixels[i + 1]), over(image.pixels[i + 2])});
        }
        return out;
    }
    // Counts the pixels of the block at (x, y) that differ from the picture
    // by more than the tolerance.
    int Mismatches(const std::vector<Rgb>& picture, int w, int h, int x, int y) const {
        int bad = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const Rgb got = At(x + i, y + j);
                const Rgb& want = picture[static_cast<std::size_t>(j * w + i)];
                if (std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 || std::abs(got.b - want.b) > 2) {
                    ++bad;
                }
            }
        }
        return bad;
    }
    static bool IsClear(const Rgb& c) { return c.r == 0x44 && c.g == 0x44 && c.b == 0x44; }

    std::string gui;
};

TEST_F(NinePartPanelPixels, CornersStayCrispAtTwoSizes) {
    pugi::xml_document* doc = manager.AcquireXml((gui + " panel.xml").c_str());
    ASSERT_NE(doc, nullptr);
    struct Placed {
        float x, y, w, h;
    };
    const Placed placed[2] = {{200, 160, 160, 96}, {640, 420, 500, 380}};
    G_SPRITE9 frames[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(frames[i].Load(doc->document_element()));
        frames[i].SetSize(placed[i].w, placed[i].h);
        frames[i].Restore();
        frames[i].transform.position = {placed[i].x, placed[i].y, 0.0f};
        for (const auto& p : frames[i].pieces) ASSERT_TRUE(p.HasTexture()) << p.file;
    }
    manager.ReleaseXml(doc);

    Frame([&] {
        for (G_SPRITE9& f : frames) f.Draw();
    });
    ASSERT_FALSE(pixels.empty());
    Save("nine_part_panel.png");

    struct Corner {
        const char* piece;
        bool right, bottom;
    };
    const Corner corners[] = {{"ul", false, false}, {"ur", true, false}, {"dl", false, true}, {"dr", true, true}};
    int w = 0, h = 0;
    const std::vector<Rgb> up = Picture("up", &w, &h);
    const int upW = w;
    const std::vector<Rgb> mid = Picture("mid", &w, &h);
    const Rgb midColour = mid[mid.size() / 2];
    for (const Placed& p : placed) {
        SCOPED_TRACE(::testing::Message() << "size " << p.w << " x " << p.h);
        const int left = static_cast<int>(p.x - p.w / 2);
        const int top = static_cast<int>(p.y - p.h / 2);
        const int right = left + static_cast<int>(p.w);  // one past the frame
        const int bottom = top + static_cast<int>(p.h);
        for (const Corner& c : corners) {
            SCOPED_TRACE(c.piece);
            const std::vector<Rgb> picture = Picture(c.piece, &w, &h);
            EXPECT_EQ(Mismatches(picture, w, h, c.right ? right - w : left, c.bottom ? bottom - h : top), 0);
        }
        // The top edge keeps its rows along the whole width; the middle is filled.
        for (int x = left + 24; x < right - 24; x += 7) {
            const Rgb got = At(x, top + 12);
            const Rgb& want = up[static_cast<std::size_t>(12 * upW + upW / 2)];
            ASSERT_NEAR(got.r, want.r, 2) << x;
            ASSERT_NEAR(got.g, want.g, 2) << x;
        }
        const Rgb centre = At(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(centre.r, midColour.r, 2);
        EXPECT_NEAR(centre.b, midColour.b, 2);
        // Nothing is drawn outside the requested size.
        const int cy = static_cast<int>(p.y);
        const int cx = static_cast<int>(p.x);
        EXPECT_TRUE(IsClear(At(left - 1, cy)));
        EXPECT_TRUE(IsClear(At(right, cy)));
        EXPECT_TRUE(IsClear(At(cx, top - 1)));
        EXPECT_TRUE(IsClear(At(cx, bottom)));
        EXPECT_FALSE(IsClear(At(left + 2, cy)));
        EXPECT_FALSE(IsClear(At(right - 3, cy)));
    }
    for (G_SPRITE9& f : frames) f.Release();
    KEL::FreeUnusedResources();
}

}  // namespace
