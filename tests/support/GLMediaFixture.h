#pragma once
// For real-pixel tests: a renderer on the GL device of the offscreen window
// and a resource manager that converts textures, installed as the engine's;
// the data set's repositories mounted on demand, frames drawn and read back,
// a reader of the last frame's pixels, and saving them as PNG in the
// working folder the test suite started in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/KelEngine.h"
#include "engine/media/KCTextureResources.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "tests/support/DataSet.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/ResourcesFolder.h"
#include "tests/support/TestImages.h"

namespace KELTest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// 0xRRGGBB as a pixel.
constexpr Rgb Hex(unsigned rgb) {
    return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255)};
}

// Each channel within the tolerance of the other's.
inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A pixel in failure messages: #RRGGBB.
inline void PrintTo(const Rgb& c, std::ostream* os) {
    static const char* digits = "0123456789ABCDEF";
    *os << '#';
    for (int v : {c.r, c.g, c.b}) *os << digits[(v >> 4) & 15] << digits[v & 15];
}

class GLMediaFixture : public ::testing::Test {
protected:
    // The working folder, taken before a resources folder becomes current.
    static void SetUpTestSuite() { outputFolder = std::filesystem::current_path(); }

    void SetUp() override {
        renderer = MakeGLRenderer(OffscreenGLWindow());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        gl = static_cast<KEL::KCGLDevice*>(renderer->Device());
        ASSERT_TRUE(KEL::RegisterTextureKind());
        previousManager = KEL::g_ResourceManager;
        KEL::g_ResourceManager = &manager;
    }
    void TearDown() override {
        KEL::g_ResourceManager = previousManager;
        KCResourceKinds::Unregister(KCResource::kKindTexture);
        renderer.reset();
    }

#ifdef KEL_RESOURCES_DIR
    // Copies and mounts a repository of the built data set; its name, empty
    // when it does not mount.
    std::string MountDataSet(const std::string& repository) {
        const std::string name = CopyDataSet(folder, repository);
        const int mounted = manager.LoadRepository(name.c_str());
        EXPECT_EQ(mounted, 1) << repository;
        return mounted == 1 ? name : std::string();
    }
#endif
    // Draws one frame through the callback and keeps its pixels.
    template <typename F>
    void Frame(F draw) {
        pixels = ReadFrame(*renderer, draw);
        ASSERT_FALSE(pixels.empty());
    }
    // A pixel of the last frame read (row 0 on top).
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(gl->Width()) + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) whose mean channel is below
    // the threshold (text ink over paper).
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
    void SavePng(const std::filesystem::path& file) const {
        const auto png = EncodePng(gl->Width(), gl->Height(), pixels);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // The last frame saved under the name in the working folder.
    void Save(const std::string& name) const { SavePng(outputFolder / name); }

    static inline std::filesystem::path outputFolder;
    ResourcesFolder folder;
    std::unique_ptr<KCRenderer> renderer;
    KEL::KCGLDevice* gl = nullptr;
    KCResourceManager manager;
    KCResourceManager* previousManager = nullptr;
    std::vector<std::uint8_t> pixels;
};

}  // namespace KELTest
