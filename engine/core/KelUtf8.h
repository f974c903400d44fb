#pragma once
// UTF-8 <-> wide text. Wide text holds code points (UTF-32 on Linux).
#include <string>
#include <string_view>

namespace KEL {

// Decodes UTF-8; malformed sequences, surrogates and over-long forms become
// U+FFFD, never read past the end.
std::wstring Utf8ToWide(std::string_view utf8);
// Encodes code points; values that are not Unicode scalar values become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);

}  // namespace KEL
