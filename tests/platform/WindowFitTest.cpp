// The windowed game's size on desktops of every size: the logical size where
// it fits, else the largest of the same shape that does.
#include <gtest/gtest.h>

#include "engine/platform/KelWindowFit.h"

namespace {

struct FitCase {
    int areaW, areaH;
    int w, h;
};

TEST(WindowFit, LogicalSizeWhereItFitsElseTheLargestOfTheSameShape) {
    const FitCase cases[] = {
        {1280, 1024, 1024, 768},  // room to spare
        {1024, 768, 1024, 768},   // exactly
        {1022, 743, 990, 743},    // a 1024 x 768 screen less a frame's sides and title
        {1364, 743, 990, 743},    // 1366 x 768 less the same frame: the height runs out
        {800, 575, 766, 575},     // 800 x 600 less the frame
        {1000, 2000, 1000, 750},  // the width runs out
        {1, 1, 1, 1},             // rounded down, but never to nothing
        {0, 0, 1024, 768},        // no area known
    };
    for (const FitCase& c : cases) {
        int w = 0, h = 0;
        KEL::FitWindowSize(1024, 768, c.areaW, c.areaH, &w, &h);
        EXPECT_EQ(w, c.w) << c.areaW << " x " << c.areaH;
        EXPECT_EQ(h, c.h) << c.areaW << " x " << c.areaH;
        if (c.areaW > 0) {
            EXPECT_LE(w, c.areaW);
            EXPECT_LE(h, c.areaH);
        }
    }
}

}  // namespace
