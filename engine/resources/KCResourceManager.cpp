/*
 * Mounts folders and zip archives as tables of records, reads a file only when its payload is
 * first asked for, and counts the users of that payload. Acquire finds the record, converts it and
 * adds a reference; ReleasePayload only lowers the count, and FreeUnused does the actual freeing.
 * Unmounting therefore needs release, collection and unmount in that order. byPayload_ leads from
 * a payload pointer back to its record. The lock is recursive because the methods call each other
 * while holding it.
 */
#include "engine/resources/KCResourceManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KIWindowBackend.h"
#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResourceKinds.h"

namespace fs = std::filesystem;

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Sorted listing without repeated names (a zip archive may store a name twice).
void DropRepeats(std::deque<std::string>& names) { names.erase(std::unique(names.begin(), names.end()), names.end()); }

}  // namespace

KCResource* KCResourceTable::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it != index_.end() ? it->second : nullptr;
}

KCResource* KCResourceTable::Insert(std::unique_ptr<KCResource> record) {
    // A repeated name keeps the record already there and drops the new one, so pointers and counts
    // held on the old record stay good.
    if (KCResource* existing = Find(record->name)) return existing;
    std::string key = record->name;
    auto [it, added] = records_.emplace(std::move(key), std::move(record));
    index_.emplace(it->first, it->second.get());
    return it->second.get();
}

KCResourceTable::Map::iterator KCResourceTable::Erase(Map::iterator it) {
    // The key lives in the records_ entry, so the index entry has to go first, while the iterator
    // is still valid.
    index_.erase(it->first);
    return records_.erase(it);
}

KCResourceManager::KCResourceManager() = default;

KCResourceManager::~KCResourceManager() {
    Guard guard(lock_);
    for (auto& repo : repositories) {
        // Frees whatever the count. Payloads of kinds without releaseAtShutdown are only forgotten
        // by the record, not released.
        for (auto& [name, r] : repo->files) r->FreePayload(true);
    }
    for (auto& [name, r] : mainFiles) r->FreePayload(true);
}

std::unique_ptr<KCResource> KCResourceManager::NewRecord(const std::string& name, const std::string& container,
                                                         const std::string& pass) {
    auto r = std::make_unique<KCResource>();
    r->name = name;
    r->container = container;
    r->password = pass;
    // Makes KCResource::GetPayload go through Convert, and so through the lock and the payload
    // index.
    r->owner = this;
    return r;
}

int KCResourceManager::LoadMainRepository() {
    Guard guard(lock_);
    std::deque<std::string> names;
    KEL::ListDirectoryInto(KCPaths::Instance().resourcesFolder.c_str(), names, 0, "*");
    if (names.empty()) return 0;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (KCResource* found = mainFiles.Find(*it)) {
            found->marked = false;  // listed again: no longer on its way out
            continue;
        }
        // A name held by a mounted repository gets no main record; since main files are searched
        // first, it would hide the repository's file from one-word lookups.
        if (FindAnywhere(*it) == nullptr) mainFiles.Insert(NewRecord(*it, "", password));
    }
    if (mainFiles.empty()) KEL::g_LastError = "Main repository is empty";
    KEL::CallSlot(KEL::g_OnResourcesReady);
    return 1;
}

bool KCResourceManager::UnloadMainRepository() {
    Guard guard(lock_);
    for (auto it = mainFiles.begin(); it != mainFiles.end();) {
        KCResource* r = it->second.get();
        // A record with data cannot go yet, so it is marked for FreeUnused to erase once
        // unreferenced. With three files and one loaded, two are erased now and the result is
        // false.
        r->marked = true;
        if (!r->loaded && r->data == nullptr) {
            it = mainFiles.Erase(it);
        } else {
            ++it;
        }
    }
    return mainFiles.empty();
}

