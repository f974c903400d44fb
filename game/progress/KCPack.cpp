/*
 * Builds a pack from its folder and answers questions about its levels. Load mounts the
 * repositories, reads the pack's own document, then the grid, and last pairs the numbered level
 * files with the grid's cells, so the cells must exist before files are matched. Look-ups go
 * through LevelAt, which turns an absent level into the shared g_EmptyLevel; callers compare
 * against its address, and writing to it would change the answer of every failed look-up. Open,
 * lock and result values live in the property maps, which KCPackManager later overwrites from a
 * player.
 */
#include "game/progress/KCPack.h"

#include <deque>
#include <string>
#include <utility>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResourceManager.h"

KCPack g_EmptyPack;

void KCLevelGrid::Load(const pugi::xml_node& element, KCStringTable* table) {
    // CreateItem has no table parameter, so the table waits in m_table while the base Load runs,
    // and is dropped afterwards so that no pointer to it outlives the call.
    m_table = table;
    KCPages::Load(element, table);
    m_table = nullptr;
}

KEL::KCPagesItem* KCLevelGrid::CreateItem(const pugi::xml_node& element, int index) {
    return new KCLevel(element, index, m_table);
}

KCPack::KCPack() {
    name = "KCPack";
    SetDefaults();
}

KCPack::KCPack(const KCPack& other)
    : KCPagesItem(other),
      category(other.category),
      levels(other.levels),
      documentLock(other.documentLock) {
    // The source's pointer aims at a cell of its own grid. The match by address finds the index,
    // and the copy takes its own cell there; carrying the pointer over would tie the copy to the
    // source's lifetime.
    for (std::size_t i = 0; i < other.levels.cells.size() && other.currentLevel != nullptr; ++i) {
        if (other.levels.cells[i] == other.currentLevel) currentLevel = LevelAt(i);
    }
    // g_EmptyLevel sits in no grid, so the loop above cannot find it.
    if (other.currentLevel == &g_EmptyLevel) currentLevel = &g_EmptyLevel;
}

KCPack::~KCPack() = default;

KEL::KCPagesItem* KCPack::Clone() const { return new KCPack(*this); }

void KCPack::SetDefaults() {
    properties.SetString("name", "empty");
    properties.SetBool("is_open", false);
    properties.SetBool("is_lock", false);
    properties.SetString("inapp", "");
    properties.SetUnsigned("price", 0);
    properties.SetInt("condition_to_pass", 0);
    properties.SetUnsigned("number", 0);
}

namespace {

// A document by resource name, or the fatal load error.
pugi::xml_document* AcquireOrFail(const std::string& resource) {
    // A missing resource manager is treated like a missing document. The caller gives the document
    // back with ReleaseXml.
    pugi::xml_document* document =
        KEL::g_ResourceManager != nullptr ? KEL::g_ResourceManager->AcquireXml(resource.c_str()) : nullptr;
    if (document == nullptr) KEL::FatalLoadError(resource);
    return document;
}

// The file name up to its first '.' (all of it without one).
std::string BaseName(const std::string& file) { return file.substr(0, file.find('.')); }

}  // namespace

bool KCPack::Load(const std::string& folder, KCStringTable* table, int packCategory, const std::string& packItem) {
    category = packCategory;
    for (const std::string& repository : {folder, folder + "/main", folder + "/image"}) {
        KEL::LoadRepository(repository.c_str());
    }
    properties.SetString("name", folder);

    pugi::xml_document* item = AcquireOrFail(folder + "/main " + packItem);
    KCPagesItem::Load(item->document_element(), table);
    KEL::g_ResourceManager->ReleaseXml(item);
    // The folder is the pack's identity: its levels' names, progress entries
    // and level selection all go by it, so the document does not rename it.
    properties.SetString("name", folder);
    // Kept apart from "is_lock", which KCPackManager::RestoreProgress overwrites with a player's
    // saved value.
    if (const KCProperty* lock = properties.Find("is_lock")) documentLock = lock->asInt != 0;

    pugi::xml_document* grid = AcquireOrFail(folder + "/main pages.xml");
    levels.Load(grid->document_element(), table);
    KEL::g_ResourceManager->ReleaseXml(grid);

    std::deque<std::string> listed;
    KEL::ListDirectoryInto((KCPaths::Instance().resourcesFolder + folder).c_str(), listed, 0, "*");
    std::deque<std::string> files;
    for (std::string& file : listed) {
        // The other files of a pack folder (notes, an editor's backups) are
        // not levels.
        if (NumberOfFile(file, "level") != 0) files.push_back(std::move(file));
    }
    // Cells pair with the files in order: a level file missing among them
    // would hand its cell the next level, and every later one the level
    // after its own.
    if (unsigned missing = FirstMissingNumberedFile(files, "level", levels.cells.size()); missing != 0) {
        KEL::FatalLoadError(folder + "/" + NumberedFileName("level", missing));
    }
    // In folder "pack1" the first file "level01.xml" gives cell 0 the name "pack1.level01", the
    // path "pack1 level01.xml", number 1 and the tutorial folder "pack1/tutorial/level01".
    for (std::size_t i = 0; i < files.size() && i < levels.cells.size(); ++i) {
        auto* level = dynamic_cast<KCLevel*>(levels.cells[i]);
        if (level == nullptr) continue;
        const std::string base = BaseName(files[i]);
        level->properties.SetString("name", folder + "." + base);
        level->properties.SetString("path", folder + " " + files[i]);
        level->properties.SetUnsigned("number", static_cast<unsigned>(i + 1));
        level->properties.SetBool("is_open", category != kRegular);
        level->LoadTutorial(folder + "/tutorial/" + base);
    }
    return true;
}

