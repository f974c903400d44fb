#pragma once
// The engine's wide-text formatter for formats that come from data (labels,
// confirmations), and the clock-style time text.
//
// FormatWide is type-safe: each argument carries its type, so a format can
// never read an argument as something it is not. Conversions: %d %i (signed
// decimal), %u (unsigned decimal), %x (lowercase hexadecimal), %f (fixed
// point, precision as printf), %s %ls (text), %c (one character), %% (a '%').
// Flags '-' (left-align), '0' (zero padding), '+' and ' ' (sign) and a width
// are accepted; 'l' and 'h' length letters are ignored. Widths and precisions
// are capped. A conversion without an argument, or whose argument has a type
// it cannot show, writes nothing (the argument is still used up). An unknown
// conversion letter drops what was read of the conversion and is copied as
// text (%q writes q).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace KEL {

// The widest field a conversion may fill and the largest %f precision.
constexpr int kFormatMaxWidth = 256;
constexpr int kFormatMaxPrecision = 32;

// One argument of FormatWide with its type.
struct KS_FORMAT_ARG {
    enum class Kind { Signed, Unsigned, Float, Wide, Narrow, NullText, Char };
    Kind kind = Kind::Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;  // the argument's bits, for %u and %x
    double f = 0.0;
    std::wstring_view wide;
    std::string_view narrow;  // UTF-8

    template <typename T>
        requires std::is_integral_v<T>
    KS_FORMAT_ARG(T value) {  // NOLINT: implicit by design
        if constexpr (std::is_same_v<T, wchar_t> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> ||
                      std::is_same_v<T, char>) {
            kind = Kind::Char;
            i = static_cast<std::int64_t>(static_cast<std::make_unsigned_t<T>>(value));
            u = static_cast<std::uint64_t>(i);
        } else if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            i = static_cast<std::int64_t>(value);
            u = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
        } else {
            kind = Kind::Unsigned;
            u = static_cast<std::uint64_t>(value);
        }
    }
    template <typename T>
        requires std::is_enum_v<T>
    KS_FORMAT_ARG(T value) : KS_FORMAT_ARG(static_cast<std::underlying_type_t<T>>(value)) {}
    KS_FORMAT_ARG(float value) : kind(Kind::Float), f(value) {}
    KS_FORMAT_ARG(double value) : kind(Kind::Float), f(value) {}
    KS_FORMAT_ARG(const wchar_t* value) : kind(value != nullptr ? Kind::Wide : Kind::NullText) {
        if (value != nullptr) wide = value;
    }
    KS_FORMAT_ARG(const std::wstring& value) : kind(Kind::Wide), wide(value) {}
    KS_FORMAT_ARG(std::wstring_view value) : kind(Kind::Wide), wide(value) {}
    KS_FORMAT_ARG(const char* value) : kind(value != nullptr ? Kind::Narrow : Kind::NullText) {
        if (value != nullptr) narrow = value;
    }
    KS_FORMAT_ARG(const std::string& value) : kind(Kind::Narrow), narrow(value) {}
    KS_FORMAT_ARG(std::string_view value) : kind(Kind::Narrow), narrow(value) {}
    KS_FORMAT_ARG(std::nullptr_t) : kind(Kind::NullText) {}
};

// Formats into dst, which holds `capacity` characters including the
// terminator; the output is always terminated. Returns the number of
// characters written, -1 when the output was cut at the capacity, and 0 with
// nothing written for a capacity of 0 or a null format. A null text argument
// ends the formatting where it stands (result 0).
int FormatWideArgs(wchar_t* dst, unsigned capacity, const wchar_t* format, const KS_FORMAT_ARG* args,
                   std::size_t count);

template <typename... Args>
int FormatWide(wchar_t* dst, unsigned capacity, const wchar_t* format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatWideArgs(dst, capacity, format, nullptr, 0);
    } else {
        const KS_FORMAT_ARG packed[] = {KS_FORMAT_ARG(args)...};
        return FormatWideArgs(dst, capacity, format, packed, sizeof...(Args));
    }
}

// "mm:ss", or "hh:mm:ss" from one hour on (75.9 gives 01:15, 3725 gives
// 01:02:05). Seconds are truncated; NaN reads as 0 and values beyond the int
// range are clamped to it.
std::wstring FormatTime(float seconds);

}  // namespace KEL
