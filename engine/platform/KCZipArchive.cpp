#include "engine/platform/KCZipArchive.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>

#include "engine/platform/KelFiles.h"

namespace {

unzFile Handle(void* p) { return static_cast<unzFile>(p); }

// Entries grow in steps of at most this much, so a header that lies about
// the size costs no more memory than the data that really arrives.
constexpr size_t kReadChunk = 1 << 20;

// A 32-bit size field of this value means the true size is in the entry's
// zip64 extra field.
constexpr ZPOS64_T kZip64Marker = 0xFFFFFFFFu;
constexpr unsigned kZip64FieldId = 0x0001;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;

unsigned Read16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

ZPOS64_T Read64(const unsigned char* p) {
    ZPOS64_T v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// The uncompressed size from the zip64 field of a central extra field, where
// it comes first when present: tools such as `zip -fz` mark the 32-bit size
// and give the true one there, and the linked minizip does not apply it.
// False when the extra field has no zip64 field or it is too short.
bool Zip64UncompressedSize(const std::vector<unsigned char>& extra, ZPOS64_T* size) {
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        unsigned id = Read16(&extra[at]);
        size_t length = Read16(&extra[at + 2]);
        at += 4;
        if (length > extra.size() - at) return false;
        if (id == kZip64FieldId) {
            if (length < 8) return false;
            *size = Read64(&extra[at]);
            return true;
        }
        at += length;
    }
    return false;
}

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
    ZPOS64_T size = info.uncompressed_size;
    if (size == kZip64Marker) {
        std::vector<unsigned char> extra(info.size_file_extra);
        if (!extra.empty() &&
            unzGetCurrentFileInfo64(z, &info, nullptr, 0, extra.data(), static_cast<uLong>(extra.size()), nullptr,
                                    0) == UNZ_OK) {
            Zip64UncompressedSize(extra, &size);  // without one the marker stays, over the cap
        }
    }
    // minizip hands out the data of other methods (bzip2, ...) unexpanded:
    // those bytes are not the file.
    if (info.compression_method != kMethodStored && info.compression_method != kMethodDeflated) {
        return KEL::kFileShortRead;
    }
    bool opened = !password.empty() && unzOpenCurrentFile3(z, nullptr, nullptr, 0, password.c_str()) == UNZ_OK;
    if (!opened) opened = unzOpenCurrentFile3(z, nullptr, nullptr, 0, nullptr) == UNZ_OK;
    if (!opened) return KEL::kFileCannotOpen;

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
    // Closing checks the CRC only when minizip's own idea of the size was
    // reached, which a zip64 size it left unapplied never is: the CRC is
    // checked here as well.
    int closed = unzCloseCurrentFile(z);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < total; at += kReadChunk) {
        size_t n = std::min(kReadChunk, total - at);
        crc = crc32(crc, out.data() + at, static_cast<uInt>(n));
    }
    if (failed || total != size || closed != UNZ_OK || crc != info.crc) {
        out.clear();
        out.shrink_to_fit();
        return KEL::kFileShortRead;
    }
    return KEL::kFileLoaded;
}
