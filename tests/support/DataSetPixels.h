#pragma once
// For real-pixel tests of the built data set: a GL renderer on the offscreen
// window, the texture kind and a resource manager installed as the engine's,
// repositories of the data set copied into a resources folder, and the
// frame read back: a pixel's colour, dark pixels in a rectangle, a PNG of it
// saved in the test's working folder. Header-only, like OffscreenGL.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <vector>

#include "tests/media/MediaFixture.h"
#include "tests/support/OffscreenGL.h"

namespace KELTest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Rgb Hex(unsigned rgb) {
    return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255)};
}

class DataSetPixels : public ::testing::Test {
protected:
    // The working folder, taken before a resources folder becomes current.
    static void SetUpTestSuite() { outputFolder = std::filesystem::current_path(); }

    // Mounts the data set's repositories (data/share/<name>).
    void SetUpPixels(std::initializer_list<const char*> repositories) {
        renderer = MakeGLRenderer(OffscreenGLWindow());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        gl = static_cast<KEL::KCGLDevice*>(renderer->Device());
        ASSERT_TRUE(KEL::RegisterTextureKind());
        previousManager = KEL::g_ResourceManager;
        KEL::g_ResourceManager = &manager;
        for (const char* repository : repositories) {
            ASSERT_EQ(manager.LoadRepository(CopyDataSet(folder, repository).c_str()), 1) << repository;
        }
    }
    void TearDown() override {
        KEL::g_ResourceManager = previousManager;
        KCResourceKinds::Unregister(KCResource::kKindTexture);
        renderer.reset();
    }

    // Draws one frame and keeps its pixels.
    template <typename F>
    void DrawFrame(F draw) {
        pixels = ReadFrame(*renderer, draw);
        ASSERT_FALSE(pixels.empty());
    }
    void Save(const char* name) const {
        const auto png = EncodePng(gl->Width(), gl->Height(), pixels);
        std::ofstream(outputFolder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(gl->Width()) + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels of the rectangle darker than the threshold (text ink over paper).
    int DarkPixels(int x0, int y0, int x1, int y1, int threshold) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                n += c.r + c.g + c.b < threshold * 3 ? 1 : 0;
            }
        }
        return n;
    }

    static inline std::filesystem::path outputFolder;
    std::unique_ptr<KCRenderer> renderer;
    KEL::KCGLDevice* gl = nullptr;
    ResourcesFolder folder;
    KCResourceManager manager;
    KCResourceManager* previousManager = nullptr;
    std::vector<std::uint8_t> pixels;
};

}  // namespace KELTest
