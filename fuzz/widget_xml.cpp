// Widget XML: any document loads into a widget tree without fault; the tree
// never nests deeper than the cap, its drawing levels hold every widget
// once, pointer moves, presses, releases and updates run over it, and
// restore, restore, release (and deleting the tree) give back every texture
// reference taken.
//
// Window descriptions and window lists: the same document is read as a
// window description of each standard type and driven through the window
// manager (openings, closings, the queue, frames, pointer and keys, drawing,
// unloading); a document whose entries name only the fuzzer's own
// descriptions is loaded as a window list. Every texture reference comes
// back when the windows are deleted.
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
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "engine/windows/KCWindow_Simple.h"
#include "fuzz/FuzzBmp.h"
#include "fuzz/FuzzResourcesFolder.h"

namespace {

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
        for (int i = 0; i < 5; ++i) std::ofstream(folder + kTextures[i], std::ios::binary) << KelFuzz::Bmp(sizes[i][0], sizes[i][1]);
        std::ofstream(folder + "f.xml") << "<font><common lineHeight='10'/><chars>"
                                           "<char id='65' x='0' y='0' width='8' height='10' xadvance='8'/>"
                                           "<char id='37' x='8' y='0' width='8' height='10' xadvance='8'/>"
                                           "</chars></font>";
        // Window descriptions a window list may name.
        std::ofstream(folder + "fade.xml") << "<w _type='G_WINDOW_SIMPLE' _name='fade' _typeOpen='SH_FADE' layer='9'>"
                                              "<background START_COLOR='0 0 0 0' END_COLOR='255 0 0 0' SIZE='1024 768'>"
                                              "c.bmp</background></w>";
        std::ofstream(folder + "ask.xml") << "<w _type='G_WINDOW_CONFIRM' _name='ask' _modal='1'><GUI>"
                                             "<WLABEL ID='2' FONT='f.xml' FONT_TEXTURE='f.bmp' TEXT='A %ls %d'/>"
                                             "<BUTTON5 ID='3' TEXTURE='b.bmp'><POSITION>512 384</POSITION></BUTTON5>"
                                             "</GUI></w>";
        std::ofstream(folder + "name.xml") << "<w _type='G_WINDOW_EDITBOX' _name='name' _typeClose='SH_MOVE_UP'><GUI>"
                                              "<LINEBOX ID='2' TEXTURE='p.bmp' FONT='f.xml' FONT_TEXTURE='f.bmp'/>"
                                              "<BUTTON5 ID='3' TEXTURE='b.bmp'/></GUI></w>";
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

const char* const kDescriptions[] = {"fade.xml", "ask.xml", "name.xml"};

// The types the game's factory makes: the edit box and the simple window.
KCWindow* MakeWindow(const pugi::xml_document& doc) {
    const std::string type = doc.document_element().attribute("_type").value();
    KCWindow* w = type == "G_WINDOW_EDITBOX" ? new KCWindow_Editbox
                  : type == "G_WINDOW_SIMPLE" ? KCWindow_Simple::Create()
                                              : nullptr;
    if (w != nullptr) {
        w->LoadDescription(doc.document_element());
        w->InitTransforms();
    }
    return w;
}

bool IsKnownDescription(const char* file) {
    for (const char* name : kDescriptions) {
        if (std::string(file) == name) return true;
    }
    return false;
}

// The document as a window list (when it names only known descriptions) and
// as a description of each window type, driven by the input's last bytes.
void FuzzWindows(World& world, const pugi::xml_document& doc, const std::uint8_t* data, std::size_t size) {
    auto byte = [&](std::size_t i) { return i < size ? data[size - 1 - i] : static_cast<std::uint8_t>(i * 53); };
    {
        bool list = doc.document_element().first_child() != nullptr;
        for (pugi::xml_node child : doc.document_element().children()) {
            if (pugi::xml_attribute file = child.attribute("file"); file && !IsKnownDescription(file.value())) list = false;
        }
        KCWindowManager manager{nullptr, &MakeWindow};
        if (list && !manager.LoadList(doc.document_element())) std::abort();
        const char* types[] = {"G_WINDOW_CONFIRM", "G_WINDOW_EDITBOX", "G_WINDOW_SIMPLE"};
        for (int t = 0; t < 3; ++t) {
            pugi::xml_document copy;
            copy.reset(doc);
            pugi::xml_node root = copy.document_element();
            if (!root) break;
            while (root.remove_attribute("_type")) {
            }
            root.prepend_attribute("_type") = types[t];
            KCWindow* w = manager.CreateWindow(copy);
            if (w == nullptr) w = MakeWindow(copy);
            if (w == nullptr) std::abort();
            w->name = "w" + std::to_string(t);
            w->manager = &manager;
            manager.loaded.push_back(w);
        }
        for (std::size_t i = 0; i < 40; ++i) {
            const std::uint8_t b = byte(i);
            KEL::g_FrameDelta = static_cast<float>(b % 9) * 0.02f;
            const std::string name = manager.loaded.empty() ? std::string()
                                                            : manager.loaded[b % manager.loaded.size()]->name;
            switch (b % 8) {
                case 0: manager.Open(name, (b & 8) != 0); break;
                case 1:
                    if (KCWindow* w = manager.FindWindow(name)) w->Hide((b & 8) != 0);
                    break;
                case 2: manager.Queue(name); break;
                case 3: manager.UnloadWindow(name); break;
                case 4: manager.OpenConfirm(name, nullptr, nullptr); break;
                default: break;
            }
            world.input.mouseX = (b * 7 + static_cast<int>(i) * 31) % 1024;
            world.input.mouseY = (b * 3 + static_cast<int>(i) * 17) % 768;
            world.input.keys[1] = (i % 3 == 0) ? 1 : (i % 3 == 1 ? 2 : 255);
            manager.OnMouseMove();
            manager.OnMouseDown(1);
            manager.OnMouseUp(1);
            manager.Update();
            manager.Draw();
            for (KCWindow* w : manager.openStack) {
                if (!w->shown && !w->closed) std::abort();
            }
        }
        manager.DeleteAll();
    }
    CheckReferences(world.manager);
}

// Whether every line and list box of the document names a font the manager
// can read. One that cannot be read is the fatal load error, which ends the
// process, so such documents go no further.
bool FontsReadable(const pugi::xml_document& doc) {
    for (const pugi::xpath_node& found : doc.select_nodes("//LINEBOX | //LISTBOX")) {
        const char* font = found.node().attribute("FONT").value();
        if (*font == '\0') continue;
        pugi::xml_document* described = KEL::AcquireXml(font);
        if (described == nullptr) return false;
        KEL::ReleaseXml(described);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    if (!FontsReadable(doc)) return 0;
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
    FuzzWindows(world, doc, data, size);
    r.EndFrame();
    return 0;
}
