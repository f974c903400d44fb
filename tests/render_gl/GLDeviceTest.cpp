// The GL device on real pixels: a window under SDL's offscreen driver, the
// back buffer read back after drawing through KCRenderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/platform/KCSystemWindow.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/render/KC_MESH.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestQuad.h"

namespace {

constexpr KS_RENDER_STATE kFlat = KEL::RS_ALPHA_BLEND | (2u << KEL::RS_KIND_SHIFT) | KEL::RS_CAMERA_A;
constexpr KS_RENDER_STATE kTexturedPoint = kFlat | KEL::RS_TEXTURED | (1u << KEL::RS_FILTER_SHIFT);

struct Rgba {
    int r, g, b, a;
};

class GLDevice : public KELTest::GLRendererTest {
protected:
    void Rect(float x, float y, float w, float h, KS_COLOR color, KS_RENDER_STATE state, KS_TEXTURE* t = nullptr) {
        KELTest::TestQuad q(x, y, w, h, color);
        renderer->world.SetIdentity();
        renderer->DrawMesh(q.v, t, &state, 4, KEL::g_QuadIndices, 6);
    }

    // Draws one frame through the callback and presents it, without reading
    // it back; the device's scene counts after it.
    template <typename F>
    KEL::KCGLDevice::KS_SCENE_COUNTS Present(F draw) {
        EXPECT_EQ(renderer->BeginFrame(), 1);
        draw();
        EXPECT_EQ(renderer->EndFrame(), 0);
        return gl->SceneCounts();
    }

    // Draws through the callback, presents, and reads the back buffer.
    template <typename F>
    void Frame(F draw) {
        pixels = KELTest::ReadFrame(*renderer, draw);
        ASSERT_FALSE(pixels.empty());
    }

    Rgba At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(gl->Width()) + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    static void ExpectColor(const Rgba& got, const Rgba& want, int tolerance, const char* where) {
        EXPECT_NEAR(got.r, want.r, tolerance) << where;
        EXPECT_NEAR(got.g, want.g, tolerance) << where;
        EXPECT_NEAR(got.b, want.b, tolerance) << where;
    }

    // The first and last index along a row or column where the colour matches.
    std::pair<int, int> Span(bool row, int at, const Rgba& want) const {
        int first = -1, last = -1;
        const int n = row ? gl->Width() : gl->Height();
        for (int i = 0; i < n; ++i) {
            const Rgba p = row ? At(i, at) : At(at, i);
            if (std::abs(p.r - want.r) <= 2 && std::abs(p.g - want.g) <= 2 && std::abs(p.b - want.b) <= 2) {
                if (first < 0) first = i;
                last = i;
            }
        }
        return {first, last};
    }