int KCResourceManager::LoadRepository(const char* name) {
    if (name == nullptr) return KEL::kFileMissing;
    Guard guard(lock_);
    std::string path = KCPaths::Instance().resourcesFolder + name;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return KEL::kFileMissing;

    std::deque<std::string> names;
    if (fs::is_directory(st)) {
        KEL::ListDirectoryInto(path.c_str(), names, 0, "*");
    } else if (KEL::SniffArchive(path.c_str()) == KEL::kZipSignature) {
        KEL::ListZipEntries(path.c_str(), names);
    }
    // Only neighbouring repeats are dropped, so the names must arrive sorted.
    DropRepeats(names);
    // An empty folder, an archive without entries and a file that is not a zip all end here and
    // answer like a missing one.
    if (names.empty()) return KEL::kFileMissing;

    KCRepository* repo = FindRepository(name);
    if (repo != nullptr) {
        // Already mounted: -110 unless a listed name is new. (Comparing counts
        // alone would miss a file that replaced another.)
        bool anyNew = std::any_of(names.begin(), names.end(),
                                  [repo](const std::string& n) { return repo->files.Find(n) == nullptr; });
        if (!anyNew) return KEL::kFileAlreadyMounted;
    } else {
        auto fresh = std::make_unique<KCRepository>();
        fresh->name = name;
        // The password is fixed at the first mount; files added by a later mount use this stored
        // one, not the manager's current value.
        fresh->password = password;
        repo = fresh.get();
        repositories.push_back(std::move(fresh));
        repositoryIndex_[repo->name] = repo;
    }
    // A second mount keeps the records it has (they may be referenced) and
    // adds the names that are new.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // With a and b mounted and a and c listed, c is added, a keeps its record, and b stays
        // although it is no longer listed.
        repo->files.Insert(NewRecord(*it, repo->name, repo->password));
    }
    return KEL::kFileLoaded;
}

// True is also the answer for a null or unknown name and for a repository left mounted, so it does
// not tell whether anything was unmounted.
bool KCResourceManager::UnloadRepository(const char* name) {
    if (name == nullptr) return true;
    Guard guard(lock_);
    KCRepository* repo = FindRepository(name);
    if (repo == nullptr) return true;
    for (auto& [file, r] : repo->files) {
        // An unreferenced payload that has not been collected blocks the unmount too.
        if (r->loaded || r->data != nullptr) return true;  // still in use: stays mounted
    }
    // Erased while repo is still alive, because the next statement destroys the repository and its
    // name with it.
    repositoryIndex_.erase(repo->name);
    repositories.erase(std::find_if(repositories.begin(), repositories.end(),
                                    [repo](const std::unique_ptr<KCRepository>& p) { return p.get() == repo; }));
    return true;
}

KCResource* KCResourceManager::Find(const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    std::string_view whole(name);
    size_t space = whole.find(' ');
    if (space == std::string_view::npos) return FindAnywhere(whole);
    // At most one space is understood. "sounds click.wav" means click.wav in the repository
    // sounds, and a miss there is final; only when no such repository is mounted is the whole text
    // tried as a file name.
    if (whole.find(' ', space + 1) != std::string_view::npos) return nullptr;
    Guard guard(lock_);
    if (KCRepository* repo = FindRepository(whole.substr(0, space))) {
        return repo->files.Find(whole.substr(space + 1));
    }
    return FindAnywhere(whole);
}

KCResource* KCResourceManager::FindAnywhere(std::string_view name) {
    Guard guard(lock_);
    // Main files win, then the repositories in mount order, so the earliest mounted one answers
    // for a shared name.
    if (KCResource* r = mainFiles.Find(name)) return r;
    for (auto& repo : repositories) {
        if (KCResource* r = repo->files.Find(name)) return r;
    }
    return nullptr;
}

KCRepository* KCResourceManager::FindRepository(std::string_view name) {
    Guard guard(lock_);
    auto it = repositoryIndex_.find(name);
    return it != repositoryIndex_.end() ? it->second : nullptr;
}

KCResource* KCResourceManager::FindByData(const void* payload) {
    if (payload == nullptr) return nullptr;
    Guard guard(lock_);
    auto it = byPayload_.find(payload);
    if (it == byPayload_.end()) return nullptr;
    KCResource* r = it->second;
    // A record's own Release or FreePayload does not touch this index, so an entry is believed
    // only if the record still holds that very pointer.
    if (!r->loaded || r->data != payload) {  // freed behind the index's back
        byPayload_.erase(it);
        return nullptr;
    }
    return r;
}

