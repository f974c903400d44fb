// Fuzzes the zip repository: mounts the bytes as an archive and reads every
// entry it lists as a document.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzResourcesFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    KelFuzz::WriteResource("input.zip", data, size);
    KCResourceManager manager;
    if (manager.LoadRepository("input.zip") != KEL::kFileLoaded) return 0;
    KCRepository* repo = manager.FindRepository("input.zip");
    if (repo == nullptr) std::abort();
    std::vector<std::string> names;
    for (auto& [name, r] : repo->files) names.push_back(name);
    for (const std::string& name : names) {
        KCResource* r = manager.Find(("input.zip " + name).c_str());
        if (r == nullptr && name.find(' ') == std::string::npos) std::abort();
        if (r == nullptr) continue;
        // Loads the entry's bytes (every failure is a result code) and parses them.
        if (r->GetXml() == nullptr && r->data != nullptr) std::abort();
    }
    manager.FreeUnused();
    return 0;
}
