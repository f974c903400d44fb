// One frame of a 20 x 20 level screen, the way the level draws it: block
// tiles, both clue strips, the highlight bands, the revealed cells, the clue
// numbers with their crossings, the drag's marks, the frame, the mistakes
// panel and the money, with the win's sweep and a random cell effect running
// and the process updated every frame. Run on the GL device of an offscreen
// SDL window (Mesa llvmpipe), each frame ending with glFinish. Reported per
// frame: wall time, the main thread's CPU time (update and draw, without the
// rasteriser's threads), and the draw batches the renderer issued (counted by
// the same frame on the recording device).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelEngine.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCPaths.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "game/gameplay/GG_EFFECT_BONUS.h"
#include "game/gameplay/gcBoardView.h"
#include "game/gameplay/gcEffectsDocument.h"
#include "game/gameplay/gcHintFlight.h"
#include "game/gameplay/gcProcess.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A 20 x 20 picture with many clue runs, and a level file of it in the level
// tool's layout (cells of 24, blocks of 5, shift -2, centre 615 487).
std::string LevelXml() {
    std::string xml =
        "<level><settings elSize=\"24 24\" grid=\"20 20\" block=\"5 5\" shiftBlock=\"-2 -2\" position=\"615 487\" "
        "bonuses=\"3\"><block TEXTURE=\"data/share/gameplay block.png\"><HOT_SPOT>HS_UL</HOT_SPOT>"
        "<SIZE>124 124</SIZE></block><selection_yes TEXTURE=\"data/share/gameplay selection_yes.png\">"
        "<HOT_SPOT>HS_MID</HOT_SPOT></selection_yes><selection_no TEXTURE=\"data/share/gameplay selection_no.png\">"
        "<HOT_SPOT>HS_MID</HOT_SPOT></selection_no></settings><gElements>";
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            const bool filled = ((c * 7 + r * 13 + c * r) % 5) < 3;
            xml += filled ? "<el type=\"100\"/>" : "<el type=\"101\"/>";
        }
    }
    return xml + "</gElements></level>";
}

// The level screen on one renderer.
struct Screen {
    KCPropertyMap documents;
    KCFontLibrary fonts;
    gcGameplayLinks links{&documents, &fonts, nullptr, nullptr};
    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    gcHintFlight hint;
    GG_EFFECT_BONUS bonus;
    gcProcess process{dispatcher, &board, links};
    gcBoardView view{dispatcher, &board, links};
    pugi::xml_document level;
    bool ok = false;

    Screen() {
        if (!fonts.Load("data/share/font fonts.xml")) {
            std::fprintf(stderr, "level screen: no font list\n");
            return;
        }
        for (const char* key : {"effects", "numbers", "ambient"}) {
            documents.SetString(key, std::string("data/share/gameplay ") + key + ".xml");
        }
        pugi::xml_document* effects = AcquireGameplayDocument(documents, "effects");
        gcLoadEffects(GameplayDocumentRoot(effects), board, hint, bonus, links);
        KEL::g_ResourceManager->ReleaseXml(effects);
        const std::string xml = LevelXml();
        if (!level.load_string(xml.c_str())) return;
        if (!board.Load(level.document_element().child("settings")) ||
            !process.Load(level.document_element().child("gElements"))) {
            std::fprintf(stderr, "level screen: the level does not load\n");
            return;
        }
        process.OnLevelStarted();
        if (!view.Load()) {
            std::fprintf(stderr, "level screen: the board view does not load\n");
            return;
        }
        board.blockSprite.Restore();
        board.fillSelection.Restore();
        board.crossSelection.Restore();
        process.Show();
        view.Restore();
        view.errors.allowance = 6;
        // Half the rows revealed, some wrongly; effects running; a drag.
        KEL::g_FrameDelta = 1.0f / 60.0f;
        for (int r = 0; r < 20; r += 2) {
            const GEElement::Type tool = r % 4 == 0 ? GEElement::FILLED : GEElement::EMPTY;
            process.BeginSelectionAt(tool, {0, r}, false);
            process.ExtendSelection(tool, {19, r}, false);
            process.ApplySelection(tool, false);
            for (int i = 0; i < 60; ++i) Update();
        }
        view.money.money = 240;
        process.ExecuteScript({"effect_start", "line", "filled", "0", "0", "end_level"});
        process.ExecuteScript({"effect_start", "random", "all", "0", "0", "0.05", "square"});
        process.BeginSelectionAt(GEElement::FILLED, {3, 5}, false);
        process.ExtendSelection(GEElement::FILLED, {3, 12}, false);
        ok = true;
    }
    ~Screen() {
        process.Hide();
        view.Release();
        fonts.ReleaseTextures();
    }
    void Update() {
        view.Update();
        process.Update();
    }
    void Draw() {
        view.border.DrawBlocks();
        view.upEar.Draw();
        view.leftEar.Draw();
        view.highlight.Draw();
        process.Draw();
        view.Draw();
    }
};

