#pragma once
// A rectangle of back-buffer pixels (GL's rows, bottom-up) and the two
// operations the damage and the present share: the union box and the
// overlap.
#include <algorithm>
#include <vector>

namespace KEL {

// Pixels x0 <= x < x1, y0 <= y < y1.
struct KS_GL_RECT {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const KS_GL_RECT&) const = default;
};

// The smallest rectangle holding both (an empty one holds nothing).
inline KS_GL_RECT Union(const KS_GL_RECT& a, const KS_GL_RECT& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The pixels both hold; empty when none.
inline KS_GL_RECT Intersection(const KS_GL_RECT& a, const KS_GL_RECT& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The smallest rectangle holding all of them; empty for none.
inline KS_GL_RECT Union(const std::vector<KS_GL_RECT>& rects) {
    KS_GL_RECT all;
    for (const KS_GL_RECT& r : rects) all = Union(all, r);
    return all;
}

}  // namespace KEL
