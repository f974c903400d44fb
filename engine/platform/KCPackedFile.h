#pragma once
// Reads a file whole, unpacking the engine's packed form on the way:
//   offset 0: the six bytes "kellzo"
//   offset 6: the unpacked size, unsigned 32-bit little-endian
//   offset 10: one LZO1X stream that unpacks to exactly that size
// Any other file is plain and read as it is.
#include <cstdint>
#include <cstdio>
#include <memory>

class KCPackedFile {
public:
    static constexpr char kMagic[6] = {'k', 'e', 'l', 'l', 'z', 'o'};
    static constexpr long kHeaderSize = 10;

    std::FILE* file = nullptr;
    std::uint32_t size = 0;  // the unpacked size (a plain file: its length)
    bool packed = false;
    bool lzoReady = false;

    KCPackedFile() = default;
    ~KCPackedFile();
    KCPackedFile(const KCPackedFile&) = delete;
    KCPackedFile& operator=(const KCPackedFile&) = delete;

    // False when a file is already open, it cannot be opened, or it has the
    // packed header but its size field is cut short.
    bool Open(const char* path);
    // Reads the whole file into dst, which holds at least `size` bytes. False
    // without an open file or destination, when the data is shorter than
    // `size`, when it is larger than the engine accepts, or when the packed
    // stream is corrupt or does not unpack to exactly `size` bytes.
    bool Read(void* dst);
    // False when no file is open or closing fails.
    bool Close();
    // The length of the open file in bytes (-1 without one).
    long FileLength();
    // True when the file declares (or has) more bytes than the engine accepts,
    // or than its packed stream could unpack to; callers check this before
    // allocating `size` bytes.
    bool TooLarge() const { return tooLarge_; }

private:
    bool ReadPacked(unsigned char* dst);

    std::unique_ptr<unsigned char[]> workMemory_;
    bool tooLarge_ = false;
};
