// Shelf packing: padded rectangles apart, inside a power-of-two atlas, and the
// smallest such atlas when the rectangles tile it exactly.
#include <gtest/gtest.h>

#include <vector>

#include "tests/contenttools/AtlasChecks.h"
#include "tools/fontbaker/KCAtlasPacker.h"

namespace {

using KELTools::KCAtlasPacker;
using KELTools::KSAtlasRect;
using KELTest::ExpectPaddedAndApart;

constexpr int kPad = 2;

TEST(AtlasPackerTest, MixedSizesArePaddedApartInAPowerOfTwoAtlas) {
    std::vector<KSAtlasRect> rects;
    for (int i = 0; i < 60; ++i) rects.push_back({3 + (i * 7) % 23, 2 + (i * 5) % 19});
    rects.push_back({0, 0});    // no ink
    rects.push_back({300, 4});  // wider than any smaller atlas
    KCAtlasPacker packer(kPad);
    ASSERT_TRUE(packer.Pack(rects));
    EXPECT_TRUE(KELTest::IsPowerOfTwo(packer.Width()));
    EXPECT_TRUE(KELTest::IsPowerOfTwo(packer.Height()));
    EXPECT_GE(packer.Width(), 300 + 2 * kPad);
    ExpectPaddedAndApart(rects, packer.Width(), packer.Height(), kPad);
    EXPECT_EQ(rects[60].x, 0);
    EXPECT_EQ(rects[60].y, 0);
}

TEST(AtlasPackerTest, RectanglesThatTileTheAtlasGetTheSmallestOne) {
    // 64 cells of 16 x 16 with their padding fill 128 x 128 exactly.
    std::vector<KSAtlasRect> rects(64, KSAtlasRect{16 - 2 * kPad, 16 - 2 * kPad});
    KCAtlasPacker packer(kPad);
    ASSERT_TRUE(packer.Pack(rects));
    EXPECT_EQ(packer.Width(), 128);
    EXPECT_EQ(packer.Height(), 128);
    ExpectPaddedAndApart(rects, 128, 128, kPad);
}

TEST(AtlasPackerTest, RectanglesBeyondTheLargestAtlasDoNotFit) {
    for (KSAtlasRect big : {KSAtlasRect{253, 10}, KSAtlasRect{10, 253}}) {
        std::vector<KSAtlasRect> rects{big};
        EXPECT_FALSE(KCAtlasPacker(kPad, 256).Pack(rects));
    }
    std::vector<KSAtlasRect> exact{KSAtlasRect{252, 252}};
    EXPECT_TRUE(KCAtlasPacker(kPad, 256).Pack(exact));
}

}  // namespace
