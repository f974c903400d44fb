// One frame of a busy menu: 20 panels, each holding 5 buttons (three strips),
// 5 labels of one font and 4 images (four textures): 300 widgets over 9
// distinct textures, from the built data set. Drawn by KCGUI_Root::Draw on
// the recording device (the batches the renderer issues, and the main
// thread's CPU per frame without a GPU) and on the GL device of an
// offscreen window (frames end with glFinish). "TreeOrder" draws the same
// tree with its levels in tree order (not grouped by texture) for
// comparison. On GL every iteration draws a different frame (the
// background's grey steps through 16 shades under the same menu): the device
// neither draws nor presents a scene whose picture is already on screen, so
// a repeated frame would time nothing. "scenes_drawn" is the share of
// iterations the device really drew (1 when the bench is honest).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCPaths.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"

namespace {

std::string MenuXml() {
    const char* strips[] = {"button", "arrow_prev", "arrow_next"};
    const char* images[] = {"gameplay cell_square", "gameplay cell_cross", "gameplay selection_yes",
                            "gameplay selection_no"};
    std::string xml = "<GUI>";
    int id = 1;
    for (int p = 0; p < 20; ++p) {
        const int x = 110 + (p % 5) * 201, y = 100 + (p / 5) * 190;
        xml += "<PANEL ID='" + std::to_string(id++) + "' TEXTURE='data/share/gui panel_mid.png'><POSITION>" +
               std::to_string(x) + " " + std::to_string(y) + "</POSITION><CONTEXT>";
        for (int i = 0; i < 5; ++i) {
            xml += "<BUTTON5 ID='" + std::to_string(id++) + "' TEXTURE='data/share/gui " + strips[i % 3] +
                   ".png'><POSITION>" + std::to_string(-70 + i * 35) + " 50</POSITION></BUTTON5>";
            xml += "<WLABEL ID='" + std::to_string(id++) +
                   "' FONT='data/share/font regular_20.xml' FONT_TEXTURE='data/share/font regular_20.png' TEXT='Level " +
                   std::to_string(p * 5 + i + 1) + "' FONT_COLOR='FF2E3B55'><POSITION>0 " + std::to_string(-70 + i * 22) +
                   "</POSITION></WLABEL>";
        }
        for (int i = 0; i < 4; ++i) {
            xml += "<IMAGE ID='" + std::to_string(id++) + "' TEXTURE='data/share/" + images[i] +
                   ".png' HOT_SPOT='HS_MID'><ANIMATION grid='" + (i < 2 ? "4 2" : "1 1") + "' frames='1'/><POSITION>" +
                   std::to_string(-60 + i * 40) + " 0</POSITION></IMAGE>";
        }
        xml += "</CONTEXT></PANEL>";
    }
    return xml + "</GUI>";
}

int CountWidgets(const KEL::KC_GUI_OBJECT* w) {
    int n = 0;
    for (const KEL::KC_GUI_OBJECT* c : w->children) n += 1 + CountWidgets(c);
    return n;
}

struct Screen {
    std::unique_ptr<KCRenderer> renderer;
    KCResourceManager manager;
    std::unique_ptr<KEL::KCGUI_Root> gui;
    int widgets = 0;
    int textures = 0;

