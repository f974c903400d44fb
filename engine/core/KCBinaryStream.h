#pragma once
// Byte streams for binary records: raw little-endian numbers and
// length-prefixed byte strings. Each stream carries an open flag; a reader
// clears it at the first read that asks for more bytes than are left, and
// every later read then does nothing, so a truncated or lying record stops
// cleanly instead of reading past its end.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "binary records are stored little-endian");

class KCBinaryReader {
public:
    KCBinaryReader(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), left_(size) {}

    bool IsOpen() const { return open_; }
    std::size_t BytesLeft() const { return left_; }

    // Copies n bytes; false (and the stream closed) when fewer are left.
    bool ReadBytes(void* out, std::size_t n);

    template <typename T>
    bool Read(T& value) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>);
        return ReadBytes(&value, sizeof(T));
    }
    // One byte; any value but 0 is true.
    bool ReadBool(bool& value);
    // A 32-bit unsigned byte count, then that many bytes. The count is checked
    // against the bytes left before anything is allocated.
    bool ReadString(std::string& value);
    // A 32-bit unsigned element count, then `readOne()` for each element while
    // the stream stays open: a lying count ends at the first short read,
    // nothing is reserved for it up front. False when the stream closed.
    template <typename ReadOne>
    bool ReadCounted(ReadOne&& readOne) {
        std::uint32_t count = 0;
        Read(count);
        for (std::uint32_t i = 0; i < count && open_; ++i) readOne();
        return open_;
    }

private:
    const unsigned char* data_;
    std::size_t left_;
    bool open_ = true;
};

class KCBinaryWriter {
public:
    bool IsOpen() const { return open_; }
    // Closing stops every later write (the record then ends there).
    void Close() { open_ = false; }
    const std::string& Bytes() const { return bytes_; }

    void WriteBytes(const void* data, std::size_t n);

    template <typename T>
    void Write(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>);
        WriteBytes(&value, sizeof(T));
    }
    void WriteBool(bool value);
    // 32-bit unsigned byte count, then the bytes. Text longer than 4 GiB
    // cannot be stored: the stream is closed instead of writing a wrong count.
    void WriteString(std::string_view value);

private:
    std::string bytes_;
    bool open_ = true;
};
