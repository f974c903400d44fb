#include "engine/platform/KCZipArchive.h"

#include <minizip/unzip.h>

#include <algorithm>

#include "engine/platform/KelFiles.h"

namespace {

unzFile Handle(void* p) { return static_cast<unzFile>(p); }

// Entries grow in steps of at most this much, so a header that lies about
// the size costs no more memory than the data that really arrives.
constexpr size_t kReadChunk = 1 << 20;

}  // namespace

KCZipArchive::~KCZipArchive() { Close(); }

bool KCZipArchive::Open(const char* path) {
    Close();
    if (path == nullptr) return false;
    zip_ = unzOpen64(path);
    return zip_ != nullptr;
}

void KCZipArchive::Close() {
    if (zip_ != nullptr) unzClose(Handle(zip_));
    zip_ = nullptr;
}

bool KCZipArchive::HasEntries() { return zip_ != nullptr && unzGoToFirstFile(Handle(zip_)) == UNZ_OK; }

bool KCZipArchive::CurrentName(std::string& name) {
    // Most names fit the first buffer; longer ones are read again whole.
    char shortName[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(Handle(zip_), &info, shortName, sizeof(shortName), nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    if (info.size_filename < sizeof(shortName)) {
        shortName[info.size_filename] = '\0';
        name.assign(shortName);  // a stored name ends at its first zero byte
        return true;
    }
    std::vector<char> buffer(static_cast<size_t>(info.size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo64(Handle(zip_), &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        return false;
    }
    name.assign(buffer.data());
    return true;
}

void KCZipArchive::ListEntries(std::deque<std::string>& out) {
    if (zip_ == nullptr) return;
    for (int rc = unzGoToFirstFile(Handle(zip_)); rc == UNZ_OK; rc = unzGoToNextFile(Handle(zip_))) {
        std::string name;
        if (!CurrentName(name)) break;
        out.push_back(std::move(name));
    }
}

int KCZipArchive::ReadEntry(const std::string& name, const std::string& password, std::vector<unsigned char>& out) {
    out.clear();
    if (zip_ == nullptr) return KEL::kFileMissing;
    unzFile z = Handle(zip_);
    bool found = false;
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
        std::string current;
        if (!CurrentName(current)) break;
        if (current == name) {
            found = true;
            break;
        }
    }
    if (!found) return KEL::kFileCannotOpen;

    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return KEL::kFileCannotOpen;
    bool opened = !password.empty() && unzOpenCurrentFile3(z, nullptr, nullptr, 0, password.c_str()) == UNZ_OK;
    if (!opened) opened = unzOpenCurrentFile3(z, nullptr, nullptr, 0, nullptr) == UNZ_OK;
    if (!opened) return KEL::kFileCannotOpen;

    const ZPOS64_T size = info.uncompressed_size;
    if (size > KEL::kMaxFileSize) {
        unzCloseCurrentFile(z);
        return KEL::kFileShortRead;
    }
    size_t total = 0;
    bool failed = false;
    while (total < size) {
        size_t want = std::min<size_t>(kReadChunk, static_cast<size_t>(size) - total);
        out.resize(total + want);
        int got = unzReadCurrentFile(z, out.data() + total, static_cast<unsigned>(want));
        if (got <= 0) {
            failed = true;
            break;
        }
        total += static_cast<size_t>(got);
    }
    out.resize(total);
    // Closing checks the CRC once the whole entry was read.
    int closed = unzCloseCurrentFile(z);
    if (failed || total != size || closed != UNZ_OK) {
        out.clear();
        out.shrink_to_fit();
        return KEL::kFileShortRead;
    }
    return KEL::kFileLoaded;
}
