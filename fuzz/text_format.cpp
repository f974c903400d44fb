// Formats and number texts from data: the wide formatter with formats of any
// content and arguments of every kind, and the number and list parsers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/KelFormat.h"
#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The formatter: capacity taken from the first byte, format from the rest.
    const unsigned capacity = size > 0 ? data[0] : 0u;
    const std::wstring format = KEL::Utf8ToWide(size > 0 ? text.substr(1) : text);
    wchar_t buffer[300];
    const std::wstring name = L"Player";
    const int result = KEL::FormatWide(buffer, capacity, format.c_str(), -17, 4294967295u, 2.5, name,
                                       "utf8", L'x', 1e300, std::numeric_limits<long long>::min());
    if (capacity > 0) {
        const std::wstring written(buffer);  // must be terminated within the capacity
        if (written.size() >= capacity) std::abort();
        if (result > 0 && static_cast<std::size_t>(result) != written.size()) std::abort();
    }
    if (result < -1) std::abort();

    int i = 0;
    unsigned u = 0;
    float f = 0.0f;
    KEL::ParseInt(&i, text);
    KEL::ParseUnsigned(&u, text);
    KEL::ParseFloat(&f, text);
    KEL::ParseHex(text);
    KEL::ParseColorHex(text.c_str());
    KEL::StringToBool(text);
    KS_VECTOR2 v2;
    KEL::ParseVector2(&v2, text.c_str());
    KS_VECTOR3 v3;
    KEL::ParseVector3(&v3, text);
    KS_COLOR color = 0;
    KEL::ParseColorARGB(&color, text.c_str());
    KEL::ParsePointList(text);
    KEL::SplitByString(text, "::", false);
    KEL::FormatTime(f);
    return 0;
}
