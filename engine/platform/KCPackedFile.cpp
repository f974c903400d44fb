/*
 * Detects from a file's first bytes whether it is packed, then delivers the whole content into a
 * buffer the caller allocates. Open sets `size` and the too-large flag; the caller checks
 * TooLarge, allocates `size` bytes and calls Read. For a plain file Read starts at the position
 * Open left, while a packed one is sought anew. The object owns the open FILE, and an Open that
 * fails half way closes it again.
 */
#include "engine/platform/KCPackedFile.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <vector>

#include "engine/platform/KelFiles.h"

namespace {
constexpr size_t kWorkMemorySize = 65536;
}

KCPackedFile::~KCPackedFile() { Close(); }

bool KCPackedFile::Open(const char* path) {
    if (file != nullptr || path == nullptr) return false;
    file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    packed = false;
    tooLarge_ = false;
    size = 0;

    unsigned char head[kHeaderSize];
    // Only the magic is read at first, so a file shorter than six bytes just fails the match and
    // counts as plain.
    size_t got = std::fread(head, 1, sizeof(kMagic), file);
    if (got == sizeof(kMagic) && std::memcmp(head, kMagic, sizeof(kMagic)) == 0) {
        if (std::fread(head + 6, 1, 4, file) != 4) {
            Close();
            return false;
        }
        packed = true;
        size = static_cast<std::uint32_t>(head[6]) | (static_cast<std::uint32_t>(head[7]) << 8) |
               (static_cast<std::uint32_t>(head[8]) << 16) | (static_cast<std::uint32_t>(head[9]) << 24);
        // LZO1X unpacks at most 255 bytes per stream byte (plus a little per
        // instruction), so a size the stream cannot reach is refused before
        // anything of that size is allocated.
        long length = FileLength();
        // A 110-byte file has a 100-byte stream, which gives 100 * 256 + 1024 = 26624: a declared
        // size of 30000 is refused. A bare header reaches 0, so only a declared size of 0 passes.
        std::uint64_t reachable =
            length > kHeaderSize ? static_cast<std::uint64_t>(length - kHeaderSize) * 256 + 1024 : 0;
        tooLarge_ = static_cast<std::uint64_t>(size) > KEL::kMaxFileSize || size > reachable;
        if (!lzoReady) {
            if (lzo_init() != LZO_E_OK) {
                Close();
                return false;
            }
            lzoReady = true;
        }
        if (!workMemory_) workMemory_ = std::make_unique<unsigned char[]>(kWorkMemorySize);
        return true;
    }
    long length = FileLength();
    // The probe for the magic moved the position, and FileLength puts it back there; without this
    // rewind Read would miss the first bytes.
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    tooLarge_ = static_cast<std::uint64_t>(length) > KEL::kMaxFileSize;
    size = tooLarge_ ? 0 : static_cast<std::uint32_t>(length);
    return true;
}

bool KCPackedFile::Read(void* dst) {
    if (file == nullptr || dst == nullptr || tooLarge_) return false;
    if (packed) return ReadPacked(static_cast<unsigned char*>(dst));
    return std::fread(dst, 1, size, file) == size;
}

bool KCPackedFile::ReadPacked(unsigned char* dst) {
    long length = FileLength();
    if (length < kHeaderSize || std::fseek(file, kHeaderSize, SEEK_SET) != 0) return false;
    size_t streamSize = static_cast<size_t>(length - kHeaderSize);
    if (streamSize > KEL::kMaxFileSize) return false;
    std::vector<unsigned char> stream;
    try {
        stream.resize(streamSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (std::fread(stream.data(), 1, streamSize, file) != streamSize) return false;
    // In and out: the room in dst on entry, the bytes written on return. A stream that unpacks to
    // more fails in the call, one that unpacks to less fails the comparison below.
    lzo_uint produced = size;
    int rc = lzo1x_decompress_safe(stream.data(), static_cast<lzo_uint>(streamSize), dst, &produced, nullptr);
    return rc == LZO_E_OK && produced == size;
}

bool KCPackedFile::Close() {
    workMemory_.reset();
    if (file == nullptr) return false;
    int rc = std::fclose(file);
    file = nullptr;
    return rc == 0;
}

long KCPackedFile::FileLength() {
    if (file == nullptr) return -1;
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return length;
}
