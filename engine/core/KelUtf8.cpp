/*
 * Converts between UTF-8 bytes and wide text one code point at a time, keeping no state between
 * calls. Both directions substitute U+FFFD for what they cannot represent and carry on, so a
 * conversion has no failure result.
 */
#include "engine/core/KelUtf8.h"

#include <cstdint>

namespace KEL {

std::wstring Utf8ToWide(std::string_view s) {
    std::wstring out;
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(static_cast<wchar_t>(b0));
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        // The lead byte gives the length and the first payload bits; min is the smallest value
        // that needs that length, which exposes over-long forms such as C0 80 (0 is below 0x80).
        if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
        else { out.push_back(L'\xFFFD'); ++i; continue; }
        int got = 1;
        while (got < len && i + got < n) {
            auto b = static_cast<unsigned char>(s[i + got]);
            if ((b & 0xC0) != 0x80) break;
            cp = (cp << 6) | (b & 0x3F);
            ++got;
        }
        // got counts the bytes accepted so far, so the byte that broke a sequence is decoded
        // afresh: E2 82 41 gives one U+FFFD and then 'A'.
        if (got < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(L'\xFFFD');
            i += static_cast<std::size_t>(got);
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string WideToUtf8(std::wstring_view w) {
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        auto cp = static_cast<std::uint32_t>(wc);
        // The replacement happens before the length is chosen, so a bad value comes out as the
        // three bytes EF BF BD; 0x20AC becomes E2 82 AC.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace KEL
