#pragma once
// The resource manager: resources by name from the main repository (the
// files directly in the resources folder) and the repositories mounted from
// its sub-folders and zip archives, converted on first use and counted by
// their users; a collection frees what nobody references.
//
// Names: "repository file" (one space) looks only in that repository when it
// is mounted, else the whole text is looked up as one word; "file" looks in
// the main repository, then every repository in mount order; names of three
// or more words find nothing.
//
// Every member takes the manager's lock, so the loader thread may use it
// while the main thread runs.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources/KCResource.h"

namespace pugi {
class xml_document;
}

// Records by file name: kept in name order (collections walk them so) and
// indexed by a hash of the name, so a look-up does not grow with the number
// of records.
class KCResourceTable {
public:
    using Map = std::map<std::string, std::unique_ptr<KCResource>, std::less<>>;

    KCResource* Find(std::string_view name) const;
    // Stores the record under its name unless one is there already; the
    // record under that name.
    KCResource* Insert(std::unique_ptr<KCResource> record);
    Map::iterator Erase(Map::iterator it);

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    Map::iterator begin() { return records_.begin(); }
    Map::iterator end() { return records_.end(); }
    Map::const_iterator begin() const { return records_.begin(); }
    Map::const_iterator end() const { return records_.end(); }

private:
    Map records_;
    std::unordered_map<std::string_view, KCResource*> index_;  // keys view the map's keys
};

struct KCRepository {
    std::string name;      // the path given to the mount, e.g. "data/share/main"
    std::string password;  // the password its records get
    KCResourceTable files;
};

class KCResourceManager {
public:
    std::string password;
    KCResourceTable mainFiles;
    std::vector<std::unique_ptr<KCRepository>> repositories;  // in mount order

    KCResourceManager();
    // Frees raw bytes and documents; payloads that live on a device belong to
    // their subsystems, which free them before they shut down.
    ~KCResourceManager();
    KCResourceManager(const KCResourceManager&) = delete;
    KCResourceManager& operator=(const KCResourceManager&) = delete;

    // The regular files of the resources folder become the main repository:
    // 0 when the folder lists no file, else 1 (after the resources-ready
    // callback).
    int LoadMainRepository();
    // Marks every main record; unloaded ones go at once, loaded ones at the
    // collection that frees them. True when the main repository is empty.
    bool UnloadMainRepository();
    // Mounts a sub-folder or zip archive of the resources folder: 1 mounted
    // (or new names added to a mounted one, whose records stay), -1 missing,
    // not a zip archive or empty, -110 already mounted with no new name.
    int LoadRepository(const char* name);
    // Removes the repository when none of its records holds a payload;
    // otherwise it stays. Always true.
    bool UnloadRepository(const char* name);

    KCResource* Find(const char* name);
    KCResource* FindAnywhere(std::string_view name);
    KCRepository* FindRepository(std::string_view name);
    KCResource* FindByData(const void* payload);

    // The reference protocol in one locked step: finds the record, gets its
    // payload of the kind (converting on first use) and counts a reference.
    // Null when the name is unknown or the payload cannot be made.
    void* Acquire(const char* name, int kind, const void* options = nullptr);
    pugi::xml_document* AcquireXml(const char* name);
    // Drops one reference of the record holding the payload, when it is of
    // that kind: true when its count fell below 1.
    bool ReleasePayload(const void* payload, int kind);
    bool ReleaseXml(const void* doc);
    bool ReleaseTexture(const void* texture);

    // Frees the payload of every record nobody references; returns how many
    // records had no references.
    int FreeUnused();

    // Converts the record's file into a payload of the kind (see
    // KCResource::GetPayload).
    void* Convert(KCResource* r, int kind, const void* options);
    // The conversion itself, without the lock or the payload index (records
    // that belong to no manager).
    static void* ConvertRecord(KCResource* r, int kind, const void* options);

    std::recursive_mutex& Lock() { return lock_; }

private:
    std::unique_ptr<KCResource> NewRecord(const std::string& name, const std::string& container,
                                          const std::string& pass);

    std::recursive_mutex lock_;
    std::unordered_map<std::string_view, KCRepository*> repositoryIndex_;  // keys view the names
    std::unordered_map<const void*, KCResource*> byPayload_;
};

namespace KEL {

// -1 for a null name; "" loads the main repository (1 when the resources
// folder listed a file, else 0); any other name mounts that repository.
int LoadRepository(const char* name);
// True for a null name; "" unloads the main repository (true when it became
// empty); any other name unloads that repository (true).
bool UnloadRepository(const char* name);
// The collection: frees unreferenced payloads; returns how many records had
// no references.
int FreeUnusedResources();
// The XML document of a resource with one reference more, or null when the
// name is unknown or the file does not parse.
pugi::xml_document* AcquireXml(const std::string& name);
// The same, or the fatal load error naming `errorName` (the resource name
// when empty).
pugi::xml_document* RequireXml(const std::string& name, const std::string& errorName = {});
// Drops the reference of a document from AcquireXml; nothing for null.
void ReleaseXml(pugi::xml_document* doc);
// Says on stderr, in one line, that the file of a resource ("image",
// "sound" ...) cannot be read; only the first time for a name.
void ReportUnreadable(const char* what, const std::string& name);
// The path below the resources folder of the file a resource name stands
// for: "data/share/main/other trophies.xml" is the file
// "data/share/main/other/trophies.xml" (a one-word name: the file of the
// repository it is found in). A name found nowhere reads as repository and
// file joined by "/"; a path stays as it is.
std::string ResourceFilePath(const std::string& name);
// Ends the start-up for a data file the game cannot use: one line on stderr
// naming the file's path (ResourceFilePath of the resource name or path),
// the load error box titled with that path, then the process ends with -1
// (status 255) at once, from any thread: no static object is destroyed.
[[noreturn]] void FatalLoadError(const std::string& fileName);
// The fatal load error's message text for a file's path.
std::string FatalLoadErrorText(const std::string& fileName);

}  // namespace KEL
