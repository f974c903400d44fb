// The small start-up lists from untrusted bytes, one document read by each
// reader of that shape: the cursor description (a root with a child "file"),
// the font list (a root "fonts" of entries naming a description and an
// atlas), the leaderboard list (entries with "name" and "leaderboard_id")
// and the advertising document (an element "ad" of providers' settings).
// Every reader takes any document without fault; the cursor's sprite names
// the file and survives a second load; every listed font is found by its
// name; the first identifier of a name is kept; no test wrapper accepts
// desktop settings; nothing read keeps a resource reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/media/KCCursor.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/media/KCLeaderboardMap.h"
#include "engine/media/KCTextureResources.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzBmp.h"
#include "fuzz/FuzzRenderer.h"
#include "fuzz/FuzzResourcesFolder.h"
#include "game/progress/KCAdRegistry.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct World {
    KCResourceManager manager;
    World() {
        KELFuzz::RecordingRenderer();
        if (!KEL::RegisterTextureKind()) std::abort();
        KEL::g_ResourceManager = &manager;
        // What the corpus names: a font description and pictures.
        KelFuzz::WriteResourceFile("font.xml", KelFuzz::CorpusFile("font_particles/small_font.xml"));
        KelFuzz::WriteResourceFile("font.png", KelFuzz::Bmp(64, 32));
        KelFuzz::WriteResourceFile("cursor.png", KelFuzz::Bmp(16, 16));
        KEL::LoadRepository("");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A missing or broken list, or a font entry naming a description that
    // cannot be had, is the fatal load error, which ends the process. (The
    // list is written first: an entry may name the list itself.)
    if (!KelFuzz::IsDocument(bytes)) return 0;
    // What an input that stopped early left cached goes, so the list is read
    // from its new file.
    world->manager.FreeUnused();
    KelFuzz::WriteResourceFile("list.xml", bytes);
    KEL::LoadRepository("");
    pugi::xml_document doc;
    doc.load_buffer(data, size);
    std::set<std::string> fontNames;
    for (const pugi::xml_node entry : doc.child("fonts").children()) {
        if (!entry.attribute("name") || !entry.attribute("texture") || !entry.attribute("xml")) continue;
        pugi::xml_document* description = KEL::AcquireXml(entry.attribute("xml").as_string());
        if (description == nullptr) return 0;
        KEL::ReleaseXml(description);
        fontNames.insert(entry.attribute("name").as_string());
    }

    {
        KCCursor cursor;
        Check(cursor.Load("list.xml"));
        const std::string file = doc.document_element().child("file").text().as_string();
        Check(cursor.sprite != nullptr && cursor.sprite->file == file);
        cursor.sprite->Restore();
        KEL::G_SPRITE* sprite = cursor.sprite.get();
        Check(cursor.Load("list.xml") && cursor.sprite.get() == sprite);
        cursor.sprite->Draw();
        cursor.sprite->Release();
        KELFuzz::ForgetDraws();
    }
    {
        KCFontLibrary fonts;
        Check(fonts.Load("list.xml") == static_cast<bool>(doc.child("fonts")));
        Check(fonts.fonts.size() == fontNames.size());
        for (const std::string& name : fontNames) Check(fonts.Find(name) != nullptr);
        fonts.ReleaseTextures();
    }
    {
        KCLeaderboardMap leaderboards;
        Check(leaderboards.Load("list.xml"));
        std::set<std::string> seen;
        for (const pugi::xml_node entry : doc.document_element().children()) {
            if (entry.type() != pugi::node_element) continue;
            const std::string name = entry.attribute("name").as_string();
            const std::string id = entry.attribute("leaderboard_id").as_string();
            if (seen.insert(name).second) Check(leaderboards.GetId(name) == id);
        }
        Check(leaderboards.ids.size() == seen.size());
    }
    {
        KCAdRegistry ads;
        Check(ads.Load(doc.child("ad")));
        Check(ads.wrappers.empty());
    }
    world->manager.FreeUnused();
    Check(KelFuzz::HoldsNoReferences(world->manager));
    return 0;
}
