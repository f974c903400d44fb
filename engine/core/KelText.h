#pragma once
// Text and number conversions, splitting, the space-separated number lists of
// the engine's XML formats, the hot-spot and platform name tables, a cubic
// Bezier point and a vector angle.
// Numbers are read and written in the C locale, always in decimal.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/KelTypes.h"

namespace KEL {

// Decimal text of a number.
std::string IntToString(int value);
std::string UnsignedToString(unsigned value);
// "1" or "0".
std::string BoolToString(bool value);
// Six significant digits, shortest form (1.5, 0.1, 1.23457e+06).
std::string FloatToString(float value);
std::wstring IntToWString(int value);
std::wstring UnsignedToWString(unsigned value);

// Read one number from the start of the text: leading white space is skipped,
// reading stops at the first character that cannot continue the number and
// the rest is ignored. Integers are always decimal ("010" is 10, "0x10" is 0).
// True when a number was read; on failure or overflow *out is not touched.
// An unsigned read accepts a leading '-' and wraps ("-1" is 4294967295).
bool ParseInt(int* out, const std::string& text);
bool ParseUnsigned(unsigned* out, const std::string& text);
bool ParseFloat(float* out, const std::string& text);

// ParseInt starting from 0.
int StringToInt(const std::string& text);
// Exactly "true" or "false" (case-sensitive), else StringToInt(text) != 0.
bool StringToBool(const std::string& text);
// The flags of widget, window, animation, particle and profile XML: true when
// the first character is '1', 'T', 't', 'Y' or 'y'; false for null or empty.
bool ParseFlag(const char* text);
// The hexadecimal number at the start of the text ("0x" prefix allowed);
// 0 when there is none or it does not fit 32 bits.
unsigned ParseHex(const std::string& text);
// The whole text as a hexadecimal 0xAARRGGBB colour ("0x" prefix allowed);
// 0 for null or text without hexadecimal digits; too many digits saturate to
// 0xFFFFFFFF.
KS_COLOR ParseColorHex(const char* text);

// Cuts the text at every delimiter, from the front. Without dropDelimiter
// every token but the last keeps its delimiter. Empty tokens between two
// delimiters or before a leading one stay; none follows a final delimiter.
std::deque<std::string> Split(std::string text, char delimiter, bool dropDelimiter);
void SplitInto(std::deque<std::string>& out, std::string text, char delimiter, bool dropDelimiter);
// The same with a delimiter string; a kept delimiter is shortened to its first
// character.
std::deque<std::string> SplitByString(std::string text, const std::string& delimiter, bool dropDelimiter);
// Every backslash becomes a slash.
void ToForwardSlashes(std::string& path);

// Number lists split on single spaces (an empty token between two spaces
// reads 0). With too few tokens the target is left unchanged; extra tokens
// are ignored. Null text counts as empty.
void ParseVector2(KS_VECTOR2* out, const char* text);
void ParseVector3(KS_VECTOR3* out, const std::string& text);
void ParseIntPair(int pair[2], const char* text);
// The first count numbers of the list into out; false (out unchanged) when
// it holds fewer.
bool ParseFloats(float* out, int count, const char* text);
// Alpha, red, green, blue; each stored as its low byte.
void ParseColorARGB(KS_COLOR* out, const char* text);
// Integer pairs joined by '|': "1 2|3 4". An empty piece gives (0, 0).
std::vector<std::array<int, 2>> ParsePointList(const std::string& text);

// Hot-spot codes 0 to 8 from "HS_UL" ... "HS_DR"; anything else 4.
int StringToHotSpot(const std::string& name);
// Platform code by the first character: O 1, I 2, A 3 (either case), else 0.
int StringToPlatform(const std::string& name);

// The cubic Bezier point of p0..p3 at t: exactly p0 at t = 0 and exactly p3
// at t = 1; other values of t (also outside 0..1) follow the polynomial.
void CubicBezier(KS_VECTOR3* out, const KS_VECTOR3& p0, const KS_VECTOR3& p1, const KS_VECTOR3& p2,
                 const KS_VECTOR3& p3, float t);
// The angle from a to b in (0, 2 pi]: acos of the normalised dot product
// (clamped to -1..1, so rounding never yields NaN) when the cross product is
// positive, else 2 pi minus it. Vectors pointing the same way give 2 pi,
// opposite ones pi; a zero vector gives 2 pi.
float AngleBetween(const KS_VECTOR2* a, const KS_VECTOR2* b);

}  // namespace KEL
