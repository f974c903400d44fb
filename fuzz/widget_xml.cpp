// Widget XML: any document loads into a widget tree without fault; the tree
// never nests deeper than the cap, its drawing levels hold every widget
// once, pointer moves, presses, releases and updates run over it, and
// restore, restore, release (and deleting the tree) give back every texture
// reference taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzResourcesFolder.h"

namespace {

// An uncompressed 24-bit BMP of one colour.
std::string Bmp(int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 255);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int i = 54; i < size; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(0x80 + i % 50);
    return b;
}

// The textures and the font the corpus names (single words: the main repository).
const char* const kTextures[] = {"b.bmp", "c.bmp", "p.bmp", "k.bmp", "f.bmp"};

struct World {
    KCRenderer renderer;
    KCResourceManager manager;
    KCInputState input;
    World() {
        if (renderer.Init(nullptr, 0.1f, 0.0f) != 1) std::abort();
        auto* device = static_cast<KEL::KCRecordingDevice*>(renderer.Device());
        device->verbose = false;
        device->captureData = false;
        const std::string& folder = KelFuzz::ResourcesFolder();
        const int sizes[][2] = {{100, 20}, {50, 10}, {16, 16}, {8, 8}, {64, 64}};
        for (int i = 0; i < 5; ++i) std::ofstream(folder + kTextures[i], std::ios::binary) << Bmp(sizes[i][0], sizes[i][1]);
        std::ofstream(folder + "f.xml") << "<font><common lineHeight='10'/><chars>"
                                           "<char id='65' x='0' y='0' width='8' height='10' xadvance='8'/>"
                                           "<char id='37' x='8' y='0' width='8' height='10' xadvance='8'/>"
                                           "</chars></font>";
        if (!KEL::RegisterTextureKind()) std::abort();
        KEL::g_ResourceManager = &manager;
        if (manager.LoadMainRepository() != 1) std::abort();
    }
};

int CountTree(const KEL::KC_GUI_OBJECT* w, int depth, int* deepest) {
    if (depth > *deepest) *deepest = depth;
    int n = 1;
    for (const KEL::KC_GUI_OBJECT* c : w->children) n += CountTree(c, depth + 1, deepest);
    return n;
}

void CheckReferences(KCResourceManager& manager) {
    for (const char* name : kTextures) {
        KCResource* r = manager.Find(name);
        if (r == nullptr || r->refCount != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    KCRenderer& r = world.renderer;
    if (r.BeginFrame() != 1) std::abort();
    static_cast<KEL::KCRecordingDevice*>(r.Device())->draws.clear();

    auto* gui = new KEL::KCGUI_Root;
    gui->Load(doc.document_element());
    int deepest = 0;
    const int widgets = CountTree(gui->root, 0, &deepest) - 1;
    if (deepest > KEL::kGuiMaxNesting) std::abort();
    std::size_t listed = 0;
    for (const auto& level : gui->levels) listed += level.size();
    if (listed != static_cast<std::size_t>(widgets)) std::abort();

    gui->RestoreResources();
    gui->RestoreResources();
    KEL::g_FrameDelta = 0.05f;
    for (std::size_t i = 0; i < 24; ++i) {
        const std::uint8_t b = i < size ? data[size - 1 - i] : static_cast<std::uint8_t>(i * 37);
        world.input.mouseX = (b * 7 + static_cast<int>(i) * 31) % 1024;
        world.input.mouseY = (b * 3 + static_cast<int>(i) * 17) % 768;
        world.input.keys[1 + (b & 1)] = (i % 3 == 0) ? 1 : (i % 3 == 1 ? 2 : 255);
        gui->lastEvent = gui->root->DispatchMove();
        gui->lastEvent = gui->root->DispatchPress();
        gui->lastEvent = gui->root->DispatchRelease();
        gui->lastEvent = gui->root->DispatchUpdate();
        if ((b & 15) == 3) gui->root->SetEnabled((b & 16) != 0);
        if ((b & 15) == 5) gui->root->SetAlphaRecursive(static_cast<float>(b) / 200.0f);
        gui->Draw();
        gui->root->DrawTree();
    }
    gui->ReleaseResources();
    CheckReferences(world.manager);
    gui->RestoreResources();
    delete gui;
    CheckReferences(world.manager);
    r.EndFrame();
    return 0;
}
