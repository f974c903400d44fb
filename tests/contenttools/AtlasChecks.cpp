/*
 * Compares each pair of rectangles with an area once, using non-fatal expectations so that one
 * call reports every offender.
 */
#include "tests/contenttools/AtlasChecks.h"

#include <gtest/gtest.h>

namespace KELTest {

void ExpectPaddedAndApart(const std::vector<KELTools::KSAtlasRect>& rects, int width, int height,
                          int padding) {
    const int p = padding;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const KELTools::KSAtlasRect& a = rects[i];
        // A rectangle without area may sit at 0, 0, which the border check would reject.
        if (a.width == 0 || a.height == 0) continue;
        EXPECT_TRUE(a.x >= p && a.y >= p && a.x + a.width + p <= width && a.y + a.height + p <= height)
            << "rectangle " << i << " leaves the atlas";
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const KELTools::KSAtlasRect& b = rects[j];
            if (b.width == 0 || b.height == 0) continue;
            // Both paddings count and one axis suffices: with padding 2, x 2 and width 12, b.x
            // must be at least 18.
            const bool apart = a.x + a.width + p <= b.x - p || b.x + b.width + p <= a.x - p ||
                               a.y + a.height + p <= b.y - p || b.y + b.height + p <= a.y - p;
            EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
        }
    }
}

}  // namespace KELTest
