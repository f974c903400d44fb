/*
 * Tries atlas widths in doubling steps from 16 up to the side limit, measures the shelf height
 * each width needs, rounds it up to a power of two and keeps the best pair. Every trial in Layout
 * overwrites the positions in the caller's rectangles, so Pack lays them out once more at the
 * winning width. The stored atlas size changes only when Pack succeeds.
 */
#include "tools/fontbaker/KCAtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace KELTools {

namespace {

constexpr int kMinSide = 16;

int NextPowerOfTwo(int v) {
    int p = kMinSide;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

KCAtlasPacker::KCAtlasPacker(int padding, int maxSide) : m_padding(padding), m_maxSide(maxSide) {}

int KCAtlasPacker::Layout(std::vector<KSAtlasRect>& rects, const std::vector<int>& order,
                          int width) const {
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (int i : order) {
        KSAtlasRect& r = rects[static_cast<std::size_t>(i)];
        if (r.width <= 0 || r.height <= 0) {
            r.x = r.y = 0;
            continue;
        }
        const int cw = r.width + 2 * m_padding;
        const int ch = r.height + 2 * m_padding;
        if (cw > width) return -1;
        // With padding 2 and width 64, a 20 by 10 rectangle takes a 24 by 14 cell: two fill 48
        // texels, the third would reach 72, so it starts a new shelf and lands at (2, 16).
        if (x + cw > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        r.x = x + m_padding;
        r.y = y + m_padding;
        x += cw;
        shelf = std::max(shelf, ch);
    }
    // The open shelf is not yet in y, so its height is added here. Without any rectangles this is
    // 0, which Pack rounds up to 16.
    return y + shelf;
}

bool KCAtlasPacker::Pack(std::vector<KSAtlasRect>& rects) {
    // Tallest first, then widest, then in the given order: the result only
    // depends on the input.
    std::vector<int> order(rects.size());
    // Indices are sorted instead of the rectangles, so callers can match results to their input by
    // position.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const KSAtlasRect& ra = rects[static_cast<std::size_t>(a)];
        const KSAtlasRect& rb = rects[static_cast<std::size_t>(b)];
        if (ra.height != rb.height) return ra.height > rb.height;
        return ra.width > rb.width;
    });

    int bestWidth = 0;
    int bestHeight = 0;
    for (int width = kMinSide; width <= m_maxSide; width *= 2) {
        const int used = Layout(rects, order, width);
        if (used < 0) continue;
        const int height = NextPowerOfTwo(used);
        if (height > m_maxSide) continue;
        const long area = static_cast<long>(width) * height;
        // For example, 64 by 64 replaces 32 by 128, but 64 by 32 does not replace 32 by 64: on a
        // full tie the narrower one, tried first, stays.
        const long bestArea = static_cast<long>(bestWidth) * bestHeight;
        // Smallest area; among equal areas the squarer atlas.
        if (bestWidth == 0 || area < bestArea ||
            (area == bestArea && std::max(width, height) < std::max(bestWidth, bestHeight))) {
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestWidth == 0) return false;
    Layout(rects, order, bestWidth);
    m_width = bestWidth;
    m_height = bestHeight;
    return true;
}

}  // namespace KELTools
