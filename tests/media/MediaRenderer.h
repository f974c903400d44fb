#pragma once
// A renderer on the recording device with a frame begun and the log cleared,
// for tests of what the media objects hand to the renderer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"

namespace KELTest {

class MediaRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(renderer.Init(nullptr, 0.1f, 0.0f), 1);
        device = static_cast<KEL::KCRecordingDevice*>(renderer.Device());
        ASSERT_EQ(renderer.BeginFrame(), 1);
        device->draws.clear();
    }

    // The draws recorded since the last call (the batch flushed first).
    std::vector<KEL::KS_RECORDED_DRAW> TakeDraws() {
        renderer.Flush();
        std::vector<KEL::KS_RECORDED_DRAW> out;
        out.swap(device->draws);
        return out;
    }

    KCRenderer renderer;
    KEL::KCRecordingDevice* device = nullptr;
};

}  // namespace KELTest
