#pragma once
// Real-pixel tests: one hidden 1024 x 768 window with an OpenGL 3.3 core
// context under SDL's offscreen driver, and renderers on its GL device.
// Header only: only the tests that link the GL device include it.
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"

namespace KELTest {

// The window, opened on first use; null (with SDL's error) when it cannot be.
// It and SDL stay until the process ends: closing them unloads the GL driver,
// and the leak checker could then no longer tell the driver's own
// allocations from ours.
inline SDL_Window* GLTestWindow() {
    static SDL_Window* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        return SDL_CreateWindow("test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }();
    return window;
}

// A renderer on the window's GL device with vsync off; null when it cannot
// start.
inline std::unique_ptr<KCRenderer> MakeGLRenderer() {
    SDL_Window* window = GLTestWindow();
    if (window == nullptr) return nullptr;
    KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
    auto renderer = std::make_unique<KCRenderer>();
    const int init = renderer->Init(window, 0.1f, 0.0f);
    KEL::SetRenderDeviceFactory(nullptr);
    if (init != 1) return nullptr;
    static_cast<KEL::KCGLDevice*>(renderer->Device())->SetVsync(false);
    return renderer;
}

}  // namespace KELTest
