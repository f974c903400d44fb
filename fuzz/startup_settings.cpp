// The start-up documents from untrusted bytes, read by the settings
// singleton: "game.xml", the editions document, the edition's gameplay
// document, the letterbox description "data data.xml" and the per-user
// "game.xml". The input is those five parts separated by zero bytes.
//
// The edition walk accumulates the same keys as a walk on its own; the
// letterbox draws at any desktop size; the per-user file's "fullscreen", where
// the reader knows its value, survives a save and a second read; nothing
// read keeps a reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KCAppSettings.h"
#include "engine/core/KelEngine.h"
#include "engine/media/G_SPRITE.h"
#include "engine/media/KCTextureResources.h"
#include "engine/media/KelLetterbox.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzBmp.h"
#include "fuzz/FuzzRenderer.h"
#include "fuzz/FuzzResourcesFolder.h"
#include "game/app/gcConfig.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Text(const KCPropertyMap& map, const char* key) {
    const KCProperty* p = map.Find(key);
    return p != nullptr ? p->text : std::string("(none)");
}

struct World {
    KCResourceManager manager;
    KCAppSettings app;
    World() {
        KELFuzz::RecordingRenderer();
        if (!KEL::RegisterTextureKind()) std::abort();
        KEL::g_ResourceManager = &manager;
        KEL::g_AppSettings = &app;
        // The per-user folder lives in the fuzzer's own folder.
        const std::string home = KelFuzz::ResourcesFolder() + "home";
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        KelFuzz::WriteResourceFile("data/share/main/other/ear.png", KelFuzz::Bmp(8, 4));
        KelFuzz::WriteResourceFile("data/share/main/other/line.png", "not an image");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    const auto parts = KelFuzz::SplitInput(data, size, 5);
    // "game.xml", the editions and the gameplay document are required: a
    // broken one is the fatal load error, which ends the process.
    for (std::size_t i = 0; i < 3; ++i) {
        if (!KelFuzz::IsDocument(parts[i])) return 0;
    }
    KelFuzz::WriteResourceFile("game.xml", parts[0]);
    KelFuzz::WriteResourceFile("data/share/main/other/editions.xml", parts[1]);
    KelFuzz::WriteResourceFile("data/share/main/other/gameplay.xml", parts[2]);
    KelFuzz::WriteResourceFile("data/data.xml", parts[3]);
    KEL::LoadRepository("");
    KEL::LoadRepository("data");
    KEL::LoadRepository("data/share/main/other");

    gcConfig* config = gcConfig::Instance();
    config->game.entries.clear();
    config->edition.entries.clear();
    config->gameplay.entries.clear();
    config->LoadGameSettings();

    // The walk on its own, then the real one when the gameplay document it
    // names can be found (a missing one is the fatal load error).
    KCPropertyMap alone;
    bool matched = false;
    {
        pugi::xml_document* editions = KEL::AcquireXml(gcConfig::kEditionsName);
        Check(editions != nullptr);
        const KCProperty* wanted = config->game.Find("edition");
        matched = gcConfig::SelectEdition(editions->first_child(), wanted != nullptr ? wanted->text : "", alone);
        KEL::ReleaseXml(editions);
    }
    const KCProperty* gameplayName = alone.Find("gameplay");
    pugi::xml_document* gameplay = gameplayName != nullptr ? KEL::AcquireXml(gameplayName->text) : nullptr;
    if (gameplay != nullptr) {
        KEL::ReleaseXml(gameplay);
        Check(config->LoadEdition() == matched);
        Check(config->edition.entries.size() == alone.entries.size());
        for (const auto& [key, value] : alone.entries) Check(Text(config->edition, key.c_str()) == value.text);
        config->PlatformCode();
        config->IsMobilePlatform();
    }

    // The letterbox, drawn over a desktop the input sizes.
    if (config->LoadLetterbox()) {
        Check(KEL::g_LetterboxTile != nullptr && KEL::g_LetterboxLine != nullptr);
        const std::uint8_t shape = size > 0 ? data[size - 1] : 0;
        world->app.desktopWidth = (shape & 15) * 160;
        world->app.desktopHeight = (shape >> 4) * 120;
        KEL::g_LetterboxSides = (shape & 1) != 0;
        KEL::g_LetterboxTopBottom = !KEL::g_LetterboxSides;
        config->SetFullscreen(true);
        config->DrawLetterbox();
        KELFuzz::ForgetDraws();
        for (KEL::G_SPRITE** sprite : {&KEL::g_LetterboxTile, &KEL::g_LetterboxLine}) {
            (*sprite)->Release();
            delete *sprite;
            *sprite = nullptr;
        }
    }

    // The per-user file, in a folder of the fuzzer's own.
    config->game.SetString("company", "fuzz");
    config->game.SetString("product", "user");
    const std::string folder = config->GetUserFolder();
    Check(!folder.empty());
    KelFuzz::WriteResourceFile("home/fuzz/user/game.xml", parts[4]);
    Check(config->LoadUserSettings());
    // A saved "fullscreen" the reader knows (0, 1, true, false) comes back
    // as that flag; a file without one reads as no flag (empty); any other
    // text leaves the value in memory as it is.
    const std::string fullscreen = Text(config->game, "fullscreen");
    const bool absent = config->game.Find("fullscreen") == nullptr;
    const bool on = fullscreen == "1" || fullscreen == "true";
    const bool known = on || fullscreen == "0" || fullscreen == "false";
    config->SaveUserSettings();
    config->game.SetString("fullscreen", "changed");
    Check(config->LoadUserSettings());
    const std::string expected = known ? (on ? "1" : "0") : absent ? "" : "changed";
    Check(Text(config->game, "fullscreen") == expected);

    world->manager.FreeUnused();
    Check(KelFuzz::HoldsNoReferences(world->manager));
    return 0;
}
