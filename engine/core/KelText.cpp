/*
 * Converts between text and numbers, splits lists at delimiters, reads vectors, colors and points
 * from text, and computes curve points and angles. The number parsers skip leading white space,
 * read the longest valid prefix and ignore what follows. Those that write through a pointer leave
 * the target untouched on failure, so a caller's default survives. The list readers split at
 * single spaces, check the token count first and then convert token by token, with an unreadable
 * token counting as 0. No state is shared between calls.
 */
#include "engine/core/KelText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>

namespace KEL {

namespace {

// Plain comparisons do not depend on the locale and accept negative char values, which the
// standard isspace does not.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for the terminating NUL as well, which is what stops ScanHex at the end of its text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an optionally signed run of decimal digits after leading white space.
// The magnitude saturates just above 2^32 so that overflow stays detectable.
bool ScanDecimal(const std::string& text, bool* negative, std::uint64_t* magnitude) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    *negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        *negative = text[i] == '-';
        ++i;
    }
    // The sign must touch the first digit: "-" and "- 5" both fail.
    if (i >= text.size() || !IsDigit(text[i])) return false;
    std::uint64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // The clamp lies above every 32-bit limit and leaves room for the next multiplication by
        // 10. Once reached it holds, so the callers' range checks still reject the number.
        if (value > 0x1FFFFFFFFull) value = 0x1FFFFFFFFull;
    }
    *magnitude = value;
    return true;
}

// Reads a hexadecimal run (optional "0x") after leading white space, starting
// at `i`. Returns the number of digits read; the value saturates above 32 bits.
std::size_t ScanHex(const char* text, std::size_t i, std::uint64_t* value) {
    // The prefix is skipped only when a hex digit follows, so "0xg" reads as the single digit 0.
    // Each look-ahead happens only after the character before it matched, so it never passes the
    // NUL.
    if (text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && HexDigit(text[i + 2]) >= 0) i += 2;
    std::size_t digits = 0;
    std::uint64_t v = 0;
    for (; HexDigit(text[i]) >= 0; ++i, ++digits) {
        v = v * 16 + static_cast<std::uint64_t>(HexDigit(text[i]));
        if (v > 0x1FFFFFFFFull) v = 0x1FFFFFFFFull;
    }
    *value = v;
    return digits;
}

template <typename T>
std::string ToText(T value) {
    // A new stream takes the global C++ locale and default formatting.
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T>
std::wstring ToWText(T value) {
    std::wostringstream out;
    out << value;
    return out.str();
}

// The number-list token conversions: a token that is not a number reads 0.
float TokenToFloat(const std::string& token) {
    // Stays 0 when ParseFloat fails, since that leaves its target alone.
    float v = 0.0f;
    ParseFloat(&v, token);
    return v;
}

int TokenToInt(const std::string& token) { return StringToInt(token); }

// Null text gives no tokens. Two spaces in a row give an empty token between them, so "1  2" has
// three tokens and the middle one reads 0.
std::deque<std::string> SpaceTokens(const char* text) {
    return Split(text != nullptr ? std::string(text) : std::string(), ' ', true);
}

}  // namespace

std::string IntToString(int value) { return ToText(value); }
std::string UnsignedToString(unsigned value) { return ToText(value); }
std::string BoolToString(bool value) { return value ? "1" : "0"; }
// The stream default is six significant digits: 1234567 becomes "1.23457e+06", so reading the text
// back may not restore the value.
std::string FloatToString(float value) { return ToText(value); }
std::wstring IntToWString(int value) { return ToWText(value); }
std::wstring UnsignedToWString(unsigned value) { return ToWText(value); }

bool ParseInt(int* out, const std::string& text) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (out == nullptr || !ScanDecimal(text, &negative, &magnitude)) return false;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (negative ? magnitude > 0x80000000ull : magnitude > 0x7FFFFFFFull) return false;
    // Negated in 64 bits, because a magnitude of 2^31 does not fit in an int.
    std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    *out = static_cast<int>(signedValue);
    return true;
}

bool ParseUnsigned(unsigned* out, const std::string& text) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (out == nullptr || !ScanDecimal(text, &negative, &magnitude)) return false;
    if (magnitude > 0xFFFFFFFFull) return false;
    // A minus sign wraps modulo 2^32 instead of failing: "-1" stores 4294967295.
    std::uint32_t value = static_cast<std::uint32_t>(magnitude);
    *out = negative ? 0u - value : value;
    return true;
}

