#pragma once
// Checks on packed atlas rectangles shared by the packer's and the baker's tests.
#include <vector>

#include "tools/fontbaker/KCAtlasPacker.h"

namespace KELTest {

inline bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Every rectangle with an area keeps `padding` empty texels on each side that
// lie inside the width x height atlas and belong to no other rectangle.
void ExpectPaddedAndApart(const std::vector<KELTools::KSAtlasRect>& rects, int width, int height,
                          int padding);

}  // namespace KELTest