void* KCResourceManager::ConvertRecord(KCResource* r, int kind, const void* options) {
    if (r == nullptr) return nullptr;
    // A payload of another kind is left alone.
    if (r->loaded) return r->kind == kind ? r->data : nullptr;
    KS_RESOURCE_CONVERTER converter;
    // Checked before the file is read, so a kind without a converter leaves the record untouched.
    if (!KCResourceKinds::Get(kind, &converter)) return nullptr;
    r->FreePayload(false);  // stray raw bytes from an earlier load
    if (KCPaths::Instance().LoadResource(r) != KEL::kFileLoaded) return nullptr;

    KS_RESOURCE_BYTES bytes;
    bytes.data = static_cast<unsigned char*>(r->data);
    bytes.size = r->size;
    // The record gives up the bytes before the converter runs, so the two never both own them, and
    // a failed conversion leaves the record empty and ready for another try.
    r->data = nullptr;
    r->kind = KCResource::kKindNone;
    void* payload = nullptr;
    try {
        payload = converter.convert(bytes, options);
    } catch (...) {
        // A throwing converter counts as a failed one; the exception does not reach the caller.
        payload = nullptr;
    }
    // If the converter called Take(), the pointer is null and this does nothing; otherwise the
    // bytes are no longer needed.
    std::free(bytes.data);
    if (payload == nullptr) {
        r->size = 0;
        return nullptr;
    }
    r->data = payload;
    r->kind = kind;
    r->loaded = true;
    if (kind == KCResource::kKindXml) r->refCount = 0;
    return payload;
}

void* KCResourceManager::Convert(KCResource* r, int kind, const void* options) {
    Guard guard(lock_);
    void* payload = ConvertRecord(r, kind, options);
    if (payload != nullptr) byPayload_[payload] = r;
    return payload;
}

void* KCResourceManager::Acquire(const char* name, int kind, const void* options) {
    Guard guard(lock_);
    KCResource* r = Find(name);
    // A null record from Find passes through and gives null. The count is raised only afterwards,
    // because a first conversion resets it to 0.
    void* payload = Convert(r, kind, options);
    if (payload != nullptr) r->refCount += 1;
    return payload;
}

pugi::xml_document* KCResourceManager::AcquireXml(const char* name) {
    return static_cast<pugi::xml_document*>(Acquire(name, KCResource::kKindXml));
}

bool KCResourceManager::ReleasePayload(const void* payload, int kind) {
    Guard guard(lock_);
    KCResource* r = FindByData(payload);
    if (r == nullptr || r->kind != kind) return false;
    // The payload stays loaded at 0, so an Acquire before the next collection gets the same
    // pointer without reading the file. After two Acquires, the second release is the one that
    // returns true.
    r->refCount -= 1;
    return r->refCount < 1;
}

bool KCResourceManager::ReleaseXml(const void* doc) { return ReleasePayload(doc, KCResource::kKindXml); }

// The renderer's default texture is never a record's payload, so it is
// ignored here without asking the renderer.
bool KCResourceManager::ReleaseTexture(const void* texture) {
    return ReleasePayload(texture, KCResource::kKindTexture);
}

int KCResourceManager::FreeUnused() {
    Guard guard(lock_);
    int count = 0;
    auto release = [this, &count](KCResource* r) {
        // Read before Release, which clears data; without it the index entry could not be found
        // and removed.
        void* payload = r->loaded ? r->data : nullptr;
        if (!r->Release()) return false;
        if (payload != nullptr) byPayload_.erase(payload);
        // Counts each record without references, including those that held no payload: ten files
        // with one in use give 9.
        ++count;
        return true;
    };
    for (auto& repo : repositories) {
        for (auto& [name, r] : repo->files) release(r.get());
    }
    for (auto it = mainFiles.begin(); it != mainFiles.end();) {
        // The release has to stand first in the condition, so that unmarked records are freed too;
        // the mark only decides whether the record itself is erased.
        if (release(it->second.get()) && it->second->marked) {
            it = mainFiles.Erase(it);
        } else {
            ++it;
        }
    }
    return count;
}

