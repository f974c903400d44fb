// A running 15 x 15 level of the first pack in a real window, drawn by the
// level controller at the game's 60 frames a second: the pack background,
// the board with its clue strips, the mistakes panel, the money and the five
// controls, with a drag of the player revealing a run of cells every half
// second (restarting the level when it ends), across the whole row or its
// first DRAG_CELLS cells. Run by measure_level_cpu.sh on
// a private Xvfb display; prints the frames drawn, the CPU the process used
// (all threads, the GL rasteriser's included) as a share of one core, the
// main thread's CPU per frame, and the draw batches of one frame (counted on
// the recording device).
//   bench_level_window [SECONDS=10] [DRAG_EVERY=30 frames, 0 for none] [DRAG_CELLS=0, the whole row]
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelEngine.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KelMemory.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/resources/KCStringTable.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int Fail(const char* what) {
    std::fprintf(stderr, "level window: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    KEL::ShareOneHeap();  // as the game does
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // Frames between the player's drags; 0 leaves the level running untouched.
    const long dragEvery = argc > 2 ? std::atol(argv[2]) : 30;
    const long dragCells = argc > 3 ? std::atol(argv[3]) : 0;
    const std::string start = std::filesystem::path(KEL_RESOURCES_DIR).parent_path().string();
    std::filesystem::current_path(start);
    KCPaths::Instance();  // its first use takes the start folder
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The game's window has no depth or stencil buffer either.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("level", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) return Fail(SDL_GetError());
    KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
    auto renderer = std::make_unique<KCRenderer>();
    const int init = renderer->Init(window, 0.1f, 0.0f);
    KEL::SetRenderDeviceFactory(nullptr);
    if (init != 1) return Fail("no GL renderer");
    static_cast<KEL::KCGLDevice*>(renderer->Device())->SetVsync(false);
    KEL::RegisterTextureKind();
    KCResourceManager manager;
    KEL::g_ResourceManager = &manager;
    for (const char* repository : {"data/share/gameplay", "data/share/screens_level", "data/share/font",
                                   "data/share/particles", "data/share/gui", "pack01", "pack01/image", "data/en"}) {
        if (const int loaded = manager.LoadRepository(repository); loaded != 1) {
            std::fprintf(stderr, "level window: repository %s: %d\n", repository, loaded);
            return 1;
        }
    }
    KCStringTable strings;
    if (pugi::xml_document* table = manager.AcquireXml("data/en strings.xml")) {
        strings.keyColumn = 1;
        strings.textColumn = 2;
        strings.Load(table->child("Workbook").child("Worksheet").child("Table").child("Row"));
        manager.ReleaseXml(table);
    }
    KCFontLibrary fonts;
    if (!fonts.Load("data/share/font fonts.xml")) return Fail("no font list");
    KCPropertyMap documents;
    for (const char* key : {"settings", "effects", "numbers", "ambient", "check_mode", "hint_button", "pause_button",
                            "reset_selection", "store_button"}) {
        documents.SetString(key, std::string("data/share/gameplay ") + key + ".xml");
    }
    KCInputState input;
    KCEventDispatcher events;
    KCPlayerManager players;
    auto made = std::make_unique<gcPlayer>();
    made->items["error"] = 200;
    made->items["hint_start"] = 3;
    gcPlayer* player = made.get();
    players.AddPlayer(std::move(made));
    players.SelectPlayer(player);
    KCPackManager packs;
    KCPack pack;
    pack.properties.SetString("background", "pack01/image background.png");
    auto* level = new KCLevel;
    level->properties.SetString("path", "pack01 level10.xml");
    pack.levels.AddItem(level);
    pack.currentLevel = level;
    packs.current = &pack;
    gcGameplayServices services;
    services.players = &players;
    services.packs = &packs;
    auto gameplay = std::make_unique<gcGameplay>(events, gcGameplayLinks{&documents, &fonts, &strings, nullptr},
                                                 services);
    gameplay->LoadSettings();
    gameplay->LoadControls();
    gameplay->LoadEffects();
    if (!gameplay->LoadLevel("pack01 level10.xml")) return Fail("the level does not load");
    gameplay->Show();

    // The player: a drag along one row every half second, both buttons in turn.
    int row = 0;
    auto drag = [&] {
        const int columns = gameplay->board.columns;
        const int button = row % 2 == 0 ? 1 : 2;
        const gcElement* a = gameplay->process.GetCell(0, row);
        const int last = dragCells > 0 && dragCells < columns ? static_cast<int>(dragCells) - 1 : columns - 1;
        const gcElement* b = gameplay->process.GetCell(last, row);
        input.mouseX = static_cast<int>(a->transform.position.x);
        input.mouseY = static_cast<int>(a->transform.position.y);
        gameplay->OnMouseMove();
        input.keys[button] = 1;
        gameplay->OnMouseDown(button);
        input.mouseX = static_cast<int>(b->transform.position.x);
        gameplay->OnMouseMove();
        input.keys[button] = 255;
        gameplay->OnMouseUp(button);
        row = (row + 1) % gameplay->board.rows;
        if (row == 0 || gameplay->finished) gameplay->Restart();
    };

    constexpr double kFrame = 1.0 / 60.0;
    KEL::g_FrameDelta = static_cast<float>(kFrame);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    double mainThread = 0.0;
    long frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (Seconds(CLOCK_MONOTONIC) - wall0 < seconds) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        input.AgeKeys();
        if (dragEvery > 0 && frames % dragEvery == 0) drag();
        gameplay->Update();
        events.Flush();
        if (renderer->BeginFrame() == 1) {
            gameplay->Draw();
            renderer->EndFrame();
        }
        mainThread += Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        ++frames;
        next += std::chrono::microseconds(static_cast<long>(kFrame * 1e6));
        std::this_thread::sleep_until(next);
    }
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    auto cpu = [](const rusage& r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    };
    // One frame's batches on the recording device.
    std::size_t batches = 0;
    {
        KCRenderer recorder;
        if (recorder.Init(nullptr, 0.1f, 0.0f) == 1 && recorder.BeginFrame() == 1) {
            auto* dev = static_cast<KEL::KCRecordingDevice*>(recorder.Device());
            dev->captureData = false;
            gameplay->Draw();
            recorder.EndFrame();
            batches = dev->draws.size();
        }
        KEL::g_RendererInstance = renderer.get();
    }
    const auto scenes = static_cast<KEL::KCGLDevice*>(renderer->Device())->SceneCounts();
    std::printf("frames %ld fps %.1f cpu_percent %.1f main_thread_ms_per_frame %.3f draw_batches %zu"
                " scenes_drawn %llu scenes_unchanged %llu\n",
                frames, static_cast<double>(frames) / wall, 100.0 * (cpu(after) - cpu(before)) / wall,
                1000.0 * mainThread / static_cast<double>(frames), batches,
                static_cast<unsigned long long>(scenes.drawn), static_cast<unsigned long long>(scenes.unchanged));
    gameplay->Unload();
    gameplay->Hide();
    gameplay.reset();
    fonts.ReleaseTextures();
    std::fflush(stdout);
    std::_Exit(0);  // the GL driver's state goes with the process
}