bool ParseFloat(float* out, const std::string& text) {
    if (out == nullptr) return false;
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." is not.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    // An exponent counts only when it has digits ("2e" reads 2).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // A separate index looks ahead, so i moves past the 'e' only once an exponent digit is
        // found.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    // Only decimal characters reach strtof, so no hexadecimal, "inf" or "nan".
    const std::string number = text.substr(start, i - start);
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // mislead the check below.
    errno = 0;
    float value = std::strtof(number.c_str(), nullptr);
    // Only overflow fails: "1e50" is rejected, while "1e-50" is accepted as 0.
    if (errno == ERANGE && std::isinf(value)) return false;
    *out = value;
    return true;
}

// Unreadable and out-of-range text both give 0; the value is not clamped to the int limits.
int StringToInt(const std::string& text) {
    int value = 0;
    ParseInt(&value, text);
    return value;
}

// Only the first character counts, without skipping spaces: "yes" and "10" are true, "on" and " 1"
// are false.
bool ParseFlag(const char* text) {
    if (text == nullptr) return false;
    switch (text[0]) {
    case '1': case 'T': case 't': case 'Y': case 'y': return true;
    default: return false;
    }
}

// The two words must match exactly in lower case; other text is true when its leading number is
// non-zero. "-1" is therefore true and "True" false.
bool StringToBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return StringToInt(text) != 0;
}

// A value beyond 32 bits gives 0 here, the same as no digits, whereas ParseColorHex saturates.
unsigned ParseHex(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::uint64_t value = 0;
    if (ScanHex(text.c_str(), i, &value) == 0 || value > 0xFFFFFFFFull) return 0;
    return static_cast<unsigned>(value);
}

KS_COLOR ParseColorHex(const char* text) {
    if (text == nullptr) return 0;
    std::size_t i = 0;
    while (IsSpace(text[i])) ++i;
    std::uint64_t value = 0;
    if (ScanHex(text, i, &value) == 0) return 0;
    // Digits are taken as they stand, with no alpha filled in: "FF8000" gives 0x00FF8000.
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<KS_COLOR>(value);
}

namespace {

// Cuts at every occurrence of the delimiter; a kept delimiter is its first
// character.
void SplitAt(std::deque<std::string>& out, const std::string& text, std::string_view delimiter, bool dropDelimiter) {
    // An empty delimiter would match without advancing and loop forever, so the text stays in one
    // piece.
    if (delimiter.empty()) {
        if (!text.empty()) out.push_back(text);
        return;
    }
    std::size_t from = 0;
    // A delimiter at the end adds no empty piece, but one at the start or a doubled one does:
    // "|a||b|" gives "", "a", "", "b".
    while (from < text.size()) {
        std::size_t at = text.find(delimiter, from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            break;
        }
        // With the delimiter kept, "a b" cut at the space gives "a " and "b".
        out.push_back(text.substr(from, at - from + (dropDelimiter ? 0 : 1)));
        from = at + delimiter.size();
    }
}

}  // namespace

// Appends to what `out` already holds; Split starts with an empty list.
void SplitInto(std::deque<std::string>& out, std::string text, char delimiter, bool dropDelimiter) {
    SplitAt(out, text, std::string_view(&delimiter, 1), dropDelimiter);
}

std::deque<std::string> Split(std::string text, char delimiter, bool dropDelimiter) {
    std::deque<std::string> out;
    SplitAt(out, text, std::string_view(&delimiter, 1), dropDelimiter);
    return out;
}

std::deque<std::string> SplitByString(std::string text, const std::string& delimiter, bool dropDelimiter) {
    std::deque<std::string> out;
    SplitAt(out, text, delimiter, dropDelimiter);
    return out;
}

void ToForwardSlashes(std::string& path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
}

void ParseVector2(KS_VECTOR2* out, const char* text) {
    const auto tokens = SpaceTokens(text);
    // Tokens beyond the needed ones are ignored here and in the readers below.
    if (out == nullptr || tokens.size() < 2) return;
    out->x = TokenToFloat(tokens[0]);
    out->y = TokenToFloat(tokens[1]);
}

void ParseVector3(KS_VECTOR3* out, const std::string& text) {
    const auto tokens = Split(text, ' ', true);
    if (out == nullptr || tokens.size() < 3) return;
    out->x = TokenToFloat(tokens[0]);
    out->y = TokenToFloat(tokens[1]);
    out->z = TokenToFloat(tokens[2]);
}

