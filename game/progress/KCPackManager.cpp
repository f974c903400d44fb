/*
 * Gathers pack folders into two category lists and moves a player's progress between them and the
 * profile. Load must come before selecting or restoring, which otherwise find no packs, and Unload
 * drops everything again. SelectLevel sets the current pack and its level, and HasNextPack and
 * NextPack start from that pack. RestoreProgress and SaveProgress are counterparts: both key pack
 * entries by folder name and level entries by folder, dot and file base, so renaming a folder or
 * file separates it from its saved progress.
 */
#include "game/progress/KCPackManager.h"

#include "engine/platform/KCPaths.h"
#include "engine/platform/KelFiles.h"
#include "game/progress/KCPlayer.h"

namespace {

constexpr float kNoBestTime = 9999.0f;

// With a start position of 0, rfind tests the beginning of the text alone.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

KCPackManager::KCPackManager() {
    packs[KCPack::kRegular];
    packs[KCPack::kTutorial];
}

int KCPackManager::CategoryOfFolder(const std::string& folder) {
    if (StartsWith(folder, "tutorial")) return KCPack::kTutorial;
    if (StartsWith(folder, "pack")) return KCPack::kRegular;
    return -1;
}

bool KCPackManager::Load(KCStringTable* table, const std::string& packItem) {
    if (loaded) return false;
    std::deque<std::string> folders;
    KEL::ListDirectoryInto(KCPaths::Instance().resourcesFolder.c_str(), folders, 1, "*");
    for (const std::string& folder : folders) {
        const int category = CategoryOfFolder(folder);
        if (category < 0) continue;
        std::deque<KCPack>& list = GetCategory(category);
        // The empty pack is copied in first and loaded in place, so this loop copies no loaded
        // pack. push_back on a deque leaves earlier elements where they are, so pointers to them
        // stay valid.
        list.push_back(KCPack());
        KCPack& pack = list.back();
        pack.Load(folder, table, category, packItem);
        // Set after Load, so that the item document cannot replace it. The list already holds this
        // pack, so the first one gets 1.
        pack.properties.SetUnsigned("number", static_cast<unsigned>(list.size()));
    }
    loaded = true;
    return true;
}

bool KCPackManager::Unload() {
    if (!loaded) return false;
    for (auto& [category, list] : packs) {
        for (KCPack& pack : list) pack.Unload();
    }
    // Cleared before the packs it points into are destroyed.
    current = nullptr;
    packs.clear();
    packs[KCPack::kRegular];
    packs[KCPack::kTutorial];
    loaded = false;
    return true;
}

std::deque<KCPack>& KCPackManager::GetCategory(int category) { return packs[category]; }

KCPack* KCPackManager::FindPack(const std::string& name, int category) {
    const auto it = packs.find(category);
    // Unlike the [] in GetCategory, find adds no list for an unknown category.
    if (it == packs.end()) return nullptr;
    for (KCPack& pack : it->second) {
        if (pack.Name() == name) return &pack;
    }
    return nullptr;
}

KCPack* KCPackManager::GetPack(const std::string& name, int category) {
    // Called for its side effect alone: a missing category gains an empty list.
    GetCategory(category);
    return FindPack(name, category);
}

bool KCPackManager::SelectLevel(const std::string& levelName) {
    // "pack1.level03" selects "pack1". Without a dot the whole text is the pack name, and the
    // current level then becomes g_EmptyLevel.
    const std::string packName = levelName.substr(0, levelName.find('.'));
    KCPack* pack = FindPack(packName, KCPack::kRegular);
    if (pack == nullptr) pack = FindPack(packName, KCPack::kTutorial);
    if (pack == nullptr) return false;
    current = pack;
    pack->currentLevel = pack->FindLevel(levelName);
    return true;
}

bool KCPackManager::HasNextPack() {
    if (current == nullptr) return false;
    const std::deque<KCPack>& list = GetCategory(current->category);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Name() == current->Name()) return i + 1 < list.size();
    }
    return false;
}

