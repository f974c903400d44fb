#pragma once
// Fuzz targets that read through the engine's file layer work in a private
// temporary folder with its own Resources folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <pugixml.hpp>

#include "engine/platform/KCPaths.h"
#include "engine/resources/KCResourceManager.h"

namespace KelFuzz {

// Makes a temporary folder current and runs the paths' start-up there;
// returns the resources folder.
inline const std::string& ResourcesFolder() {
    static const std::string folder = [] {
        static char pattern[] = "/tmp/kelfuzz.XXXXXX";
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(pattern, ec);
        });
        KCPaths::Instance().Init();
        return KCPaths::Instance().resourcesFolder;
    }();
    return folder;
}

// Writes the bytes to a file of the resources folder.
inline void WriteResource(const std::string& name, const unsigned char* data, size_t size) {
    std::FILE* f = std::fopen((ResourcesFolder() + name).c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Writes the bytes to a file below the resources folder, making its folders.
inline void WriteResourceFile(const std::string& name, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(ResourcesFolder() + name).parent_path());
    WriteResource(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The input cut at its zero bytes into at most `count` parts (the last one
// keeps the rest, zero bytes included); missing parts are empty.
inline std::vector<std::string_view> SplitInput(const unsigned char* data, size_t size, size_t count) {
    std::vector<std::string_view> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (parts.size() + 1 < count) {
        const size_t zero = rest.find('\0');
        if (zero == std::string_view::npos) break;
        parts.push_back(rest.substr(0, zero));
        rest.remove_prefix(zero + 1);
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

// Whether the resource manager would give these bytes as a document: they
// parse, and are not in the packed form (which the packed target covers).
// The start-up readers end the process with the fatal load error on any
// other document, so only these go further.
inline bool IsDocument(std::string_view bytes) {
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "kellzo", 6) == 0) return false;
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size()));
}

// A file of a target's corpus (`path` below fuzz/corpus), for targets whose
// fixture is another target's input; empty when the source tree is not there.
inline std::string CorpusFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(KEL_FUZZ_DIR) / "corpus" / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether no record of the manager is referenced (after a collection: every
// reader gave back what it took).
inline bool HoldsNoReferences(const KCResourceManager& manager) {
    for (const auto& [name, record] : manager.mainFiles) {
        if (record->refCount > 0) return false;
    }
    for (const auto& repository : manager.repositories) {
        for (const auto& [name, record] : repository->files) {
            if (record->refCount > 0) return false;
        }
    }
    return true;
}

}  // namespace KelFuzz
