/*
 * Builds a zip archive in a string. For an entry it makes the payload and the CRC, appends the
 * local header, name, extra fields and payload to the archive, and gathers the matching central
 * header in a second string. After the loop the central directory is appended, then with zip64 the
 * 64-bit end record and its locator, and last the ordinary end record. Offsets are read from the
 * archive's length just before a part is appended, so the order of these steps matters.
 */
#include "tests/support/ZipImage.h"

#include <zlib.h>

#include <stdexcept>

namespace KELTest {
namespace {

// In a 32-bit size field this value tells the reader to take the real size from the zip64 extra
// field.
constexpr std::uint32_t kMarker32 = 0xFFFFFFFFu;

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
// Lowest byte first, as zip stores its numbers: 0x04034b50 comes out as 50 4B 03 04, which starts
// with "PK".
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string RawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
    // what a zip entry holds.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound gives the largest possible output, so a single deflate call with Z_FINISH can
    // complete the stream.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Checked only after deflateEnd, so that the stream's memory is released before the throw.
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

// A unix-times extra field, as `zip` writes ahead of the zip64 one.
std::string TimesField() {
    std::string f;
    Put16(f, 0x5455);
    // The length counts what follows: one flag byte and a four-byte time.
    Put16(f, 5);
    f += '\x03';
    Put32(f, 0x6B1D91A6u);
    return f;
}

}  // namespace

std::string ZipImage(const std::vector<ZipImageEntry>& entries, bool zip64) {
    std::string archive;
    std::string central;
    const unsigned version = zip64 ? 45 : 20;
    for (const ZipImageEntry& e : entries) {
        std::string payload = e.method == 8 ? RawDeflate(e.data) : e.data;
        // The CRC covers the uncompressed bytes, whatever the method. A nonzero crcFlip then makes
        // it wrong in both headers alike.
        std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        crc ^= e.crcFlip;
        const std::uint64_t offset = archive.size();

        std::string localExtra = TimesField();
        std::string centralExtra = TimesField();
        if (zip64) {
            Put16(localExtra, 0x0001);
            // Two 8-byte sizes, uncompressed before compressed.
            Put16(localExtra, 16);
            Put64(localExtra, e.data.size());
            Put64(localExtra, payload.size());
            Put16(centralExtra, 0x0001);
            // Only the uncompressed size is marked in the central header, so the field holds that
            // one value; the compressed size stands in the header itself.
            Put16(centralExtra, 8);
            Put64(centralExtra, e.data.size());
        }

        Put32(archive, 0x04034b50);
        Put16(archive, version);
        Put16(archive, 0);  // flags
        Put16(archive, static_cast<unsigned>(e.method));
        Put16(archive, 0);     // time
        Put16(archive, 0x21);  // 1 January 1980
        Put32(archive, crc);
        Put32(archive, zip64 ? kMarker32 : static_cast<std::uint32_t>(payload.size()));
        Put32(archive, zip64 ? kMarker32 : static_cast<std::uint32_t>(e.data.size()));
        Put16(archive, static_cast<unsigned>(e.name.size()));
        Put16(archive, static_cast<unsigned>(localExtra.size()));
        archive += e.name;
        archive += localExtra;
        archive += payload;

        Put32(central, 0x02014b50);
        Put16(central, 0x031E);  // made on unix by zip 3.0
        Put16(central, version);
        Put16(central, 0);
        Put16(central, static_cast<unsigned>(e.method));
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, static_cast<std::uint32_t>(payload.size()));
        Put32(central, zip64 ? kMarker32 : static_cast<std::uint32_t>(e.data.size()));
        Put16(central, static_cast<unsigned>(e.name.size()));
        Put16(central, static_cast<unsigned>(centralExtra.size()));
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        // The upper half holds the unix mode: a regular file, rw-r--r--.
        Put32(central, 0100644u << 16);
        Put32(central, static_cast<std::uint32_t>(offset));
        central += e.name;
        central += centralExtra;
    }
    const std::uint64_t centralOffset = archive.size();
    archive += central;
    if (zip64) {
        const std::uint64_t recordOffset = archive.size();
        Put32(archive, 0x06064b50);
        // 2 + 2 for the versions, 4 + 4 for the disk numbers and 4 * 8 for the two counts, the
        // size and the offset.
        Put64(archive, 44);  // the record's size after this field
        Put16(archive, 0x031E);
        Put16(archive, 45);
        Put32(archive, 0);
        Put32(archive, 0);
        Put64(archive, entries.size());
        Put64(archive, entries.size());
        Put64(archive, central.size());
        Put64(archive, centralOffset);
        Put32(archive, 0x07064b50);
        Put32(archive, 0);
        // The locator leads a reader back from the archive's end to the zip64 record.
        Put64(archive, recordOffset);
        Put32(archive, 1);
    }
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    // The end record carries the real counts, size and offset with zip64 too, not markers. Put16
    // keeps the low 16 bits, so the count is right up to 65535 entries.
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put32(archive, static_cast<std::uint32_t>(central.size()));
    Put32(archive, static_cast<std::uint32_t>(centralOffset));
    Put16(archive, 0);
    return archive;
}

}  // namespace KELTest