struct World {
    SDL_Window* window = nullptr;
    std::unique_ptr<KCRenderer> renderer;
    KCResourceManager manager;
    std::unique_ptr<Screen> screen;
    bool ok = false;

    World() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The data set's start folder becomes the engine's.
        const std::string start = std::filesystem::path(KEL_RESOURCES_DIR).parent_path().string();
        std::error_code ec;
        std::filesystem::current_path(start, ec);
        if (ec) {
            std::fprintf(stderr, "level screen: no data set at %s\n", KEL_RESOURCES_DIR);
            return;
        }
        KCPaths& paths = KCPaths::Instance();
        if (paths.baseFolder != start + "/") {
            std::filesystem::current_path(start, ec);
            paths.Init();
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "level screen: %s\n", SDL_GetError());
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("level", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            std::fprintf(stderr, "level screen: %s\n", SDL_GetError());
            return;
        }
        KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
        renderer = std::make_unique<KCRenderer>();
        const int init = renderer->Init(window, 0.1f, 0.0f);
        KEL::SetRenderDeviceFactory(nullptr);
        if (init != 1) {
            std::fprintf(stderr, "level screen: no GL renderer\n");
            return;
        }
        static_cast<KEL::KCGLDevice*>(renderer->Device())->SetVsync(false);
        renderer->clearColor = 0xFFE9E2D4u;
        KEL::RegisterTextureKind();
        KEL::g_ResourceManager = &manager;
        for (const char* repository : {"data/share/gameplay", "data/share/font", "data/share/particles"}) {
            if (manager.LoadRepository(repository) != 1) {
                std::fprintf(stderr, "level screen: no repository %s\n", repository);
                return;
            }
        }
        screen = std::make_unique<Screen>();
        ok = screen->ok;
    }
};

World& TheWorld() {
    static World* world = new World;  // kept until the process ends (the GL driver's own state)
    return *world;
}

void LevelScreenFrame(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok) {
        state.SkipWithError("no GL window or data set");
        return;
    }
    Screen& screen = *world.screen;
    KEL::g_FrameDelta = 1.0f / 60.0f;
    double mainThread = 0.0;
    std::int64_t frames = 0;
    auto* gl = static_cast<KEL::KCGLDevice*>(world.renderer->Device());
    const auto scenesBefore = gl->SceneCounts();
    for (auto _ : state) {
        const double before = ThreadSeconds();
        screen.Update();
        if (world.renderer->BeginFrame() != 1) {
            state.SkipWithError("no frame");
            return;
        }
        screen.Draw();
        world.renderer->EndFrame();
        mainThread += ThreadSeconds() - before;
        glFinish();
        ++frames;
    }
    state.counters["main_thread_cpu_us"] = benchmark::Counter(mainThread * 1e6 / static_cast<double>(frames));
    // The share of frames the GL device drew (the others' picture was on screen already).
    state.counters["scenes_drawn_share"] =
        static_cast<double>(gl->SceneCounts().drawn - scenesBefore.drawn) / static_cast<double>(frames);

    // The same frame's batches, counted on the recording device.
    {
        KCRenderer recorder;
        if (recorder.Init(nullptr, 0.1f, 0.0f) == 1 && recorder.BeginFrame() == 1) {
            auto* dev = static_cast<KEL::KCRecordingDevice*>(recorder.Device());
            dev->captureData = false;
            dev->draws.clear();
            screen.Draw();
            recorder.EndFrame();
            state.counters["draw_batches"] = static_cast<double>(dev->draws.size());
        }
    }
    KEL::g_RendererInstance = world.renderer.get();
}

}  // namespace

BENCHMARK(LevelScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