KCPack* KCPackManager::NextPack() {
    // HasNextPack also answers false for a null current, so the dereference below needs no check
    // of its own.
    if (!HasNextPack()) return &g_EmptyPack;
    std::deque<KCPack>& list = GetCategory(current->category);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].Name() == current->Name()) return &list[i + 1];
    }
    return &g_EmptyPack;
}

unsigned KCPackManager::GetTotalStars() {
    unsigned total = 0;
    for (const KCPack& pack : GetCategory(KCPack::kRegular)) total += pack.GetTotalStars();
    return total;
}

unsigned KCPackManager::CountThreeStarLevels() {
    unsigned total = 0;
    for (const KCPack& pack : GetCategory(KCPack::kRegular)) total += pack.CountThreeStarLevels();
    return total;
}

namespace {

// The entry of a progress map under the name, or null.
const KCPropertyMap* EntryOf(const std::map<std::string, KCPropertyMap>* entries, const std::string& name) {
    if (entries == nullptr) return nullptr;
    const auto it = entries->find(name);
    return it != entries->end() ? &it->second : nullptr;
}

const KCProperty* KeyOf(const KCPropertyMap* entry, const char* key) {
    return entry != nullptr ? entry->Find(key) : nullptr;
}

}  // namespace

void KCPackManager::RestoreProgress(KCPlayer* player) {
    for (auto& [category, list] : packs) {
        for (KCPack& pack : list) {
            const KCProperty* lock = KeyOf(EntryOf(player != nullptr ? &player->packs : nullptr, pack.Name()), "is_lock");
            // Falls back on the document's lock, not on the present "is_lock", which may still
            // hold the state of a player restored earlier.
            pack.properties.SetBool("is_lock", lock != nullptr ? lock->asInt != 0 : pack.documentLock);

            bool anyOpen = false;
            for (std::size_t i = 0; i < pack.LevelCount(); ++i) {
                KCLevel* level = pack.LevelAt(i);
                if (level == &g_EmptyLevel) continue;
                const KCPropertyMap* entry = EntryOf(player != nullptr ? &player->levels : nullptr, level->Name());
                const KCProperty* open = KeyOf(entry, "is_open");
                const KCProperty* stars = KeyOf(entry, "stars");
                const KCProperty* score = KeyOf(entry, "score");
                const KCProperty* time = KeyOf(entry, "time");
                const bool isOpen = open != nullptr ? open->asInt != 0 : pack.category != KCPack::kRegular;
                // These four keys are written even without an entry, so no result of a player
                // restored earlier lingers in them.
                level->properties.SetBool("is_open", isOpen);
                level->properties.SetUnsigned("stars", stars != nullptr ? stars->asUnsigned : 0u);
                level->properties.SetUnsigned("score", score != nullptr ? score->asUnsigned : 0u);
                level->properties.SetFloat("time", time != nullptr ? time->asFloat : kNoBestTime);
                anyOpen = anyOpen || isOpen;
            }
            // The open state of a pack is not saved but derived from its levels: one open level
            // opens it, and a pack without levels ends up closed.
            pack.properties.SetBool("is_open", anyOpen);
        }
    }
}

void KCPackManager::SaveProgress(KCPlayer* player) {
    if (player == nullptr) return;
    for (auto& [category, list] : packs) {
        for (KCPack& pack : list) {
            KCPropertyMap packProgress;
            packProgress.SetBool("is_lock", pack.IsLocked());
            // Entries of packs that are not loaded stay in the player untouched.
            player->SetPackProgress(pack.Name(), packProgress);
            for (std::size_t i = 0; i < pack.LevelCount(); ++i) {
                KCLevel* level = pack.LevelAt(i);
                // Cells without a level file all bear the default name.
                if (level == &g_EmptyLevel || !level->HasFile()) continue;
                const KCProperty* score = level->properties.Find("score");
                const KCProperty* time = level->properties.Find("time");
                KCPropertyMap progress;
                progress.SetBool("is_open", level->IsOpen());
                progress.SetUnsigned("stars", level->Stars());
                progress.SetUnsigned("score", score != nullptr ? score->asUnsigned : 0u);
                progress.SetFloat("time", time != nullptr ? time->asFloat : kNoBestTime);
                player->SetLevelProgress(level->Name(), progress);
            }
        }
    }
}
