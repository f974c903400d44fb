#pragma once
// Writes the engine's packed file form: "kellzo", the unpacked size as
// unsigned 32-bit little-endian, then one LZO1X-1 stream.
#include <cstddef>
#include <string>
#include <vector>

namespace KelPack {

// Packs `size` bytes into `out` (replacing its contents). False when the
// data is larger than the engine reads or compression fails.
bool PackBytes(const void* data, std::size_t size, std::vector<unsigned char>& out);
// Packs the file at `input` into `output`. Empty on success, else the reason.
std::string PackFile(const std::string& input, const std::string& output);

}  // namespace KelPack
