#pragma once
// The media fixture with a frame begun and the draw log cleared, for tests
// of what the media objects hand to the renderer.
#include <vector>

#include "tests/media/MediaFixture.h"

namespace KELTest {

class MediaRenderer : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        ASSERT_EQ(renderer.BeginFrame(), 1);
        dev->draws.clear();
    }

    // The draws recorded since the last call (the batch flushed first).
    std::vector<KEL::KS_RECORDED_DRAW> TakeDraws() {
        renderer.Flush();
        std::vector<KEL::KS_RECORDED_DRAW> out;
        out.swap(dev->draws);
        return out;
    }
};

}  // namespace KELTest
