#pragma once
// For real-pixel tests: one hidden 1024 x 768 OpenGL 3.3 window under SDL's
// offscreen driver, and a renderer on the GL device drawing into it.
// Header-only, so that only the GL test executables need SDL.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/KCSystemWindow.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"

namespace KELTest {

// The window, made on first use. It and SDL stay until the process ends:
// closing them unloads the GL driver, and the leak checker could then no
// longer tell the driver's own allocations from ours. Null on failure.
inline SDL_Window* OffscreenGLWindow() {
    static SDL_Window* window = [] () -> SDL_Window* {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return nullptr;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_Window* w = SDL_CreateWindow("test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (w == nullptr) ADD_FAILURE() << SDL_GetError();
        return w;
    }();
    return window;
}

// A renderer on the GL device of the window, without vsync; null on failure.
inline std::unique_ptr<KCRenderer> MakeGLRenderer(SDL_Window* window) {
    KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
    auto renderer = std::make_unique<KCRenderer>();
    const int init = renderer->Init(window, 0.1f, 0.0f);
    KEL::SetRenderDeviceFactory(nullptr);
    if (init != 1) return nullptr;
    static_cast<KEL::KCGLDevice*>(renderer->Device())->SetVsync(false);
    return renderer;
}

// A test on the GL device of the offscreen window: the window, a renderer
// on it and its device, made before each test; after it, pass or fail, the
// renderer goes and the desktop size (which the device records and tests
// set) is what it was before the test.
class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktopWidth_ = KEL::g_DesktopWidth;
        desktopHeight_ = KEL::g_DesktopHeight;
        window = OffscreenGLWindow();
        ASSERT_NE(window, nullptr);
        renderer = MakeGLRenderer(window);
        ASSERT_NE(renderer, nullptr);
        gl = static_cast<KEL::KCGLDevice*>(renderer->Device());
    }
    void TearDown() override {
        renderer.reset();
        KEL::g_DesktopWidth = desktopWidth_;
        KEL::g_DesktopHeight = desktopHeight_;
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<KCRenderer> renderer;
    KEL::KCGLDevice* gl = nullptr;

private:
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
};

// Draws one frame through the callback and reads the back buffer (RGBA8,
// row 0 on top) before presenting; empty when no frame could begin.
template <typename F>
std::vector<std::uint8_t> ReadFrame(KCRenderer& renderer, F draw) {
    std::vector<std::uint8_t> pixels;
    if (renderer.BeginFrame() != 1) {
        ADD_FAILURE() << "no frame";
        return pixels;
    }
    draw();
    renderer.Flush();
    pixels = static_cast<KEL::KCGLDevice*>(renderer.Device())->ReadBackBuffer();
    EXPECT_EQ(renderer.EndFrame(), 0);
    return pixels;
}

}  // namespace KELTest
