/*
 * Fixes the engine's folders once, at the first use of the instance, and then loads resource
 * records from below them. LoadResource looks at what the container is on disk: a directory is
 * read through KCPackedFile, anything else is opened as a zip archive through KCZipArchive. Both
 * ways end in StoreBytes, which hands a malloc'ed buffer to the record.
 */
#include "engine/platform/KCPaths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/KS_CALLBACK.h"
#include "engine/platform/KCPackedFile.h"
#include "engine/platform/KCZipArchive.h"
#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResource.h"

namespace fs = std::filesystem;

KCPaths& KCPaths::Instance() {
    // The pointer is set only after Init has returned, so callers get an instance whose folders
    // are filled in.
    static KCPaths* paths = [] {
        static KCPaths instance;
        instance.Init();
        return &instance;
    }();
    return *paths;
}

std::string KCPaths::CurrentDirectory() {
    std::error_code ec;
    std::string dir = fs::current_path(ec).string();
    std::replace(dir.begin(), dir.end(), '\\', '/');
    return dir;
}

void KCPaths::Init() {
    std::string start = CurrentDirectory();
    currentFolder = start;
    baseFolder = start + "/";
    resourcesFolder = start + "/Resources/";
    std::error_code ec;
    // The folder paths are built from the start directory before the current directory changes
    // below, so an absolute start keeps them valid afterwards. The callback runs only when the
    // folder was missing, even if creating it failed, and still in the start directory.
    if (!fs::is_directory(resourcesFolder, ec)) {
        if (!KEL::MakeDirectories(resourcesFolder.c_str())) {
            KEL::g_LastError = "Cant create \"Resources\"directory";
        }
        KEL::CallSlot(KEL::g_OnResourcesReady);
    }
    fs::current_path(resourcesFolder, ec);
    currentFolder = resourcesFolder;
}

namespace {

// The record takes over `bytes`; the pointer it held before is overwritten, not freed.
void StoreBytes(KCResource* r, unsigned char* bytes, int size) {
    r->data = bytes;
    r->size = size;
    r->kind = KCResource::kKindBytes;
}

int LoadFromFolder(KCResource* r, const std::string& folder) {
    KCPackedFile file;
    std::string path = folder + "/" + r->name;
    if (!file.Open(path.c_str())) return KEL::kFileCannotOpen;
    if (file.TooLarge()) return KEL::kFileShortRead;
    // The size was checked against the cap on open, so size + 1 cannot wrap.
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(file.size) + 1));
    if (bytes == nullptr || !file.Read(bytes)) {
        std::free(bytes);
        return KEL::kFileShortRead;
    }
    // The extra byte ends text files for callers that read them as C strings: a 100-byte file is
    // stored with size 101.
    bytes[file.size] = 0;
    StoreBytes(r, bytes, static_cast<int>(file.size) + 1);
    return KEL::kFileLoaded;
}

int LoadFromZip(KCResource* r, const std::string& archive) {
    if (r->name.empty()) return KEL::kFileLoaded;
    KCZipArchive zip;
    if (!zip.Open(archive.c_str()) || !zip.HasEntries()) return KEL::kFileMissing;
    std::vector<unsigned char> entry;
    int rc = zip.ReadEntry(r->name, r->password, entry);
    if (rc != KEL::kFileLoaded) return rc;
    // Zip entries keep their exact size; an empty entry still gets a buffer.
    auto* bytes = static_cast<unsigned char*>(std::malloc(entry.empty() ? 1 : entry.size()));
    // malloc(0) may return null, which this test would take for a failure, hence the minimum of
    // one byte.
    if (bytes == nullptr) return KEL::kFileShortRead;
    if (!entry.empty()) std::memcpy(bytes, entry.data(), entry.size());
    StoreBytes(r, bytes, static_cast<int>(entry.size()));
    return KEL::kFileLoaded;
}

}  // namespace

int KCPaths::LoadResource(KCResource* r) {
    if (r == nullptr) return KEL::kFileMissing;
    // The resources folder already ends in a slash, so an empty container names that folder itself
    // and loads from it directly.
    std::string path = resourcesFolder + r->container;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return KEL::kFileMissing;
    if (fs::is_directory(st)) return LoadFromFolder(r, path);
    return LoadFromZip(r, path);
}