bool ParseFloats(float* out, int count, const char* text) {
    const auto tokens = SpaceTokens(text);
    // Checked before the first write, so too few tokens never leave a half-filled array.
    if (out == nullptr || count < 0 || tokens.size() < static_cast<std::size_t>(count)) return false;
    for (int i = 0; i < count; ++i) out[i] = TokenToFloat(tokens[static_cast<std::size_t>(i)]);
    return true;
}

void ParseIntPair(int pair[2], const char* text) {
    const auto tokens = SpaceTokens(text);
    if (pair == nullptr || tokens.size() < 2) return;
    pair[0] = TokenToInt(tokens[0]);
    pair[1] = TokenToInt(tokens[1]);
}

void ParseColorARGB(KS_COLOR* out, const char* text) {
    const auto tokens = SpaceTokens(text);
    if (out == nullptr || tokens.size() < 4) return;
    KS_COLOR packed = 0;
    for (int i = 0; i < 4; ++i) {
        // Each token enters at the low byte and pushes the earlier ones up, so the first ends on
        // top: "255 16 32 48" gives 0xFF102030. The mask keeps the low 8 bits, turning 256 into 0
        // and -1 into 255.
        packed = (packed << 8) | (static_cast<unsigned>(TokenToInt(tokens[static_cast<std::size_t>(i)])) & 0xFFu);
    }
    *out = packed;
}

std::vector<std::array<int, 2>> ParsePointList(const std::string& text) {
    std::vector<std::array<int, 2>> points;
    for (const std::string& piece : Split(text, '|', true)) {
        // Reset for each piece, so one with fewer than two tokens yields {0, 0} and later points
        // keep their index: "1 2||3 4" gives three points.
        std::array<int, 2> p{0, 0};
        ParseIntPair(p.data(), piece.c_str());
        points.push_back(p);
    }
    return points;
}

int StringToHotSpot(const std::string& name) {
    // The position in this table is the result, so reordering the names changes what callers
    // receive.
    static const char* const kNames[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID",
                                         "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    for (int i = 0; i < 9; ++i) {
        if (name == kNames[i]) return i;
    }
    // An unknown name falls back to the index of HS_MID.
    return 4;
}

int StringToPlatform(const std::string& name) {
    if (name.empty()) return 0;
    // Decided by the first letter alone, in either case; an unmatched letter gives 0, like an
    // empty name.
    switch (name[0]) {
        case 'O':
        case 'o': return 1;
        case 'I':
        case 'i': return 2;
        case 'A':
        case 'a': return 3;
        default: return 0;
    }
}

void CubicBezier(KS_VECTOR3* out, const KS_VECTOR3& p0, const KS_VECTOR3& p1, const KS_VECTOR3& p2,
                 const KS_VECTOR3& p3, float t) {
    // Both ends return the end point itself, whatever the other points hold; a weight of 0 times
    // an infinite coordinate would give NaN.
    if (t == 0.0f) {
        *out = p0;
        return;
    }
    if (t == 1.0f) {
        *out = p3;
        return;
    }
    const float u = 1.0f - t;
    // The weights sum to 1 apart from rounding; t = 0.5 gives 0.125, 0.375, 0.375, 0.125. t is not
    // clamped, so values outside 0 to 1 extend the curve.
    const float w0 = u * u * u, w1 = 3.0f * t * u * u, w2 = 3.0f * t * t * u, w3 = t * t * t;
    out->x = w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x;
    out->y = w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y;
    out->z = w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z;
}

// The turn from a to b in radians, above 0 and up to 2 pi, counter-clockwise when y points up.
// Both pointers must be valid. From (1,0) to (0,1) it is pi/2, and the other way round 3 pi/2.
float AngleBetween(const KS_VECTOR2* a, const KS_VECTOR2* b) {
    constexpr float kTwoPi = 6.28318530717958647692f;
    const float d = std::sqrt(a->x * a->x + a->y * a->y) * std::sqrt(b->x * b->x + b->y * b->y);
    // A vector of length zero has no direction, and dividing by d would give NaN.
    if (d == 0.0f) return kTwoPi;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float cosine = std::clamp((a->x * b->x + a->y * b->y) / d, -1.0f, 1.0f);
    const float f = std::acos(cosine);
    // acos alone cannot tell the two turning directions apart; the sign of the cross product does.
    // For equal directions it is 0, so the result is 2 pi rather than 0.
    return a->x * b->y - a->y * b->x > 0.0f ? f : kTwoPi - f;
}

}  // namespace KEL
