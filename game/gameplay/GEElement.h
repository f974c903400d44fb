#pragma once
// A cell's type, also the tool of an open: a cell opened with the tool equal
// to its type is opened right. Level files may hold other values; such a cell
// counts as not filled everywhere.
#include <cstdint>

namespace GEElement {

enum Type : std::int32_t {
    FILLED = 100,  // part of the picture; the fill tool
    EMPTY = 101,   // not part of the picture; the cross tool
};

}  // namespace GEElement
