/*
 * Turns a format and a list of typed arguments into wide text, and renders seconds as clock text
 * through the same route. FormatWideArgs walks the format once, parses each conversion into a
 * FieldFormat and takes the next argument; AppendNumber converts numbers and characters, while
 * text goes straight to AppendField, which does the padding. The result grows in a std::wstring
 * and is cut to the caller's buffer only at the end. No state survives a call.
 */
#include "engine/core/KelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/KelUtf8.h"

namespace KEL {

namespace {

// The parsed flags, width and precision of one conversion.
struct FieldFormat {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    // -1 means no '.' was written, so %f falls back to 6 decimals; "%.f" stores 0 instead.
    int precision = -1;
};

// Adds a digit to a width or precision, stopping at the cap.
void AddDigit(int& value, wchar_t digit, int cap) { value = std::min(cap, value * 10 + static_cast<int>(digit - L'0')); }

// Pads a converted field to the width. Zero padding goes after the sign.
void AppendField(std::wstring& out, const FieldFormat& field, std::wstring_view sign, std::wstring_view body, bool zeroAllowed) {
    const std::size_t length = sign.size() + body.size();
    // Compares before subtracting, since the unsigned difference would wrap for text longer than
    // the field. Width 5 with "-" and "42" pads 2, giving "-0042" with zeros or "  -42" with
    // spaces.
    const std::size_t pad = static_cast<std::size_t>(field.width) > length ? static_cast<std::size_t>(field.width) - length : 0;
    // '-' wins over '0', because zeros on the right would change the number.
    if (field.left) {
        out.append(sign).append(body).append(pad, L' ');
    } else if (field.zero && zeroAllowed) {
        out.append(sign).append(pad, L'0').append(body);
    } else {
        out.append(pad, L' ').append(sign).append(body);
    }
}

// Collects digits from the lowest up and reverses them. The do-while makes 0 give "0" rather than
// an empty string.
std::wstring Digits(std::uint64_t value, unsigned base) {
    std::wstring digits;
    do {
        digits.push_back(L"0123456789abcdef"[value % base]);
        value /= base;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// A minus beats '+', and '+' beats ' ' when both flags are set.
std::wstring_view SignOf(bool negative, const FieldFormat& field) {
    if (negative) return L"-";
    if (field.plus) return L"+";
    if (field.space) return L" ";
    return L"";
}

// Writes one numeric or character conversion; false when the argument's type
// cannot be shown by it.
bool AppendNumber(std::wstring& out, const FieldFormat& field, wchar_t conversion, const KS_FORMAT_ARG& arg) {
    using Kind = KS_FORMAT_ARG::Kind;
    const bool integral = arg.kind == Kind::Signed || arg.kind == Kind::Unsigned || arg.kind == Kind::Char;
    switch (conversion) {
        case L'd':
        case L'i': {
            if (!integral) return false;
            // Char arguments were widened through their unsigned type, so only Signed can be
            // negative.
            const bool negative = arg.kind == Kind::Signed && arg.i < 0;
            // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose positive
            // counterpart does not fit in a signed one.
            const std::uint64_t magnitude =
                arg.kind == Kind::Unsigned ? arg.u
                : negative                 ? 0u - static_cast<std::uint64_t>(arg.i)
                                           : static_cast<std::uint64_t>(arg.i);
            AppendField(out, field, SignOf(negative, field), Digits(magnitude, 10), true);
            return true;
        }
        case L'u':
        case L'x':
            if (!integral) return false;
            // arg.u holds the bits at the argument's own width, so an int of -1 prints as
            // ffffffff, not sixteen f's. The sign flags have no effect here.
            AppendField(out, field, L"", Digits(arg.u, conversion == L'u' ? 10 : 16), true);
            return true;
        case L'c': {
            if (!integral) return false;
            // A negative value must come from arg.i: it turns into a huge code and is rejected
            // below, whereas the bits of a signed char -1 would pass as 255.
            const std::uint64_t code = arg.kind == Kind::Signed ? static_cast<std::uint64_t>(arg.i) : arg.u;
            // A NUL or a value that is no Unicode scalar would end or corrupt the text.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
            const wchar_t c = static_cast<wchar_t>(code);
            AppendField(out, field, L"", std::wstring_view(&c, 1), false);
            return true;
        }
        case L'f': {
            double value = 0.0;
            if (arg.kind == Kind::Float) {
                value = arg.f;
            } else if (arg.kind == Kind::Signed || arg.kind == Kind::Char) {
                value = static_cast<double>(arg.i);
            } else if (arg.kind == Kind::Unsigned) {
                value = static_cast<double>(arg.u);
            } else {
                return false;
            }
            // The digits come from the C runtime (C locale); sign, width and
            // padding are ours.
            const int precision = field.precision < 0 ? 6 : field.precision;
            // signbit keeps the minus of -0.0, which a comparison with zero would miss; a NaN is
            // shown without a sign.
            const bool negative = std::signbit(value) && !std::isnan(value);
            // That is 309 digits, a point, 32 decimals and the terminator: 343 characters.
            char buffer[400];  // the largest double with the largest precision fits
            std::snprintf(buffer, sizeof buffer, "%.*f", precision, std::fabs(value));
            std::wstring body;
            for (const char* p = buffer; *p != '\0'; ++p) body.push_back(static_cast<wchar_t>(*p));
            // Infinity and NaN are padded with spaces even under '0', as zeros before a word make
            // no sense.
            AppendField(out, field, SignOf(negative, field), body, std::isfinite(value));
            return true;
        }
        default: return false;
    }
}

}  // namespace

int FormatWideArgs(wchar_t* dst, unsigned capacity, const wchar_t* format, const KS_FORMAT_ARG* args,
                   std::size_t count) {
    if (capacity == 0 || dst == nullptr) return 0;
    // Terminated first, so a null format still leaves an empty string behind.
    dst[0] = L'\0';
    if (format == nullptr) return 0;

    std::wstring out;
    std::size_t next = 0;
    bool stopped = false;
    const wchar_t* p = format;
    while (*p != L'\0' && !stopped) {
        if (*p != L'%') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        if (*p == L'%') {
            out.push_back(L'%');
            ++p;
            continue;
        }
        FieldFormat field;
        // Flags may repeat and come in any order. A '0' counts as a flag only before the width:
        // "%05d" sets zero and width 5, while "%10d" leaves this loop at the '1'.
        for (;; ++p) {
            if (*p == L'-') {
                field.left = true;
            } else if (*p == L'0') {
                field.zero = true;
            } else if (*p == L'+') {
                field.plus = true;
            } else if (*p == L' ') {
                field.space = true;
            } else {
                break;
            }
        }
        // The cap applies after each digit, so a long run cannot overflow the int: 999 goes 9, 99,
        // 256.
        for (; *p >= L'0' && *p <= L'9'; ++p) AddDigit(field.width, *p, kFormatMaxWidth);
        if (*p == L'.') {
            field.precision = 0;
            for (++p; *p >= L'0' && *p <= L'9'; ++p) AddDigit(field.precision, *p, kFormatMaxPrecision);
        }
        while (*p == L'l' || *p == L'h') ++p;
        const wchar_t conversion = *p;
        if (conversion == L'\0') break;  // the format ends inside a conversion
        const bool known = conversion == L'd' || conversion == L'i' || conversion == L'u' || conversion == L'x' ||
                           conversion == L'f' || conversion == L's' || conversion == L'c';
        // p still points at the unknown character, so "%5q" writes "q"; if that character is '%',
        // it opens a new conversion.
        if (!known) continue;  // copied as ordinary text from here
        ++p;
        // With the single argument 7, "%d %d" writes "7 ".
        if (next >= count) continue;  // no argument left: the conversion is dropped
        // The argument is taken before its type is checked, so a mismatch does not shift the later
        // ones.
        const KS_FORMAT_ARG& arg = args[next++];
        // Text ignores the precision: "%.3s" writes the whole string. A numeric argument writes
        // nothing.
        if (conversion == L's') {
            if (arg.kind == KS_FORMAT_ARG::Kind::NullText) {
                stopped = true;
            } else if (arg.kind == KS_FORMAT_ARG::Kind::Wide) {
                AppendField(out, field, L"", arg.wide, false);
            } else if (arg.kind == KS_FORMAT_ARG::Kind::Narrow) {
                AppendField(out, field, L"", Utf8ToWide(arg.narrow), false);
            }
            continue;
        }
        AppendNumber(out, field, conversion, arg);
    }

    // Leaves space for the terminator; capacity 0 has already returned, so this cannot wrap. With
    // capacity 4, "hello" is stored as "hel" and the result is -1.
    const std::size_t room = capacity - 1;
    const bool cut = out.size() > room;
    const std::size_t written = cut ? room : out.size();
    std::copy_n(out.data(), written, dst);
    dst[written] = L'\0';
    // The text before the null argument stays in dst although the result is 0.
    if (stopped) return 0;
    return cut ? -1 : static_cast<int>(written);
}

std::wstring FormatTime(float seconds) {
    // Clamped as a double, which holds both int limits exactly; converting an out-of-range value
    // to int would be undefined.
    double s = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), -2147483648.0, 2147483647.0);
    const int total = static_cast<int>(s);
    // 7384 seconds give 2 hours, 184 / 60 = 3 minutes and 4 seconds: "02:03:04". For negative
    // times each part carries its own sign, so -75 gives "-1:-15".
    const int hours = static_cast<int>(s / 3600.0);
    const int minutes = (total % 3600) / 60;
    const int secs = total % 60;
    wchar_t buffer[48];
    if (hours != 0) {
        FormatWide(buffer, 48, L"%02i:%02i:%02i", hours, minutes, secs);
    } else {
        FormatWide(buffer, 48, L"%02i:%02i", minutes, secs);
    }
    return buffer;
}

}  // namespace KEL
