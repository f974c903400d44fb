#pragma once
// Zip archives built byte by byte, in forms common tools write and minizip's
// writer cannot: zip64 headers on small entries, entries of other methods.
#include <cstdint>
#include <string>
#include <vector>

namespace KELTest {

struct ZipImageEntry {
    std::string name;
    std::string data;  // the file's bytes
    // 0 stored, 8 deflated; any other method id stores `data` as it is under
    // that id (as if it were that method's stream).
    int method = 8;
    // For broken archives: the CRC written is the true one xor this.
    std::uint32_t crcFlip = 0;
};

// The bytes of a zip archive holding the entries in order. With zip64 it has
// the form `zip -fz` writes: each local header marks both sizes and gives them
// in a zip64 field, each central header marks the uncompressed size and gives
// it in a zip64 field (behind another extra field), and a zip64 end record
// with its locator comes before the end record.
std::string ZipImage(const std::vector<ZipImageEntry>& entries, bool zip64);

}  // namespace KELTest
