#pragma once
// For real-pixel tests: a renderer on the GL device of the offscreen window
// and a resource manager that converts textures, installed as the engine's;
// the data set's repositories mounted on demand, the last frame's pixels
// with a reader, and saving them as PNG.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/media/MediaFixture.h"
#include "tests/support/OffscreenGL.h"

namespace KELTest {

struct Rgb {
    int r, g, b;
};

class GLMediaFixture : public ::testing::Test {
protected:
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
    // Copies and mounts a repository of the built data set; its name.
    std::string MountDataSet(const std::string& repository) {
        const std::string name = CopyDataSet(folder, repository);
        EXPECT_EQ(manager.LoadRepository(name.c_str()), 1) << repository;
        return name;
    }
#endif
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

    ResourcesFolder folder;
    std::unique_ptr<KCRenderer> renderer;
    KEL::KCGLDevice* gl = nullptr;
    KCResourceManager manager;
    KCResourceManager* previousManager = nullptr;
    std::vector<std::uint8_t> pixels;
};

}  // namespace KELTest