void KCPack::Unload() {
    // Levels go first, as their tutorial folders lie below the pack's folder and are mounted
    // separately.
    for (KEL::KCPagesItem* cell : levels.cells) cell->Unload();
    const std::string folder = Name();
    for (const std::string& repository : {folder + "/main", folder + "/image", folder}) {
        KEL::UnloadRepository(repository.c_str());
    }
}

KCProperty* KCPack::GetProperty(const std::string& key) {
    // The last dot splits, since full level names contain one: "pack1.level03.stars" asks level
    // "pack1.level03" for "stars". The short form "level03.stars" fails the first look-up and
    // succeeds with the pack's name added.
    const std::size_t dot = key.rfind('.');
    if (dot == std::string::npos) return properties.Find(key);
    const std::string levelName = key.substr(0, dot);
    KCLevel* level = FindLevel(levelName);
    if (level == &g_EmptyLevel) level = FindLevel(Name() + "." + levelName);
    if (level == &g_EmptyLevel) return nullptr;
    return level->GetProperty(key.substr(dot + 1));
}

KCLevel* KCPack::LevelAt(std::size_t index) const {
    if (index >= levels.cells.size()) return &g_EmptyLevel;
    auto* level = dynamic_cast<KCLevel*>(levels.cells[index]);
    return level != nullptr ? level : &g_EmptyLevel;
}

KCLevel* KCPack::FindLevel(const std::string& levelName) const {
    for (std::size_t i = 0; i < levels.cells.size(); ++i) {
        KCLevel* level = LevelAt(i);
        if (level != &g_EmptyLevel && level->HasFile() && level->Name() == levelName) return level;
    }
    return &g_EmptyLevel;
}

KCLevel* KCPack::GetFirstLevel() const { return LevelAt(0); }

KCLevel* KCPack::GetNextLevel() const {
    if (currentLevel == nullptr || currentLevel == &g_EmptyLevel) return &g_EmptyLevel;
    const KCProperty* number = currentLevel->properties.Find("number");
    // "number" counts from 1 and indexes count from 0, so a level's number is the index of its
    // successor: the third level, at index 2, has number 3 and leads to index 3. Number 0 marks a
    // cell that got no file.
    return number != nullptr && number->asUnsigned != 0 ? LevelAt(number->asUnsigned) : &g_EmptyLevel;
}

unsigned KCPack::GetTotalStars() const {
    unsigned total = 0;
    for (std::size_t i = 0; i < LevelCount(); ++i) total += LevelAt(i)->Stars();
    return total;
}

float KCPack::GetStarredFraction() const {
    if (LevelCount() == 0) return 0.0f;
    std::size_t starred = 0;
    for (std::size_t i = 0; i < LevelCount(); ++i) starred += LevelAt(i)->Stars() != 0 ? 1 : 0;
    // Cells without a file count in the total too: 3 starred of 12 cells give 0.25.
    return static_cast<float>(starred) / static_cast<float>(LevelCount());
}

unsigned KCPack::CountThreeStarLevels() const {
    unsigned count = 0;
    for (std::size_t i = 0; i < LevelCount(); ++i) count += LevelAt(i)->Stars() == 3 ? 1 : 0;
    return count;
}

bool KCPack::Unlock(unsigned value) {
    const KCProperty* condition = properties.Find("condition_to_pass");
    // With a condition of 20, a value of 19 is refused and 20 passes; the default 0 lets every
    // value through.
    if (condition != nullptr && value < condition->asUnsigned) return false;
    properties.SetBool("is_open", true);
    // Without this check GetFirstLevel would return g_EmptyLevel and the shared level would be
    // opened.
    if (LevelCount() > 0) GetFirstLevel()->properties.SetBool("is_open", true);
    return true;
}

std::string KCPack::Name() const {
    const KCProperty* p = properties.Find("name");
    return p != nullptr ? p->text : std::string();
}

bool KCPack::IsOpen() const {
    const KCProperty* p = properties.Find("is_open");
    return p != nullptr && p->asInt != 0;
}

bool KCPack::IsLocked() const {
    const KCProperty* p = properties.Find("is_lock");
    return p != nullptr && p->asInt != 0;
}