    std::vector<std::uint8_t> pixels;
};

TEST_F(GLDevice, ColouredQuadLandsOnItsPixels) {
    Frame([&] { Rect(100, 50, 200, 100, 0xFFFF0000, kFlat); });
    const Rgba red{255, 0, 0, 255};
    auto [left, right] = Span(true, 100, red);
    EXPECT_NEAR(left, 100, 1);
    EXPECT_NEAR(right, 299, 1);
    auto [top, bottom] = Span(false, 200, red);
    EXPECT_NEAR(top, 50, 1);
    EXPECT_NEAR(bottom, 149, 1);
    ExpectColor(At(500, 500), {0x44, 0x44, 0x44, 255}, 0, "clear colour");
}

TEST_F(GLDevice, AlphaAndAdditiveBlending) {
    Frame([&] {
        Rect(0, 0, 400, 100, 0xFF0000FF, kFlat);                              // opaque blue
        Rect(0, 0, 100, 100, 0x80FF0000, kFlat);                              // half red over it
        Rect(100, 0, 100, 100, 0x8000FF00, kFlat | KEL::RS_ADDITIVE);         // half green added
        Rect(200, 0, 100, 100, 0x80FF0000, kFlat | KEL::RS_BLEND_OFF);        // no blending at all
        Rect(300, 0, 100, 100, 0x80FF0000, kFlat);                            // normal again after additive
    });
    ExpectColor(At(50, 50), {128, 0, 127, 255}, 2, "alpha");
    ExpectColor(At(150, 50), {0, 128, 255, 255}, 2, "additive");
    ExpectColor(At(250, 50), {255, 0, 0, 255}, 0, "opaque");
    ExpectColor(At(350, 50), {128, 0, 127, 255}, 2, "alpha after additive");
}

TEST_F(GLDevice, PngTextureDrawsItsPixels) {
    // A 4 x 4 image of four coloured 2 x 2 blocks, the bottom-right one half transparent.
    std::vector<std::uint8_t> image(4 * 4 * 4);
    const Rgba blocks[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba& c = blocks[(y / 2) * 2 + x / 2];
            std::uint8_t* p = &image[static_cast<std::size_t>(y * 4 + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    }
    const auto png = KELTest::EncodePng(4, 4, image);
    const auto path = std::filesystem::temp_directory_path() / "kel_gl_texture_test.png";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    KS_TEXTURE* t = renderer->LoadTexture(path.string());
    std::filesystem::remove(path);
    ASSERT_NE(t, renderer->defaultTexture);
    EXPECT_EQ(t->width, 4);
    // Each texel becomes 16 x 16 pixels over black.
    Frame([&] {
        Rect(0, 0, 200, 200, 0xFF000000, kFlat);
        Rect(10, 10, 64, 64, 0xFFFFFFFF, kTexturedPoint, t);
    });
    ExpectColor(At(10 + 8, 10 + 8), blocks[0], 0, "top left");
    ExpectColor(At(10 + 63, 10 + 1), blocks[1], 0, "top right");
    ExpectColor(At(10 + 1, 10 + 63), blocks[2], 0, "bottom left");
    ExpectColor(At(10 + 48, 10 + 48), {128, 128, 128, 255}, 2, "half transparent white over black");
    ExpectColor(At(10 + 31, 10 + 31), blocks[0], 0, "last pixel of the first block");
    ExpectColor(At(10 + 32, 10 + 31), blocks[1], 0, "first pixel of the next block");
    // The default texture draws nothing.
    Frame([&] { Rect(0, 0, 100, 100, 0xFFFFFFFF, kTexturedPoint, renderer->defaultTexture); });
    ExpectColor(At(50, 50), {0x44, 0x44, 0x44, 255}, 0, "default texture");
}

// Images stored in fewer bytes than RGBA8 (white with alpha in one byte a
// texel, grey with alpha in two) draw the same pixels as the image given;
// an image that no longer fits the smaller storage takes RGBA8 again.
TEST_F(GLDevice, ImagesTakeTheSmallestStorageThatDrawsTheSame) {
    // 2 x 2 images: each texel becomes a 32 x 32 block over a blue ground.
    struct Case {
        const char* name;
        Rgba texels[4];
        std::size_t bytesPerTexel;
    };
    const Case cases[] = {
        {"white with coverage", {{255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 128}, {255, 255, 255, 64}}, 1},
        {"greys with alpha", {{0, 0, 0, 255}, {200, 200, 200, 255}, {90, 90, 90, 128}, {255, 255, 255, 0}}, 2},
        {"colours", {{255, 0, 0, 255}, {0, 255, 0, 128}, {255, 255, 255, 255}, {10, 10, 10, 0}}, 4},
        {"one texel tinted", {{255, 255, 255, 255}, {255, 255, 254, 255}, {255, 255, 255, 0}, {255, 255, 255, 9}}, 4},
    };
    const Rgba ground{0, 0, 255, 255};
    auto blend = [&](const Rgba& t, KS_COLOR tint) {
        const int tr = static_cast<int>((tint >> 16) & 0xFF), tg = static_cast<int>((tint >> 8) & 0xFF);
        const int tb = static_cast<int>(tint & 0xFF);
        const double a = t.a / 255.0;
        return Rgba{static_cast<int>(t.r * tr / 255.0 * a + ground.r * (1 - a) + 0.5),
                    static_cast<int>(t.g * tg / 255.0 * a + ground.g * (1 - a) + 0.5),
                    static_cast<int>(t.b * tb / 255.0 * a + ground.b * (1 - a) + 0.5), 255};
    };
    KS_TEXTURE* t = renderer->CreateTexture(2, 2);
    ASSERT_NE(t, nullptr);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image;
        for (const Rgba& p : c.texels) {
            image.insert(image.end(), {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                       static_cast<std::uint8_t>(p.b), static_cast<std::uint8_t>(p.a)});
        }
        ASSERT_TRUE(gl->UpdateTexture(t->texture, image.data(), 2, 2)) << c.name;
        EXPECT_EQ(gl->TextureBytes(t->texture), 4 * c.bytesPerTexel) << c.name;
        for (KS_COLOR tint : {0xFFFFFFFFu, 0xFFFF8000u}) {
            Frame([&] {
                Rect(0, 0, 200, 200, 0xFF0000FF, kFlat);
                Rect(10, 10, 64, 64, tint, kTexturedPoint, t);
            });
            for (int i = 0; i < 4; ++i) {
                ExpectColor(At(10 + 16 + (i % 2) * 32, 10 + 16 + (i / 2) * 32), blend(c.texels[i], tint), 1, c.name);
            }
        }
    }
    // A texture made without pixels takes no storage until it is drawn, and
    // draws transparent black from one byte a texel.
    KS_TEXTURE* empty = renderer->CreateTexture(3, 5);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(gl->TextureBytes(empty->texture), 0u);
    Frame([&] {
        Rect(0, 0, 200, 200, 0xFF0000FF, kFlat);
        Rect(10, 10, 64, 64, 0xFFFFFFFF, kTexturedPoint, empty);
    });
    ExpectColor(At(40, 40), ground, 0, "empty texture");
    EXPECT_EQ(gl->TextureBytes(empty->texture), 15u);
    // An image of another size is refused and leaves the texture as it was.
    const std::vector<std::uint8_t> big(4 * 4 * 4, 255);
    EXPECT_FALSE(gl->UpdateTexture(empty->texture, big.data(), 4, 4));
    EXPECT_EQ(gl->TextureBytes(empty->texture), 15u);
}

TEST_F(GLDevice, FullScreenLetterboxBars) {
    struct Case {
        int desktopW, desktopH;
        int barX, barY;  // the size of the left and top bars
    };
    const Case cases[] = {{1920, 1080, 240, 0}, {1280, 1024, 0, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH);
        KEL::g_DesktopWidth = c.desktopW;
        KEL::g_DesktopHeight = c.desktopH;
        renderer->SetDisplayMode(1024, 768, true, true);
        ASSERT_EQ(gl->Width(), c.desktopW);
        Frame([&] { Rect(0, 0, 1024, 768, 0xFFFFFFFF, kFlat); });
        const Rgba white{255, 255, 255, 255};
        auto [left, right] = Span(true, c.desktopH / 2, white);
        EXPECT_NEAR(left, c.barX, 1);
        EXPECT_NEAR(right, c.desktopW - c.barX - 1, 1);
        auto [top, bottom] = Span(false, c.desktopW / 2, white);
        EXPECT_NEAR(top, c.barY, 1);
        EXPECT_NEAR(bottom, c.desktopH - c.barY - 1, 1);
        if (c.barX > 0) ExpectColor(At(c.barX / 2, c.desktopH / 2), {0x44, 0x44, 0x44, 255}, 0, "side bar");
        if (c.barY > 0) ExpectColor(At(c.desktopW / 2, c.barY / 2), {0x44, 0x44, 0x44, 255}, 0, "top bar");
        renderer->SetDisplayMode(1024, 768, false, true);
    }
}

TEST_F(GLDevice, AScenePictureAlreadyOnScreenIsNeitherDrawnNorPresentedAgain) {
    KS_TEXTURE* t = renderer->CreateTexture(2, 2, 0xFF00FF00);
    ASSERT_NE(t, nullptr);
    const auto scene = [&](float x) {
        return [&, x] {
            Rect(x, 50, 200, 100, 0xFFFF0000, kFlat);
            Rect(400, 400, 64, 64, 0xFFFFFFFF, kTexturedPoint, t);
        };
    };
    const std::vector<std::uint8_t> green(2 * 2 * 4, 0), blue = [] {
        std::vector<std::uint8_t> b(2 * 2 * 4, 255);
        for (std::size_t i = 0; i < b.size(); i += 4) b[i] = b[i + 1] = 0;
        return b;
    }();
    auto before = Present(scene(100));
    struct Step {
        const char* what;
        std::function<void()> change;
        float x;
        bool drawn;
    };
    const Step steps[] = {
        {"the same scene", [] {}, 100, false},
        {"a quad moved", [] {}, 120, true},
        {"the same again", [] {}, 120, false},
        {"a drawn texture's pixels changed", [&] { gl->UpdateTexture(t->texture, blue.data(), 2, 2); }, 120, true},
        {"the window's pixels lost", [&] { gl->ContentsLost(); }, 120, true},
        {"the clear colour changed", [&] { renderer->clearColor = 0xFF101010; }, 120, true},
        {"nothing since", [] {}, 120, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto after = Present(scene(step.x));
        EXPECT_EQ(after.drawn - before.drawn, step.drawn ? 1u : 0u);
        EXPECT_EQ(after.unchanged - before.unchanged, step.drawn ? 0u : 1u);
        before = after;
    }
    // What was left on screen is the last picture drawn.
    Frame(scene(120));
    ExpectColor(At(130, 60), {255, 0, 0, 255}, 0, "moved quad");
    ExpectColor(At(110, 60), {0x10, 0x10, 0x10, 255}, 0, "where it was");
    ExpectColor(At(430, 430), {0, 0, 255, 255}, 0, "updated texture");
}

TEST_F(GLDevice, DrawsBeforeATextureChangesWithinASceneKeepItsOldPixels) {
    KS_TEXTURE* t = renderer->CreateTexture(2, 2, 0xFF00FF00);
    ASSERT_NE(t, nullptr);
    std::vector<std::uint8_t> red(2 * 2 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    Frame([&] {
        Rect(0, 0, 64, 64, 0xFFFFFFFF, kTexturedPoint, t);
        renderer->Flush();
        gl->UpdateTexture(t->texture, red.data(), 2, 2);
        Rect(100, 0, 64, 64, 0xFFFFFFFF, kTexturedPoint, t);
    });
    ExpectColor(At(30, 30), {0, 255, 0, 255}, 0, "drawn before the change");
    ExpectColor(At(130, 30), {255, 0, 0, 255}, 0, "drawn after it");
    // A texture destroyed within the scene after a draw: that draw still shows it.
    KS_TEXTURE* doomed = renderer->CreateTexture(2, 2, 0xFF0000FF);
    Frame([&] {
        Rect(0, 0, 64, 64, 0xFFFFFFFF, kTexturedPoint, doomed);
        renderer->Flush();
        renderer->DestroyTexture(doomed);
        Rect(100, 0, 64, 64, 0xFFFFFFFF, kTexturedPoint, t);
    });
    ExpectColor(At(30, 30), {0, 0, 255, 255}, 0, "destroyed after its draw");
    ExpectColor(At(130, 30), {255, 0, 0, 255}, 0, "drawn after the destruction");
}

// Scenes drawn only within their damage give the pixels of the same scenes
// drawn in full. The back buffer is larger than the window, so the scenes
// go to the framebuffer object, which keeps the previous scene.
TEST_F(GLDevice, ScenesDrawnWithinTheirDamageMatchScenesDrawnInFull) {
    KEL::g_DesktopWidth = 1280;
    KEL::g_DesktopHeight = 1024;
    renderer->SetDisplayMode(1024, 768, true, true);
    ASSERT_EQ(gl->Width(), 1280);
    KS_TEXTURE* t = renderer->CreateTexture(2, 2, 0xFF00FF00);
    ASSERT_NE(t, nullptr);
    const auto filled = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> p(2 * 2 * 4, 255);
        for (std::size_t i = 0; i < p.size(); i += 4) {
            p[i] = r;
            p[i + 1] = g;
            p[i + 2] = b;
        }
        return p;
    };
    struct Scene {
        const char* what;
        float markerX = 100;
        int litCell = -1;
        bool window = false;       // a window over the board, drawn before the marker
        bool clearInside = false;  // a clear before the marker
        bool blueTexture = false;
        KS_COLOR top = 0x80FFFFFF;  // a half-transparent bar drawn last
        bool partial = true;        // drawn within its damage only
    };
    const Scene scenes[] = {
        {"first", 100, -1, false, false, false, 0x80FFFFFF, false},
        {"a moved marker", 140},
        {"a changed cell colour", 140, 37},
        {"a window opening in the middle", 140, 37, true},
        {"the window's texture changed", 140, 37, true, false, true},
        {"a clear in the middle", 140, 37, true, true, true, 0x80FFFFFF, false},
        {"no clear again", 140, 37, true, false, true, 0x80FFFFFF, false},
        {"changes at both ends", 300, 12, true, false, true, 0x8000FFFF},
        {"the window closed", 300, 12, false, false, true, 0x8000FFFF},
    };
    const auto draw = [&](const Scene& s) {
        Rect(0, 0, 1024, 768, 0xFF203040, kFlat);
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                Rect(300.0f + 30 * j, 200.0f + 30 * i, 28, 28, i * 10 + j == s.litCell ? 0xFFFF8000 : 0xFFE0E0E0, kFlat);
            }
        }
        if (s.window) Rect(50, 300, 180, 120, 0xFFFFFFFF, kTexturedPoint, t);
        if (s.clearInside) {
            renderer->Flush();
            renderer->Clear();
        }
        Rect(s.markerX, 40, 50, 50, 0xFF00C000, kFlat);
        Rect(0, 700, 1024, 20, s.top, kFlat);
    };
    const auto run = [&](bool tracking) {
        gl->SetDamageTracking(tracking);
        gl->ContentsLost();  // the first scene is drawn in full
        std::vector<std::vector<std::uint8_t>> frames;
        bool blue = false;
        gl->UpdateTexture(t->texture, filled(0, 255, 0).data(), 2, 2);
        for (const Scene& s : scenes) {
            SCOPED_TRACE(s.what);
            if (s.blueTexture != blue) {
                blue = s.blueTexture;
                gl->UpdateTexture(t->texture, blue ? filled(0, 0, 255).data() : filled(0, 255, 0).data(), 2, 2);
            }
            const auto before = gl->SceneCounts();
            Frame([&] { draw(s); });
            const auto after = gl->SceneCounts();
            EXPECT_EQ(after.drawn - before.drawn, 1u);
            EXPECT_EQ(after.partial - before.partial, tracking && s.partial ? 1u : 0u);
            frames.push_back(pixels);
        }
        return frames;
    };
    // The first scene after the mode change is drawn in full either way.
    const auto full = run(false);
    const auto damaged = run(true);
    ASSERT_EQ(full.size(), damaged.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(scenes[i].what);
        ASSERT_EQ(full[i].size(), damaged[i].size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < full[i].size(); ++k) differing += full[i][k] != damaged[i][k];
        EXPECT_EQ(differing, 0u);
    }
    // The scenes differ from one another, so the test could tell.
    EXPECT_NE(full[0], full[1]);
    renderer->SetDisplayMode(1024, 768, false, true);
}

}  // namespace
