// The walk itself over what long random runs reach: many thousand frames
// drawn on the recording device, and a game switched to full screen, where
// the window reports desktop pixels on a letterbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "tests/support/GameWalk.h"

namespace {

class WalkedGame : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
};

TEST_F(WalkedGame, TheRecordingKeepsOnlyTheLastStepsFrame) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    const KEL::KCRecordingDevice* device = KEL::KCRecordingDevice::Current();
    ASSERT_NE(device, nullptr);
    const int presentsBefore = device->presents;
    std::size_t mostDraws = 0;
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(Step());
        // One frame's calls at most, however long the walk.
        ASSERT_LE(std::count(device->log.begin(), device->log.end(), "present"), 1) << "step " << i;
        ASSERT_LE(std::count(device->log.begin(), device->log.end(), "begin"), 1) << "step " << i;
        mostDraws = std::max(mostDraws, device->draws.size());
    }
    EXPECT_GE(device->presents - presentsBefore, 600);  // every step drew
    EXPECT_GT(mostDraws, 0u);
    // The last step's frame is still there to look at.
    EXPECT_EQ(std::count(device->log.begin(), device->log.end(), "present"), 1);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(WalkedGame, ClicksLandOnTheirControlsFullScreen) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    ASSERT_TRUE(RunUntilOpen("Title"));
    KEL::SetDisplayMode(true);
    ASSERT_NE(KEL::g_SystemWindow, nullptr);
    // The headless desktop (1920 x 1080) letterboxes the logical screen.
    ASSERT_GT(KEL::g_SystemWindow->offsetX, 0.0f);
    ASSERT_TRUE(Run(0.5f));
    TakeEvents();
    ASSERT_TRUE(Click("Title", 2));
    ASSERT_TRUE(Run(0.2f));
    const std::vector<std::string> seen = TakeEvents();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "click.Title.2"), seen.end());
    KEL::SetDisplayMode(false);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
