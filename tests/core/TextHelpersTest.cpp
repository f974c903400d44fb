// Text and number helpers, the wide formatter and the time text.
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelFormat.h"
#include "engine/core/KelText.h"

namespace {

using Tokens = std::deque<std::string>;

// Pins down the results of the text, number, colour, formatting, time and geometry helpers, edge
// cases included. Most tests run a table of inputs and expected results. Single-value parsers go
// through ExpectParses, which starts from a marker value to show that a failed read leaves the
// target alone; list readers are checked the same way with preset targets. The wide formatter is
// driven both with a ready array of typed arguments and through its template form. Each test works
// on local data, so their order does not matter.
TEST(TextHelpers, SplitKeepsInnerEmptyTokens) {
    struct Case {
        const char* text;
        char delimiter;
        // True removes the delimiter; false leaves it at the end of the token it closes, so "a,b,"
        // becomes "a," and "b,".
        bool drop;
        Tokens expected;
    };
    // A delimiter at the start or next to another yields an empty token, but one at the end adds
    // none: "a b " has two tokens.
    const Case cases[] = {
        {"a  b", ' ', true, {"a", "", "b"}},
        {"a b ", ' ', true, {"a", "b"}},
        {" a", ' ', true, {"", "a"}},
        {"", ' ', true, {}},
        {"a,b,", ',', false, {"a,", "b,"}},
        {",a", ',', false, {",", "a"}},
        {"abc", ',', true, {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KEL::Split(c.text, c.delimiter, c.drop), c.expected) << "'" << c.text << "'";
    }
    // SplitInto adds behind what the container already holds, so "x" must stay in front.
    Tokens appended{"x"};
    KEL::SplitInto(appended, "1|2", '|', true);
    EXPECT_EQ(appended, (Tokens{"x", "1", "2"}));

    EXPECT_EQ(KEL::SplitByString("gameplay::buy::hint", "::", true), (Tokens{"gameplay", "buy", "hint"}));
    EXPECT_EQ(KEL::SplitByString("a::::b::", "::", true), (Tokens{"a", "", "b"}));
    // Of the two-character delimiter, just the first character stays on the token.
    EXPECT_EQ(KEL::SplitByString("a::b", "::", false), (Tokens{"a:", "b"}));

    std::string path = "data\\share\\main";
    KEL::ToForwardSlashes(path);
    EXPECT_EQ(path, "data/share/main");
}

// One parser case: the text, whether a number is read, and the value after
// the call when the target started as `untouched`.
template <typename T>
struct ParseCase {
    const char* text;
    bool ok;
    T value;
};

// The array reference lets the compiler find the row count. T is deduced from the parser, the
// marker and the table alike, so all three must have the same type, hence 99u and 9.0f in the
// calls.
template <typename T, std::size_t N>
void ExpectParses(bool (*parse)(T*, const std::string&), T untouched, const ParseCase<T> (&cases)[N]) {
    for (const auto& c : cases) {
        // Reset for each row, so a value left by the row before cannot pass for an untouched one.
        T v = untouched;
        EXPECT_EQ(parse(&v, c.text), c.ok) << c.text;
        // Comparing integers as floats would hide small errors, since 2147483647 and 2147483646
        // round to the same float.
        if constexpr (std::is_floating_point_v<T>) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(TextHelpers, ParsersLeaveTheValueOnFailure) {
    // Reading skips leading spaces and stops at the first character that does not fit, so "0x10"
    // succeeds with 0. Overflow is a failure, not a clamp: 2147483647 is read, while 2147483648
    // leaves -99.
    const ParseCase<int> ints[] = {
        {"42", true, 42},         {"  -7 apples", true, -7}, {"+3", true, 3},
        {"2147483647", true, 2147483647}, {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, -99}, {"-2147483649", false, -99}, {"99999999999999999999", false, -99},
        {"x1", false, -99},       {"", false, -99},          {"-", false, -99},
        {"0x10", true, 0},        {"007", true, 7},
    };
    ExpectParses(&KEL::ParseInt, -99, ints);

    // A minus sign wraps the value modulo 2^32, so "-1" gives 4294967295, but the digits
    // themselves must fit 32 bits, which 4294967296 does not.
    const ParseCase<unsigned> unsigneds[] = {
        {"4294967295", true, 4294967295u}, {"4294967296", false, 99u}, {"-1", true, 4294967295u},
        {"-4294967296", false, 99u},       {"abc", false, 99u},
    };
    ExpectParses(&KEL::ParseUnsigned, 99u, unsigneds);

    // Too large fails, too small succeeds: "1e39" is beyond the float range and keeps 9, while
    // "1e-60" reads as 0. An exponent without digits is ignored, so "2e" is 2. Unlike strtof, the
    // parser takes neither nan, inf nor hexadecimal.
    const ParseCase<float> floats[] = {
        {"2.5", true, 2.5f}, {" -1.5e2x", true, -150.0f}, {".5", true, 0.5f}, {"3.", true, 3.0f},
        {"2e", true, 2.0f},  {"1e39", false, 9.0f},       {"nan", false, 9.0f}, {"inf", false, 9.0f},
        {"0x1p3", true, 0.0f}, {".", false, 9.0f},        {"1e-60", true, 0.0f},
    };
    ExpectParses(&KEL::ParseFloat, 9.0f, floats);

    EXPECT_TRUE(KEL::StringToBool("true"));
    EXPECT_FALSE(KEL::StringToBool("false"));
    // The word is matched with its case; other text counts as true when it reads as a non-zero
    // number, as "2" does.
    EXPECT_FALSE(KEL::StringToBool("True"));
    EXPECT_TRUE(KEL::StringToBool("2"));
    EXPECT_FALSE(KEL::StringToBool("0"));

    EXPECT_EQ(KEL::ParseHex("ff8000 rest"), 0xFF8000u);
    EXPECT_EQ(KEL::ParseHex("0x1A"), 0x1Au);
    EXPECT_EQ(KEL::ParseHex("zz"), 0u);
    EXPECT_EQ(KEL::ParseHex("123456789"), 0u);  // does not fit 32 bits
    EXPECT_EQ(KEL::ParseColorHex("FF00FF00"), 0xFF00FF00u);
    EXPECT_EQ(KEL::ParseColorHex("0x80ff0000"), 0x80FF0000u);
    EXPECT_EQ(KEL::ParseColorHex("white"), 0u);
    EXPECT_EQ(KEL::ParseColorHex(nullptr), 0u);
    // Overflow saturates here but gives 0 in ParseHex, so the two are not interchangeable.
    EXPECT_EQ(KEL::ParseColorHex("1FFFFFFFFF"), 0xFFFFFFFFu);
}

TEST(TextHelpers, NumberTexts) {
    EXPECT_EQ(KEL::FloatToString(1.5f), "1.5");
    EXPECT_EQ(KEL::FloatToString(0.1f), "0.1");
    // Six significant digits are kept, so large floats do not survive being written and read back.
    EXPECT_EQ(KEL::FloatToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(KEL::IntToString(-12), "-12");
    EXPECT_EQ(KEL::UnsignedToString(4294967295u), "4294967295");
    EXPECT_EQ(KEL::BoolToString(true), "1");
    EXPECT_EQ(KEL::IntToWString(-3), L"-3");
    EXPECT_EQ(KEL::UnsignedToWString(7u), L"7");
}

TEST(TextHelpers, NumberListsNeedEnoughTokens) {
    // Recognisable start values show whether a call wrote anything.
    KS_VECTOR2 v{7.0f, 8.0f};
    KEL::ParseVector2(&v, "5");
    EXPECT_FLOAT_EQ(v.x, 7.0f);
    KEL::ParseVector2(&v, nullptr);
    EXPECT_FLOAT_EQ(v.y, 8.0f);
    // Surplus tokens are ignored.
    KEL::ParseVector2(&v, "1 2 3");
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    KEL::ParseVector2(&v, "4  6");  // the empty middle token reads 0
    EXPECT_FLOAT_EQ(v.x, 4.0f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);

    KS_VECTOR3 v3{1.0f, 1.0f, 1.0f};
    KEL::ParseVector3(&v3, "1 2");
    EXPECT_FLOAT_EQ(v3.z, 1.0f);
    KEL::ParseVector3(&v3, "0.5 -2 3e1");
    EXPECT_FLOAT_EQ(v3.x, 0.5f);
    EXPECT_FLOAT_EQ(v3.y, -2.0f);
    EXPECT_FLOAT_EQ(v3.z, 30.0f);

    int pair[2] = {5, 5};
    // With one token missing nothing is written: the first number stays 5 and does not become 9.
    KEL::ParseIntPair(pair, "9");
    EXPECT_EQ(pair[0], 5);
    KEL::ParseIntPair(pair, "9 99999999999");  // a token that does not fit reads 0
    EXPECT_EQ(pair[0], 9);
    EXPECT_EQ(pair[1], 0);

    float four[4] = {1, 1, 1, 1};
    // The count is checked before writing, so the three numbers that could be read do not reach
    // the array.
    EXPECT_FALSE(KEL::ParseFloats(four, 4, "2 3 4"));
    EXPECT_EQ(four[0], 1.0f);
    EXPECT_TRUE(KEL::ParseFloats(four, 4, "2 -3.5 4 5 6"));
    EXPECT_EQ(four[1], -3.5f);
    EXPECT_EQ(four[3], 5.0f);

    KS_COLOR color = 1;
    KEL::ParseColorARGB(&color, "128 255 0");
    EXPECT_EQ(color, 1u);
    KEL::ParseColorARGB(&color, "128 255 0 0");
    // Alpha comes first and fills the top byte: 128 is 0x80, then red 255 is 0xFF.
    EXPECT_EQ(color, 0x80FF0000u);
    KEL::ParseColorARGB(&color, "255 256 -1 511");  // low bytes
    // Components are masked, not clamped: 256 becomes 0x00, while -1 and 511 both become 0xFF.
    EXPECT_EQ(color, 0xFF00FFFFu);

    using Points = std::vector<std::array<int, 2>>;
    EXPECT_EQ(KEL::ParsePointList("1 2||3 4"), (Points{{1, 2}, {0, 0}, {3, 4}}));
    EXPECT_EQ(KEL::ParsePointList("1 2|"), (Points{{1, 2}}));
    // A point lacking its second number becomes {0, 0}, not {7, 0}, and still takes its place in
    // the list.
    EXPECT_EQ(KEL::ParsePointList("7|5 6"), (Points{{0, 0}, {5, 6}}));
    EXPECT_TRUE(KEL::ParsePointList("").empty());
}

TEST(TextHelpers, ColoursAndNameTables) {
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5, which becomes 128 or 0x80. The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((KS_COLORf{1.0f, 0.5f, 0.0f, 1.0f}.ToARGB()), 0xFFFF8000u);
    // Values are clamped to 0..1 before scaling and NaN counts as 0. Alpha 0.25 gives 63.75,
    // rounded to 0x40.
    EXPECT_EQ((KS_COLORf{2.0f, -1.0f, std::nanf(""), 0.25f}.ToARGB()), 0x40FF0000u);

    // The position in this list is the expected code. HS_MID is 4, which is also the answer for
    // unknown names, so a misspelt name silently means the middle.
    const char* const names[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID", "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(KEL::StringToHotSpot(names[i]), i) << names[i];
    EXPECT_EQ(KEL::StringToHotSpot("hs_ul"), 4);
    EXPECT_EQ(KEL::StringToHotSpot(""), 4);
    EXPECT_EQ(KEL::StringToHotSpot("HS_DR "), 4);

    struct PlatformCase {
        const char* name;
        int code;
    };
    // Unlike hot spots, platform names match in either case here, and an unknown name falls back
    // to 0, the code of "pc".
    const PlatformCase platforms[] = {{"pc", 0}, {"", 0}, {"osx", 1}, {"OSX", 1}, {"ios", 2},
                                      {"Iphone", 2}, {"android", 3}, {"Amazon", 3}, {"linux", 0}};
    for (const auto& c : platforms) EXPECT_EQ(KEL::StringToPlatform(c.name), c.code) << c.name;
}

struct FormatCase {
    const wchar_t* format;
    std::wstring expected;
    // Characters written without the terminator. The row with a null text expects 0 although "x"
    // is in the buffer, so the result is not always the length of the text.
    int result;
    std::vector<KEL::KS_FORMAT_ARG> args;
};

TEST(FormatWide, Conversions) {
    const std::wstring name = L"Anna";
    // Five bytes of UTF-8 become three wide characters, and the returned count is in wide
    // characters.
    const std::string utf8 = "\xC3\xA9t\xC3\xA9";  // "été"
    // Arguments carry their own type, so a mismatch is converted or shows nothing instead of being
    // misread as in printf. Width counts the sign: -5 with "%05d" is "-0005". Oversized widths and
    // precisions are cut to the limits, so "%.99999f" of 1.0 gives "1", the point and
    // kFormatMaxPrecision zeros, hence the + 2.
    const FormatCase cases[] = {
        {L"%03d", L"007", 3, {7}},
        {L"%4d", L" -12", 4, {-12}},
        {L"%05d", L"-0005", 5, {-5}},
        {L"%-5d|", L"-5   |", 6, {-5}},
        {L"%+d % d", L"+3  3", 5, {3, 3}},
        {L"%i of %d", L"2 of 10", 7, {2, 10}},
        {L"%d", L"-2147483648", 11, {std::numeric_limits<int>::min()}},
        {L"%d", L"4294967295", 10, {4294967295u}},  // an unsigned shows its value
        {L"%u", L"4294967295", 10, {-1}},           // the bits of an int
        {L"%x", L"ff", 2, {255}},
        {L"%08x", L"0000abcd", 8, {0xABCD}},
        {L"%ld", L"12", 2, {12L}},
        {L"%.3d", L"5", 1, {5}},  // the precision is ignored by integers
        {L"%5.2f", L" 3.14", 5, {3.14159}},
        {L"%f", L"2.500000", 8, {2.5f}},
        {L"%.0f", L"3", 1, {2.6}},
        {L"%07.2f", L"-003.50", 7, {-3.5}},
        {L"%f", L"7.000000", 8, {7}},
        {L"%s!", L"Anna!", 5, {name}},
        {L"[%6s]", L"[  Anna]", 8, {name}},
        {L"[%-6s]", L"[Anna  ]", 8, {name}},
        {L"%06s", L"  Anna", 6, {name}},  // zero padding is for numbers
        {L"%.1s", L"Anna", 4, {name}},    // text is never cut to the precision
        {L"%ls", L"Anna", 4, {L"Anna"}},
        {L"%s", L"\u00e9t\u00e9", 3, {utf8}},
        {L"%c%c", L"ok", 2, {L'o', 'k'}},
        {L"100%%", L"100%", 4, {}},
        {L"%d and %d", L"1 and ", 6, {1}},  // no argument left: dropped
        {L"%s", L"", 0, {}},
        {L"%d", L"", 0, {L"text"}},        // a type the conversion cannot show
        {L"%s|%d", L"|4", 2, {5, 4}},      // ... still uses its argument up
        {L"%c", L"", 0, {0}},              // a NUL is never written
        {L"%q%d", L"q1", 2, {1}},          // unknown letters are text
        {L"%-5z", L"z", 1, {}},
        {L"abc%", L"abc", 3, {}},          // the format ends inside a conversion
        {L"abc%05", L"abc", 3, {}},
        {L"%999999999999d", std::wstring(KEL::kFormatMaxWidth - 1, L' ') + L"1", KEL::kFormatMaxWidth, {1}},
        {L"%.99999f", L"1." + std::wstring(KEL::kFormatMaxPrecision, L'0'), KEL::kFormatMaxPrecision + 2, {1.0}},
        {L"x%sy", L"x", 0, {static_cast<const wchar_t*>(nullptr)}},  // a null text ends the formatting
    };
    for (const auto& c : cases) {
        // Must hold the widest row, kFormatMaxWidth characters plus the terminator, or that row
        // would report -1.
        wchar_t buffer[1024];
        // With no zero in the buffer beforehand, the terminator that ends the text must come from
        // the formatter.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        // For rows without arguments data() may be null, which goes with a count of 0.
        const int result = KEL::FormatWideArgs(buffer, 1024, c.format, c.args.data(), c.args.size());
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.format;
        EXPECT_EQ(result, c.result) << c.format;
    }
}

TEST(FormatWide, CapacityAndNullFormat) {
    wchar_t buffer[8];
    // The capacity includes the terminator, so 4 leaves room for three characters. Text that is
    // cut returns -1 but is still terminated.
    EXPECT_EQ(KEL::FormatWide(buffer, 4, L"abcd"), -1);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(KEL::FormatWide(buffer, 4, L"abc"), 3);
    // A number is cut like text, leaving the leading digits "12" of 12345.
    EXPECT_EQ(KEL::FormatWide(buffer, 3, L"%d", 12345), -1);
    EXPECT_EQ(std::wstring(buffer), L"12");
    EXPECT_EQ(KEL::FormatWide(buffer, 1, L"abc"), -1);
    EXPECT_EQ(buffer[0], L'\0');
    buffer[0] = L'z';
    // Capacity 0 returns 0, not -1, so this result does not tell the caller that text was lost.
    EXPECT_EQ(KEL::FormatWide(buffer, 0, L"abc"), 0);
    EXPECT_EQ(buffer[0], L'z');  // nothing written at all
    EXPECT_EQ(KEL::FormatWide(buffer, 8, nullptr), 0);
    EXPECT_EQ(buffer[0], L'\0');
    // The template form takes the arguments with their types.
    EXPECT_EQ(KEL::FormatWide(buffer, 8, L"%s %d", std::wstring(L"a"), 3u), 3);
    EXPECT_EQ(std::wstring(buffer), L"a 3");
}

TEST(FormatTime, MinutesAndHours) {
    struct Case {
        float seconds;
        const wchar_t* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions are dropped, not rounded, so 59.99 stays at 59 seconds. Hours appear from 3600
    // seconds on and may grow past two digits. The clamp gives 2147483647 seconds: 596523 hours
    // take 2147482800, and the remaining 847 are 14 minutes 7 seconds.
    const Case cases[] = {
        {0.0f, L"00:00"},       {75.9f, L"01:15"},        {59.99f, L"00:59"},
        {3599.0f, L"59:59"},    {3600.0f, L"01:00:00"},   {3725.0f, L"01:02:05"},
        {36000.0f, L"10:00:00"}, {360000.0f, L"100:00:00"}, {nan, L"00:00"},
        {1e12f, L"596523:14:07"},  // clamped to the int range
    };
    for (const auto& c : cases) EXPECT_EQ(KEL::FormatTime(c.seconds), c.expected) << c.seconds;
}

TEST(GeometryHelpers, AngleBetweenTurnsCounterClockwiseAndNeverGivesNaN) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        KS_VECTOR2 a, b;
        float angle;
    };
    // The angle runs from a to b, so swapping them turns a quarter turn into three quarters. Equal
    // directions give a full turn rather than 0, and so does a zero vector; callers that expect 0
    // there must handle 2 pi.
    const Case cases[] = {
        {{1, 0}, {0, 1}, kPi / 2},
        {{0, 1}, {1, 0}, 3 * kPi / 2},
        {{1, 0}, {-1, 0}, kPi},
        {{0, 0}, {1, 0}, 2 * kPi},
        // Same direction: the rounded cosine may pass 1; it is clamped.
        {{0.4f, 0.7f}, {1.2f, 2.1f}, 2 * kPi},
        {{1e-3f, 3e-3f}, {-2e-3f, -6e-3f}, kPi},
    };
    for (const Case& c : cases) {
        const float angle = KEL::AngleBetween(&c.a, &c.b);
        EXPECT_FALSE(std::isnan(angle));
        // Near a cosine of 1 the arc cosine magnifies rounding: an error of 6e-8 already moves the
        // angle by about 3.5e-4, so a tighter tolerance could fail.
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

TEST(GeometryHelpers, CubicBezierIsExactAtItsEnds) {
    // The end points use fractions that binary floats cannot hold exactly, so a formula that
    // rounds at its ends is likely to show.
    const KS_VECTOR3 p0{0.1f, 0.2f, 0.3f}, p1{5, 7, 1}, p2{-3, 2, 9}, p3{1.7f, -2.9f, 0.7f};
    KS_VECTOR3 out;
    KEL::CubicBezier(&out, p0, p1, p2, p3, 0.0f);
    // Compared without tolerance: curves that share an end point then meet without a gap.
    EXPECT_EQ((std::array{out.x, out.y, out.z}), (std::array{p0.x, p0.y, p0.z}));
    KEL::CubicBezier(&out, p0, p1, p2, p3, 1.0f);
    EXPECT_EQ((std::array{out.x, out.y, out.z}), (std::array{p3.x, p3.y, p3.z}));
    // t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8
    KEL::CubicBezier(&out, p0, p1, p2, p3, 0.5f);
    // The weights at 0.5 are 1/8, 3/8, 3/8 and 1/8, so x is 7.8 / 8 = 0.975 and z is 31 / 8 =
    // 3.875.
    EXPECT_FLOAT_EQ(out.x, (0.1f + 15 - 9 + 1.7f) / 8);
    EXPECT_FLOAT_EQ(out.z, (0.3f + 3 + 27 + 0.7f) / 8);
}

}  // namespace