    // Loads and restores the menu with the renderer made current.
    bool Load() {
        if (!KEL::RegisterTextureKind()) return false;
        KEL::g_ResourceManager = &manager;
        for (const char* r : {"data/share/gui", "data/share/font", "data/share/gameplay"}) {
            if (manager.LoadRepository(r) != 1) {
                std::fprintf(stderr, "cannot mount %s under %s\n", r, KCPaths::Instance().resourcesFolder.c_str());
                return false;
            }
        }
        pugi::xml_document doc;
        if (!doc.load_string(MenuXml().c_str())) return false;
        gui = std::make_unique<KEL::KCGUI_Root>();
        gui->Load(doc.document_element());
        gui->RestoreResources();
        renderer->ProcessPendingTextures();
        for (KEL::KC_GUI_OBJECT* panel : gui->root->children) panel->SetSize(190, 170);
        widgets = CountWidgets(gui->root);
        std::set<KS_TEXTURE*> distinct;
        for (const auto& level : gui->levels) {
            for (KEL::KC_GUI_OBJECT* w : level) distinct.insert(w->GetTexture());
        }
        textures = static_cast<int>(distinct.size());
        return true;
    }
    ~Screen() {
        gui.reset();
        KEL::g_ResourceManager = nullptr;
        KCResourceKinds::Unregister(KCResource::kKindTexture);
    }
};

void EnterResourcesParent() {
    static const bool done = [] {
        const std::filesystem::path resources(KEL_RESOURCES_DIR);
        if (chdir(resources.parent_path().c_str()) != 0) std::abort();
        KCPaths::Instance();  // its first use starts in the current folder
        return true;
    }();
    (void)done;
}

void InTreeOrder(KEL::KCGUI_Root& gui) {
    gui.levels.clear();
    gui.BuildLayers(-1, gui.root);
}

void RecordingFrames(benchmark::State& state, bool grouped) {
    EnterResourcesParent();
    Screen s;
    s.renderer = std::make_unique<KCRenderer>();
    if (s.renderer->Init(nullptr, 0.1f, 0.0f) != 1 || !s.Load()) {
        state.SkipWithError("no screen");
        return;
    }
    if (!grouped) InTreeOrder(*s.gui);
    auto* dev = static_cast<KEL::KCRecordingDevice*>(s.renderer->Device());
    dev->verbose = false;
    dev->captureData = false;
    std::size_t batches = 0;
    for (auto _ : state) {
        dev->draws.clear();
        dev->log.clear();
        s.renderer->BeginFrame();
        s.gui->Draw();
        s.renderer->EndFrame();
        batches = dev->draws.size();
    }
    state.counters["widgets"] = s.widgets;
    state.counters["textures"] = s.textures;
    state.counters["batches"] = static_cast<double>(batches);
}

void BM_MenuOnRecordingDevice(benchmark::State& state) { RecordingFrames(state, true); }
void BM_MenuOnRecordingDeviceTreeOrder(benchmark::State& state) { RecordingFrames(state, false); }

void GLFrames(benchmark::State& state, bool grouped) {
    EnterResourcesParent();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static SDL_Window* window = [] () -> SDL_Window* {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        return SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }();
    Screen s;
    if (window != nullptr) {
        KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
        s.renderer = std::make_unique<KCRenderer>();
        const int init = s.renderer->Init(window, 0.1f, 0.0f);
        KEL::SetRenderDeviceFactory(nullptr);
        if (init != 1) s.renderer.reset();
    }
    if (s.renderer == nullptr || !s.Load()) {
        state.SkipWithError("no GL window");
        return;
    }
    if (!grouped) InTreeOrder(*s.gui);
    auto* gl = static_cast<KEL::KCGLDevice*>(s.renderer->Device());
    gl->SetVsync(false);
    const auto before = gl->SceneCounts();
    unsigned step = 0;
    for (auto _ : state) {
        const unsigned grey = 0x3C + (step++ % 16);
        s.renderer->clearColor = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        if (s.renderer->BeginFrame() != 1) {
            state.SkipWithError("frame refused");
            return;
        }
        s.gui->Draw();
        s.renderer->EndFrame();
        gl->Finish();
    }
    state.counters["widgets"] = s.widgets;
    state.counters["scenes_drawn"] =
        static_cast<double>(gl->SceneCounts().drawn - before.drawn) / static_cast<double>(state.iterations());
}

void BM_MenuOnGL(benchmark::State& state) { GLFrames(state, true); }
void BM_MenuOnGLTreeOrder(benchmark::State& state) { GLFrames(state, false); }

}  // namespace

BENCHMARK(BM_MenuOnRecordingDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOnRecordingDeviceTreeOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOnGL)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOnGLTreeOrder)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
