#pragma once
// A fixture for tests that start the engine on the headless layer: a fake
// clock, empty callback slots before and after, and a shutdown at the end.
#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/headless/KCFakeClock.h"

namespace KELTest {

// Clears every callback slot (deleting the records).
void ClearCallbackSlots();

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    KEL::KCFakeClock clock{1000};
};

}  // namespace KELTest
