/*
 * Compresses a byte buffer into one header-plus-stream block, and wraps that for whole files. The
 * file path reads the input into memory, hands it to the buffer path, and writes the result under
 * a temporary name that becomes the output name only once complete. Failures come back as values:
 * false with an empty buffer, or a reason as text.
 */
#include "tools/packer/KCPacker.h"

#include <lzo/lzo1x.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/platform/KCPackedFile.h"
#include "engine/platform/KelFiles.h"

namespace KelPack {

bool PackBytes(const void* data, std::size_t size, std::vector<unsigned char>& out) {
    out.clear();
    if (size > KEL::kMaxFileSize || (data == nullptr && size != 0) || lzo_init() != LZO_E_OK) return false;
    const std::size_t header = KCPackedFile::kHeaderSize;
    // LZO1X's worst case expansion for incompressible input.
    out.resize(header + size + size / 16 + 64 + 3);
    std::memcpy(out.data(), KCPackedFile::kMagic, sizeof(KCPackedFile::kMagic));
    auto n = static_cast<std::uint32_t>(size);
    // Lowest byte first, right after the six letters, whatever the machine's byte order: a size of
    // 300 (0x12C) is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[6 + i] = static_cast<unsigned char>(n >> (8 * i));

    auto work = std::make_unique<unsigned char[]>(LZO1X_1_MEM_COMPRESS);
    static const unsigned char kEmpty = 0;
    lzo_uint packed = 0;
    // An empty input may come with a null pointer, so the compressor gets the address of a real
    // byte with length 0 instead.
    int rc = lzo1x_1_compress(size != 0 ? static_cast<const unsigned char*>(data) : &kEmpty,
                              static_cast<lzo_uint>(size), out.data() + header, &packed, work.get());
    if (rc != LZO_E_OK) {
        out.clear();
        return false;
    }
    // The buffer was sized for the worst case; cut it to the bytes really produced.
    out.resize(header + packed);
    return true;
}

std::string PackFile(const std::string& input, const std::string& output) {
    std::ifstream in(input, std::ios::binary);
    if (!in) return "cannot open " + input;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot read " + input;
    std::vector<unsigned char> packed;
    if (!PackBytes(bytes.data(), bytes.size(), packed)) return "cannot pack " + input + " (too large?)";
    std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + output;
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return "cannot write " + output;
        }
    }
    // The inner block has closed the stream by now. Renaming last means a failed write leaves an
    // earlier output as it was.
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "cannot write " + output;
    }
    return "";
}

}  // namespace KelPack
