/*
 * Reads and writes raw bytes, bools as one byte, and strings as a 32-bit length followed by their
 * bytes. A read that asks for too much closes the reader, so later ReadBytes calls fail even if
 * they would fit.
 */
#include "engine/core/KCBinaryStream.h"

#include <limits>

bool KCBinaryReader::ReadBytes(void* out, std::size_t n) {
    if (!open_ || n > left_) {
        open_ = false;
        return false;
    }
    if (n > 0) std::memcpy(out, data_, n);
    data_ += n;
    left_ -= n;
    return true;
}

bool KCBinaryReader::ReadBool(bool& value) {
    std::uint8_t byte = 0;
    if (!Read(byte)) return false;
    value = byte != 0;
    return true;
}

bool KCBinaryReader::ReadString(std::string& value) {
    std::uint32_t length = 0;
    if (!Read(length)) return false;
    // Checked before the copy, so a length of 10 with 4 bytes left never reads past the data.
    if (length > left_) {
        open_ = false;
        return false;
    }
    value.assign(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    left_ -= length;
    return true;
}

void KCBinaryWriter::WriteBytes(const void* data, std::size_t n) {
    if (!open_) return;
    bytes_.append(static_cast<const char*>(data), n);
}

void KCBinaryWriter::WriteBool(bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    Write(byte);
}

void KCBinaryWriter::WriteString(std::string_view value) {
    // Refused before anything is written, as the length prefix could not hold the size.
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) {
        open_ = false;
        return;
    }
    Write(static_cast<std::uint32_t>(value.size()));
    WriteBytes(value.data(), value.size());
}
