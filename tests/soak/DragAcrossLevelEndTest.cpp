// The walk's drag over a level the game closes while the hand is still
// moving (the random-input soak found the walk reading the freed cells).
#include <gtest/gtest.h>

#include "game/app/gcGame.h"
#include "tests/support/GameWalk.h"

namespace {

class DragAcrossLevelEnd : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
};

TEST_F(DragAcrossLevelEnd, TheHandGoesOnWhenTheLevelClosesUnderIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    ASSERT_TRUE(StartLevel("pack01.level01"));
    ASSERT_TRUE(Run(1.0f));
    ASSERT_TRUE(Game()->gameplay.active);
    // The level closes on the second step of the drag (after the press).
    const int pressed = steps + 2;
    onStep = [&](int step) {
        if (step == pressed) Game()->SendCommand("gameplay::close");
    };
    EXPECT_TRUE(Drag(0, 1, 4, 1, 1));
    onStep = nullptr;
    EXPECT_FALSE(Game()->gameplay.active);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
