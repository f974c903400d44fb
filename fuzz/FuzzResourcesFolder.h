#pragma once
// Fuzz targets that read through the engine's file layer work in a private
// temporary folder with its own Resources folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <unistd.h>

#include "engine/platform/KCPaths.h"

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

}  // namespace KelFuzz
