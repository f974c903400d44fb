// N textured 32 x 32 sprites from one texture per frame, drawn the way the
// engine draws (a quad with its transform through KEL::DrawMesh) by
// KCRenderer on the GL device, and by SDL_Renderer (opengl driver, batching
// on, one SDL_RenderCopy per sprite). Both frames end with glFinish, so the
// wall time includes the rasteriser's work. The second argument is the
// texture filter, the same on both sides: 1 linear (the engine's default
// quad state), 0 nearest (SDL's default scale quality). The recording device gives the
// CPU cost of the batching alone.
// Every iteration draws a different frame on both sides (the background's
// grey steps through 16 shades): the GL device neither draws nor presents a
// scene whose picture is already on screen, and a bench repeating one frame
// would time nothing on that side. "scenes_drawn" is the share of the GL
// side's iterations the device really drew (1 when the bench is honest).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/KCQuad.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/render/recording/KCRecordingDevice.h"

namespace {

constexpr int kSize = 32;

std::vector<std::uint8_t> SpritePixels() {
    std::vector<std::uint8_t> p(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* t = &p[static_cast<std::size_t>(y * kSize + x) * 4];
            t[0] = static_cast<std::uint8_t>(x * 8);
            t[1] = static_cast<std::uint8_t>(y * 8);
            t[2] = 128;
            t[3] = (x + y) % 5 == 0 ? 0 : 255;
        }
    }
    return p;
}

// The background of iteration `step`: 16 greys around the game's 0x44.
KS_COLOR BackgroundFor(unsigned step) {
    const unsigned grey = 0x3C + (step % 16);
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
}

struct Positions {
    std::vector<float> x, y;
    explicit Positions(int n) {
        std::uint32_t s = 12345;
        for (int i = 0; i < n; ++i) {
            s = s * 1664525u + 1013904223u;
            x.push_back(static_cast<float>((s >> 8) % (1024 - kSize)));
            s = s * 1664525u + 1013904223u;
            y.push_back(static_cast<float>((s >> 8) % (768 - kSize)));
        }
    }
};

// One window and GL context each, made once.
struct GLSides {
    SDL_Window* ourWindow = nullptr;
    std::unique_ptr<KCRenderer> renderer;
    KEL::KCGLDevice* gl = nullptr;
    KS_TEXTURE* texture = nullptr;

    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* sdlLinear = nullptr;
    SDL_Texture* sdlNearest = nullptr;
    bool ok = false;

    GLSides() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        ourWindow = SDL_CreateWindow("ours", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (ourWindow == nullptr) return;
        KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
        renderer = std::make_unique<KCRenderer>();
        const int init = renderer->Init(ourWindow, 0.1f, 0.0f);
        KEL::SetRenderDeviceFactory(nullptr);
        if (init != 1) return;
        gl = static_cast<KEL::KCGLDevice*>(renderer->Device());
        gl->SetVsync(false);
        const auto pixels = SpritePixels();
        texture = renderer->CreateTexture(kSize, kSize);
        renderer->Device()->UpdateTexture(texture->texture, pixels.data(), kSize, kSize);

        // SDL's renderer on its own (compatibility) context.
        SDL_GL_ResetAttributes();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        sdlWindow = SDL_CreateWindow("sdl", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (sdlWindow == nullptr) return;
        sdl = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
        if (sdl == nullptr) return;
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdl, &info);
        std::fprintf(stderr, "SDL renderer: %s; GL: %s\n", info.name,
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        sdlLinear = MakeSdlTexture(pixels, "linear");
        sdlNearest = MakeSdlTexture(pixels, "nearest");
        ok = sdlLinear != nullptr && sdlNearest != nullptr;
    }

    SDL_Texture* MakeSdlTexture(const std::vector<std::uint8_t>& pixels, const char* quality) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
        SDL_Texture* sdlTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), kSize * 4);
        if (sdlTexture != nullptr) SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        return sdlTexture;
    }
};

GLSides& Sides() {
    static GLSides sides;
    return sides;
}

void DrawSprites(KCRenderer& r, KS_TEXTURE* texture, const Positions& at, bool linear) {
    static KS_TRANSFORM3 transform;
    static KCQuad quad(texture, &transform);
    quad.texture = texture;
    // Filter 3 (linear on this device) as quads start, or 1 (nearest).
    quad.state = (quad.state & ~KEL::RS_FILTER_MASK) | ((linear ? 3u : 1u) << KEL::RS_FILTER_SHIFT);
    for (std::size_t i = 0; i < at.x.size(); ++i) {
        transform.position.x = at.x[i];
        transform.position.y = at.y[i];
        KEL::DrawMesh(quad);
    }
}

void BM_KCRendererGL(benchmark::State& state) {
    GLSides& s = Sides();
    if (!s.ok) {
        state.SkipWithError("no GL window");
        return;
    }
    const Positions at(static_cast<int>(state.range(0)));
    s.gl->MakeCurrent();
    const auto before = s.gl->SceneCounts();
    unsigned step = 0;
    for (auto _ : state) {
        s.renderer->clearColor = BackgroundFor(step++);
        if (s.renderer->BeginFrame() != 1) {
            state.SkipWithError("frame refused");
            return;
        }
        DrawSprites(*s.renderer, s.texture, at, state.range(1) != 0);
        s.renderer->EndFrame();
        s.gl->Finish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["scenes_drawn"] = static_cast<double>(s.gl->SceneCounts().drawn - before.drawn) /
                                     static_cast<double>(state.iterations());
}

void BM_SDLRenderer(benchmark::State& state) {
    GLSides& s = Sides();
    if (!s.ok) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    const Positions at(static_cast<int>(state.range(0)));
    SDL_Texture* texture = state.range(1) != 0 ? s.sdlLinear : s.sdlNearest;
    unsigned step = 0;
    for (auto _ : state) {
        const std::uint8_t grey = static_cast<std::uint8_t>(BackgroundFor(step++) & 0xFF);
        SDL_SetRenderDrawColor(s.sdl, grey, grey, grey, 0xff);
        SDL_RenderClear(s.sdl);
        for (std::size_t i = 0; i < at.x.size(); ++i) {
            SDL_Rect dst{static_cast<int>(at.x[i]), static_cast<int>(at.y[i]), kSize, kSize};
            SDL_RenderCopy(s.sdl, texture, nullptr, &dst);
        }
        SDL_RenderPresent(s.sdl);
        glFinish();  // SDL's context is current after its present
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BatchingOnRecordingDevice(benchmark::State& state) {
    KCRenderer r;
    r.Init(nullptr, 0.1f, 0.0f);
    auto* dev = static_cast<KEL::KCRecordingDevice*>(r.Device());
    dev->verbose = false;
    dev->captureData = false;
    KS_TEXTURE* texture = r.CreateTexture(kSize, kSize);
    const Positions at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        r.BeginFrame();
        DrawSprites(r, texture, at, true);
        r.EndFrame();
        dev->draws.clear();
        dev->log.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_KCRendererGL)
    ->ArgsProduct({{1000, 10000, 50000}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderer)
    ->ArgsProduct({{1000, 10000, 50000}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchingOnRecordingDevice)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
