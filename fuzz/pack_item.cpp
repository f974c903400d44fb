// Fuzzes pack folders: the input is one control byte, then the pack item
// document and the grid document of its levels separated by a zero byte.
// The folder holds a level file for every cell the documents can make; the
// control byte chooses
// whether one level has a tutorial folder. The manager loads the pack,
// restores and saves progress, looks up keys named in the documents, selects
// levels, unlocks, copies the pack and unloads everything again.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzResourcesFolder.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/gcPlayer.h"

namespace {

void Write(const std::string& name, const unsigned char* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(KelFuzz::ResourcesFolder() + name).parent_path());
    KelFuzz::WriteResource(name, data, size);
}

// Every "key" attribute of the document, tried on the pack as a key of its
// own, of its first level and as a level name.
void TryKeys(KCPack& pack, const pugi::xml_node& node, int depth = 0) {
    if (depth > 64) return;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (const pugi::xml_attribute a = child.attribute("key")) {
            const std::string key = a.value();
            pack.GetProperty(key);
            pack.GetProperty("level01." + key);
            pack.GetProperty(key + ".stars");
        }
        TryKeys(pack, child, depth + 1);
    }
}

// Two-digit level numbers: a folder listing sorts "level100.xml" before
// "level11.xml", so the files stay below 100.
constexpr std::size_t kMostElements = 45;

// The element nodes of a document, at any depth (counting stops past the
// limit).
std::size_t CountElements(const pugi::xml_node& node, std::size_t count = 0) {
    for (pugi::xml_node child = node.first_child(); child && count <= kMostElements; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        count = CountElements(child, count + 1);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (size < 2) return 0;
    const unsigned char control = data[0];
    const unsigned char* rest = data + 1;
    const size_t restSize = size - 1;
    const auto* zero = static_cast<const unsigned char*>(std::memchr(rest, 0, restSize));
    if (zero == nullptr) return 0;
    const size_t itemSize = static_cast<size_t>(zero - rest);
    const unsigned char* pages = zero + 1;
    const size_t pagesSize = restSize - itemSize - 1;
    // Missing or malformed documents are the fatal load error, which ends
    // the process; only documents that parse go further.
    // A file opening with the packed form's magic is unpacked first (the
    // packed target covers that path); as a document it would only fail.
    auto packed = [](const unsigned char* bytes, size_t n) { return n >= 6 && std::memcmp(bytes, "kellzo", 6) == 0; };
    if (packed(rest, itemSize) || packed(pages, pagesSize)) return 0;
    pugi::xml_document itemDoc;
    pugi::xml_document pagesDoc;
    if (!itemDoc.load_buffer(rest, itemSize) || !itemDoc.document_element()) return 0;
    if (!pagesDoc.load_buffer(pages, pagesSize) || !pagesDoc.document_element()) return 0;

    static KCResourceManager manager;
    KEL::g_ResourceManager = &manager;
    const std::string root = KelFuzz::ResourcesFolder();
    std::error_code ec;
    std::filesystem::remove_all(root + "pack01", ec);
    std::filesystem::remove_all(root + "tutorial01", ec);

    const std::string folder = (control & 0x80) != 0 ? "tutorial01" : "pack01";
    Write(folder + "/main/pack.xml", rest, itemSize);
    Write(folder + "/main/pages.xml", pages, pagesSize);
    // A level file missing among a pack's cells is the fatal load error too,
    // so the folder holds a file for every cell the grids can make: two
    // documents of at most kMostElements elements each. Larger inputs go no
    // further.
    if (CountElements(itemDoc) > kMostElements || CountElements(pagesDoc) > kMostElements) return 0;
    const int files = static_cast<int>(2 * kMostElements) + control % 6;
    for (int i = 1; i <= files; ++i) {
        const unsigned char level[] = "<level/>";
        Write(folder + "/" + NumberedFileName("level", static_cast<unsigned>(i)), level, sizeof level - 1);
    }
    if ((control & 0x40) != 0) {
        const unsigned char step[] = "<step/>";
        Write(folder + "/tutorial/level01/step.xml", step, sizeof step - 1);
    }

    KCPackManager packs;
    if (!packs.Load(nullptr, "pack.xml")) std::abort();
    KCPack* pack = packs.FindPack(folder, (control & 0x80) != 0 ? KCPack::kTutorial : KCPack::kRegular);
    if (pack == nullptr) std::abort();
    // The first file names the first cell.
    if (files > 0 && pack->LevelCount() > 0 && pack->LevelAt(0)->Name() != folder + ".level01") std::abort();

    gcPlayer player;
    player.SetLevelProgress(folder + ".level01", pack->properties);  // any keys, any views
    player.SetPackProgress(folder, pack->GetFirstLevel()->properties);
    packs.RestoreProgress(&player);
    TryKeys(*pack, itemDoc);
    TryKeys(*pack, pagesDoc);
    packs.SelectLevel(folder + ".level0" + std::to_string(1 + control % 3));
    pack->GetNextLevel();
    packs.HasNextPack();
    packs.NextPack();
    pack->Unlock(control);
    pack->GetStarredFraction();
    packs.GetTotalStars();
    packs.CountThreeStarLevels();
    packs.SaveProgress(&player);
    packs.RestoreProgress(nullptr);
    {
        const KCPack copy(*pack);
        if (copy.LevelCount() != pack->LevelCount()) std::abort();
    }
    if (g_EmptyLevel.IsOpen() || g_EmptyLevel.Name() != "empty") std::abort();
    manager.FreeUnused();
    if (!packs.Unload()) std::abort();
    if (!manager.repositories.empty()) std::abort();
    return 0;
}
