// The built loading screen on real pixels: the splash (the studio's logo
// over the opaque fill) covers the screen, half-way through its fade the
// loading screen shows through, and once it has faded the background, the
// logo and the spinner show. The
// frames are saved as loading_*.png in the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCPaths.h"
#include "engine/render/KCQuad.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "game/app/gcLoaderScreen.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestImages.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class LoaderScreenPixels : public ::testing::Test {
protected:
    void SetUp() override {
        output = fs::current_path();
        renderer = KELTest::MakeGLRenderer(KELTest::OffscreenGLWindow());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        KEL::InitAppSettings();
        KEL::g_Renderer = renderer.get();
        KEL::g_ResourceManager = new KCResourceManager;
        ASSERT_TRUE(KEL::RegisterTextureKind());
        KCPaths::Instance();
        fs::current_path(KEL_GAME_FOLDER);
        KCPaths::Instance().Init();
        for (const char* repo : {"", "data/share/gui", "data/share/main/other"}) KEL::LoadRepository(repo);
        screen = std::make_unique<gcLoaderScreen>();
        screen->background.Restore();
        screen->logo.Restore();
        screen->animation.Restore();
        screen->animation.Start();
        renderer->ProcessPendingTextures();
    }
    void TearDown() override {
        if (screen) {
            screen->background.Release();
            screen->logo.Release();
            screen->animation.Release();
        }
        screen.reset();
        KEL::FreeUnusedResources();
        delete KEL::g_ResourceManager;
        KEL::g_ResourceManager = nullptr;
        KCResourceKinds::Unregister(KCResource::kKindTexture);
        KEL::g_Renderer = nullptr;
        renderer.reset();
        fs::current_path(output);
    }
    // One frame as the game runs it: the screen's update, then its drawing
    // (after the first frame the update decodes the splashes still waiting).
    void Draw(const std::string& name) {
        screen->Update();
        renderer->ProcessPendingTextures();
        pixels = KELTest::ReadFrame(*renderer, [&] { screen->Draw(); });
        const std::vector<std::uint8_t> png = KELTest::EncodePng(1024, 768, pixels);
        std::ofstream((output / ("loading_" + name + ".png")).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static void ExpectNear(Rgb got, Rgb want) {
        EXPECT_NEAR(got.r, want.r, 6);
        EXPECT_NEAR(got.g, want.g, 6);
        EXPECT_NEAR(got.b, want.b, 6);
    }

    fs::path output;
    std::unique_ptr<KCRenderer> renderer;
    std::unique_ptr<gcLoaderScreen> screen;
    std::vector<std::uint8_t> pixels;
};

TEST_F(LoaderScreenPixels, SplashesCoverTheScreenUntilTheyFadeThenTheLoadingScreenShows) {
    ASSERT_EQ(screen->splashes.size(), 1u);
    Draw("splash1");
    ExpectNear(At(20, 20), {0xF7, 0xF3, 0xEA});  // the fill's paper around the logo
    ExpectNear(At(420, 218), {0x2E, 0x3B, 0x55}); // the logo's first filled cell (ink)

    // Half-way through the fade the logo's ink mixes with the paper under it.
    for (KS_VERTEX& v : screen->splashes[0]->vertexArray) v.color = 0x80FFFFFFu;
    screen->splashIndex = 1;
    Draw("fade");
    const Rgb mixed = At(420, 218);
    EXPECT_GT(mixed.r, 0x2E + 20);
    EXPECT_LT(mixed.r, 0xF7 - 20);

    for (KCQuad* q : screen->splashes)
        for (KS_VERTEX& v : q->vertexArray) v.color = 0x00FFFFFFu;
    screen->splashIndex = 1;
    Draw("screen");
    ExpectNear(At(40, 40), {0xF7, 0xF3, 0xEA});   // the background's cells
    ExpectNear(At(280, 260), {0x3D, 0x8F, 0xD1});  // the logo's left side
}

}  // namespace
