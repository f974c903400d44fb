/*
 * Moves the process into a fresh temporary folder, starts the engine's paths there and fills the
 * resources folder with files and zip archives. Targets come from KCPaths at the time of each
 * call, not from root_, so a later Init in another folder redirects the writes. Failed writes
 * throw std::runtime_error.
 */
#include "tests/support/ResourcesFolder.h"

#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/platform/KCPaths.h"

namespace fs = std::filesystem;

namespace KELTest {

ResourcesFolder::ResourcesFolder() {
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "kelres.XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::current_path(root_);
    // The first use of the paths starts up in the current folder already.
    KCPaths& paths = KCPaths::Instance();
    // Paths already started by an earlier use still name that earlier folder, so Init must run
    // again here.
    if (paths.baseFolder != root_ + "/") {
        fs::current_path(root_);
        paths.Init();
    }
}

ResourcesFolder::~ResourcesFolder() {
    std::error_code ec;
    // The process leaves the folder before it is deleted. The error codes keep both calls from
    // throwing out of the destructor.
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
}

std::string ResourcesFolder::Resources() const { return KCPaths::Instance().resourcesFolder; }

std::string ResourcesFolder::Path(const std::string& relative) const { return Resources() + relative; }

void ResourcesFolder::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = Path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void ResourcesFolder::WriteZip(const std::string& relative, const std::vector<ZipEntry>& entries) const {
    fs::path p = Path(relative);
    fs::create_directories(p.parent_path());
    zipFile zf = zipOpen64(p.string().c_str(), APPEND_STATUS_CREATE);
    if (zf == nullptr) throw std::runtime_error("cannot create " + p.string());
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        // Raw wins over deflate, which is true by default, so setting raw alone is enough to store
        // the bytes untouched.
        int method = e.raw ? 0 : (e.deflate ? Z_DEFLATED : 0);
        int level = e.deflate && !e.raw ? Z_DEFAULT_COMPRESSION : 0;
        if (zipOpenNewFileInZip2(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level,
                                 e.raw ? 1 : 0) != ZIP_OK ||
            zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK) {
            throw std::runtime_error("cannot write zip entry " + e.name);
        }
        // A raw close takes size and CRC from the entry: data "abc" with declaredSize 10 gives a
        // header claiming 10 bytes over 3 stored ones.
        int rc = e.raw ? zipCloseFileInZipRaw64(zf, e.declaredSize, e.crc) : zipCloseFileInZip(zf);
        if (rc != ZIP_OK) throw std::runtime_error("cannot close zip entry " + e.name);
    }
    // Closing writes the central directory, without which readers cannot list the entries.
    if (zipClose(zf, nullptr) != ZIP_OK) throw std::runtime_error("cannot close " + p.string());
}

std::uint32_t Crc32(const std::string& bytes) {
    // Zero is zlib's starting value, so an empty text gives 0.
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace KELTest
