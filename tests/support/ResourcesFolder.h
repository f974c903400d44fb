#pragma once
// A temporary start folder for tests that read files through the engine: it
// is made current and the paths' start-up runs in it, so its "Resources"
// folder is the engine's. Files and zip archives are written into it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KELTest {

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate = true;
    // For broken archives: stored as given (no compression), with this CRC
    // and uncompressed size in the headers instead of the true ones.
    bool raw = false;
    std::uint32_t crc = 0;
    std::uint64_t declaredSize = 0;
};

class ResourcesFolder {
public:
    ResourcesFolder();
    ~ResourcesFolder();
    ResourcesFolder(const ResourcesFolder&) = delete;
    ResourcesFolder& operator=(const ResourcesFolder&) = delete;

    // The start folder and the resources folder (ends with '/').
    const std::string& Root() const { return root_; }
    std::string Resources() const;
    // A path below the resources folder.
    std::string Path(const std::string& relative) const;
    // Writes a file below the resources folder, creating its folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    // Writes a zip archive below the resources folder with minizip.
    void WriteZip(const std::string& relative, const std::vector<ZipEntry>& entries) const;

private:
    std::string root_;
    std::string previous_;
};

// The CRC-32 of a text (zlib).
std::uint32_t Crc32(const std::string& bytes);

}  // namespace KELTest