namespace KEL {

int LoadRepository(const char* name) {
    if (name == nullptr || g_ResourceManager == nullptr) return kFileMissing;
    // An empty name stands for the main repository, here and in UnloadRepository.
    if (*name == '\0') return g_ResourceManager->LoadMainRepository();
    return g_ResourceManager->LoadRepository(name);
}

bool UnloadRepository(const char* name) {
    if (name == nullptr || g_ResourceManager == nullptr) return true;
    if (*name == '\0') return g_ResourceManager->UnloadMainRepository();
    return g_ResourceManager->UnloadRepository(name);
}

int FreeUnusedResources() { return g_ResourceManager != nullptr ? g_ResourceManager->FreeUnused() : 0; }

int ReleaseResource(void* payload) {
    if (g_ResourceManager == nullptr) return 0;
    KCResourceManager& m = *g_ResourceManager;
    // Held across the lookup and the release, so the record cannot be freed between them. Payloads
    // of kinds other than texture and XML are left as they are.
    std::lock_guard<std::recursive_mutex> guard(m.Lock());
    if (KCResource* r = m.FindByData(payload)) {
        if (r->kind == KCResource::kKindTexture) m.ReleaseTexture(payload);
        if (r->kind == KCResource::kKindXml) m.ReleaseXml(payload);
    }
    return 0;
}

pugi::xml_document* AcquireXml(const std::string& name) {
    return g_ResourceManager != nullptr ? g_ResourceManager->AcquireXml(name.c_str()) : nullptr;
}

pugi::xml_document* RequireXml(const std::string& name, const std::string& errorName) {
    pugi::xml_document* doc = AcquireXml(name);
    // FatalLoadError ends the process, so callers of RequireXml never see null.
    if (doc == nullptr) FatalLoadError(errorName.empty() ? name : errorName);
    return doc;
}

void ReleaseXml(pugi::xml_document* doc) {
    if (doc != nullptr && g_ResourceManager != nullptr) g_ResourceManager->ReleaseXml(doc);
}

void ReportUnreadable(const char* what, const std::string& name) {
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    // Keyed by name alone: a file is reported once per run, even if a later call passes another
    // description.
    if (!reported.insert(name).second) return;
    std::fprintf(stderr, "Kelvane: the %s \"%s\" cannot be read\n", what, name.c_str());
}

std::string FatalLoadErrorText(const std::string& fileName) {
    return "Ошибка загрузки \"" + fileName + "\".\n" +
           "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел";
}

std::string ResourceFilePath(const std::string& name) {
    const std::size_t space = name.find(' ');
    if (g_ResourceManager != nullptr) {
        std::lock_guard<std::recursive_mutex> guard(g_ResourceManager->Lock());
        if (const KCResource* record = g_ResourceManager->Find(name.c_str())) {
            // Found by its bare name, click.wav from the repository sounds becomes
            // "sounds/click.wav". The text is built while the lock is held, so no record pointer
            // is used after it.
            return record->container.empty() ? record->name : record->container + "/" + record->name;
        }
    }
    // Without a record, the first space becomes the slash, so a file that was never mounted is
    // still shown as a path.
    if (space == std::string::npos) return name;
    return name.substr(0, space) + "/" + name.substr(space + 1);
}

void FatalLoadError(const std::string& fileName) {
    const std::string path = ResourceFilePath(fileName);
    // The box's text is the engine's own; stderr says it in one line.
    std::fprintf(stderr, "Kelvane: cannot load \"%s\": the file is missing or malformed\n", path.c_str());
    ShowMessageBox(path, FatalLoadErrorText(path), false);
    int status = ToProcessStatus(-1);
    // Whatever thread gets here, others are still running (the sound thread,
    // the loader, the audio library's mixer): destroying static objects under
    // them ends in crashes and failed assertions. Only the output is flushed.
    std::fflush(stdout);
    std::fflush(stderr);
    // Runs no destructors or exit handlers, so the manager's cleanup is skipped as well.
    std::_Exit(status);
}

}  // namespace KEL
