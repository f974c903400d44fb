// Swipe paging: where a drag may start, the threshold lines, the release
// rules (quick and slow swipes, the 100 px turn distance, the 4 px click
// limit, a page that does not exist), the slide's speed and arrival, presses
// and releases during a slide, durations across the clock's wrap, a drag
// whose release went elsewhere, instant and vertical effects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/pages/KCSlideEffect.h"
#include "tests/pages/PagesDriver.h"

namespace {

using KEL::KCSlideEffect;
using KELTest::PagesDriver;
using KELTest::RecordingDelegate;

// Three pages of 1024 px with the default swipe rectangle, content at 0.
class SlideEffect : public ::testing::Test {
protected:
    void SetUp() override {
        effect.transform = &content;
        effect.delegate = &recorder;
        effect.pageCount = 3;
        effect.BuildPagePositions();
        driver.Target(&effect);
    }
    // Runs frames until the slide has arrived (at most 3 s).
    void Settle() { driver.Run(3.0f); }

    PagesDriver driver;
    KS_TRANSFORM3 content;
    RecordingDelegate recorder;
    KCSlideEffect effect;
};

TEST_F(SlideEffect, DragStartsOnlyStrictlyInsideTheRectangleOfADraggableEffect) {
    struct Case {
        int x, y;
        int type;
        bool enabled;
        bool drags;
    } cases[] = {
        {512, 384, KCSlideEffect::kHorizontal, true, true},   {413, 285, KCSlideEffect::kHorizontal, true, true},
        {412, 384, KCSlideEffect::kHorizontal, true, false},  {612, 384, KCSlideEffect::kHorizontal, true, false},
        {512, 284, KCSlideEffect::kHorizontal, true, false},  {512, 484, KCSlideEffect::kHorizontal, true, false},
        {512, 384, KCSlideEffect::kHorizontal, false, false}, {512, 384, KCSlideEffect::kInstant, true, false},
        {512, 384, KCSlideEffect::kVertical, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " type " << c.type);
        effect.turnType = c.type;
        effect.dragEnabled = c.enabled;
        recorder.drags = 0;
        driver.Press(c.x, c.y);
        EXPECT_EQ(effect.dragging, c.drags);
        EXPECT_EQ(recorder.drags, c.drags ? 1 : 0);
        driver.Release();
        EXPECT_FALSE(effect.dragging);
    }
}

TEST_F(SlideEffect, ThresholdsLieAQuarterInFromTheEndsOfThePagingAxis) {
    EXPECT_EQ(effect.leftThreshold, 462.0f);
    EXPECT_EQ(effect.rightThreshold, 562.0f);
    EXPECT_EQ(effect.topThreshold, 284.0f);
    EXPECT_EQ(effect.bottomThreshold, 484.0f);
    effect.turnType = KCSlideEffect::kVertical;
    effect.UpdateThresholds();
    EXPECT_EQ(effect.leftThreshold, 412.0f);
    EXPECT_EQ(effect.rightThreshold, 612.0f);
    EXPECT_EQ(effect.topThreshold, 334.0f);
    EXPECT_EQ(effect.bottomThreshold, 434.0f);
    EXPECT_EQ(KCSlideEffect::ParseType("SLIDE_HORIZONTAL"), 0);
    EXPECT_EQ(KCSlideEffect::ParseType("SLIDE_VERTICAL"), 1);
    EXPECT_EQ(KCSlideEffect::ParseType("MOMENTAL"), 2);
    EXPECT_EQ(KCSlideEffect::ParseType("slide_horizontal"), 2);
}

TEST_F(SlideEffect, ReleaseRulesTurnOrSpringBack) {
    struct Case {
        const char* name;
        int startPage;
        int x0, x1;
        std::uint32_t ms;
        int page;
        int answer;
    } cases[] = {
        {"quick 150 px to the left turns forward", 0, 512, 362, 300, 1, MSG_RESULT_HANDLED},
        {"quick 150 px to the right turns back", 1, 450, 600, 300, 0, MSG_RESULT_HANDLED},
        {"quick swipe to a page before the first springs back", 0, 450, 600, 300, 0, MSG_RESULT_HANDLED},
        {"quick swipe past the last page springs back", 2, 560, 420, 300, 2, MSG_RESULT_HANDLED},
        {"a swipe of exactly 0.5 s is quick", 0, 600, 500, 500, 1, MSG_RESULT_HANDLED},
        {"100 px is enough", 0, 560, 460, 200, 1, MSG_RESULT_HANDLED},
        {"90 px never turns", 0, 560, 470, 100, 0, MSG_RESULT_HANDLED},
        {"90 px slow never turns either", 0, 560, 470, 2000, 0, MSG_RESULT_HANDLED},
        {"slow, released left of the quarter line", 0, 600, 450, 1000, 1, MSG_RESULT_HANDLED},
        {"slow, released just left of the line", 0, 600, 461, 1000, 1, MSG_RESULT_HANDLED},
        {"slow, released just right of the line", 0, 600, 463, 1000, 0, MSG_RESULT_HANDLED},
        {"slow, 0.51 s, released between the lines", 0, 600, 480, 510, 0, MSG_RESULT_HANDLED},
        {"slow to the right past the right line", 1, 420, 570, 1000, 0, MSG_RESULT_HANDLED},
        {"slow to the right short of the right line", 1, 420, 560, 1000, 1, MSG_RESULT_HANDLED},
        {"a 3 px drag is still a click", 0, 512, 509, 100, 0, 0},
        {"a 4 px drag is no click", 0, 512, 508, 100, 0, MSG_RESULT_HANDLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effect.GoToPage(c.startPage);
        Settle();
        ASSERT_EQ(effect.currentPage, c.startPage);
        recorder.pages.clear();
        EXPECT_EQ(driver.Swipe(c.x0, c.x1, 384, c.ms), c.answer);
        Settle();
        EXPECT_EQ(effect.currentPage, c.page);
        EXPECT_EQ(recorder.pages, std::vector<int>{c.page}) << "the arrival is always reported";
        EXPECT_FLOAT_EQ(content.position.x, -1024.0f * static_cast<float>(c.page)) << "at rest on the page";
    }
}

TEST_F(SlideEffect, SlideMovesAtItsSpeedAndReportsArrivalOnce) {
    driver.Swipe(512, 362, 384, 300);  // 150 px left: 874 px to go at 1500 px/s, about 0.583 s
    EXPECT_EQ(effect.bots.objects.size(), 1u);
    driver.Run(0.55f);
    EXPECT_EQ(effect.currentPage, 0);
    EXPECT_TRUE(recorder.pages.empty());
    EXPECT_LT(content.position.x, -900.0f);
    EXPECT_GT(content.position.x, -1024.0f);
    driver.Run(0.05f);
    EXPECT_EQ(effect.currentPage, 1);
    EXPECT_EQ(recorder.pages, std::vector<int>{1});
    EXPECT_EQ(content.position.x, -1024.0f);
    EXPECT_TRUE(effect.bots.objects.empty());
    driver.Run(0.5f);
    EXPECT_EQ(recorder.pages.size(), 1u);

    // A new slide replaces a running one: only the last target arrives.
    effect.GoToPage(2);
    driver.Run(0.1f);
    effect.GoToPage(0);
    EXPECT_EQ(effect.bots.objects.size(), 1u);
    Settle();
    EXPECT_EQ(effect.currentPage, 0);
    EXPECT_EQ(recorder.pages, (std::vector<int>{1, 0}));

    EXPECT_FALSE(effect.GoToPage(3));
    EXPECT_FALSE(effect.GoToPage(-1));
    EXPECT_TRUE(effect.bots.objects.empty());
}

TEST_F(SlideEffect, PressDuringASlideStopsItWhereItIsAndReleaseDuringASlideDoesNothing) {
    effect.GoToPage(1);
    driver.Run(0.2f);
    const float stopped = content.position.x;
    ASSERT_LT(stopped, -250.0f);
    ASSERT_GT(stopped, -400.0f);

    // A release with no drag running changes nothing.
    EXPECT_EQ(driver.Release(), 0);
    EXPECT_EQ(effect.bots.objects.size(), 1u);
    driver.Run(0.05f);
    const float later = content.position.x;
    EXPECT_LT(later, stopped);

    // A press stops the slide where it is and starts a drag.
    driver.Press(512, 384);
    EXPECT_TRUE(effect.dragging);
    EXPECT_TRUE(effect.bots.objects.empty());
    EXPECT_EQ(recorder.drags, 1);
    driver.Run(0.3f);
    EXPECT_EQ(content.position.x, later);
    EXPECT_TRUE(recorder.pages.empty()) << "the stopped slide never arrives";

    // Released at once, more than 100 px left of page 0: a quick swipe on.
    EXPECT_EQ(driver.Release(), MSG_RESULT_HANDLED);
    Settle();
    EXPECT_EQ(recorder.pages, std::vector<int>{1});
}

TEST_F(SlideEffect, ReleaseWhileAStartedSlideRunsKeepsItAndIsAClick) {
    driver.Press(512, 384);
    driver.MoveTo(400, 384);
    effect.GoToPage(2);  // say, from a page-number button during the drag
    EXPECT_EQ(driver.Release(), 0);
    Settle();
    EXPECT_EQ(effect.currentPage, 2);
}

TEST_F(SlideEffect, DurationsAreMeasuredAcrossTheClocksWrap) {
    // The drag starts 100 ms before the millisecond counter wraps.
    driver.clock.Set(0xFFFFFFFFu - 99u);
    EXPECT_EQ(driver.Swipe(600, 480, 384, 300), MSG_RESULT_HANDLED);  // 120 px in 0.3 s: quick
    Settle();
    EXPECT_EQ(effect.currentPage, 1);

    // A 1 s drag across the wrap is slow: released between the lines, it
    // springs back.
    driver.clock.Set(0xFFFFFFFFu - 499u);
    EXPECT_EQ(driver.Swipe(600, 480, 384, 1000), MSG_RESULT_HANDLED);
    Settle();
    EXPECT_EQ(effect.currentPage, 1);
}

TEST_F(SlideEffect, DragWhoseReleaseWentElsewhereEndsAtTheNextMove) {
    driver.Press(600, 384);
    driver.MoveTo(440, 384);
    EXPECT_EQ(content.position.x, -160.0f);
    // The button comes up without the effect being told.
    driver.input.keys[1] = 0;
    driver.MoveTo(300, 384);
    EXPECT_FALSE(effect.dragging);
    EXPECT_EQ(content.position.x, -160.0f) << "the content no longer follows the pointer";
    Settle();
    EXPECT_EQ(effect.currentPage, 1);
    // The right button counts as held too.
    driver.Press(500, 384, 2);
    driver.MoveTo(490, 384);
    EXPECT_TRUE(effect.dragging);
    driver.Release(2);
}

TEST_F(SlideEffect, InstantEffectNeverDragsAndJumpsAtTheNextUpdate) {
    effect.turnType = KCSlideEffect::kInstant;
    driver.Swipe(600, 300, 384, 200);
    EXPECT_EQ(content.position.x, 0.0f);
    EXPECT_TRUE(effect.GoToPage(2));
    driver.Run(1.0f / 60.0f);
    EXPECT_EQ(effect.currentPage, 2);
    EXPECT_EQ(content.position.x, -2048.0f);
}

TEST_F(SlideEffect, VerticalEffectPagesAlongY) {
    effect.turnType = KCSlideEffect::kVertical;
    effect.UpdateThresholds();
    effect.BuildPagePositions();
    EXPECT_EQ(effect.pagePositions[2].position.y, -1536.0f);
    EXPECT_EQ(effect.pagePositions[2].position.x, 0.0f);

    EXPECT_EQ(driver.SwipeY(512, 470, 320, 300), MSG_RESULT_HANDLED);  // quick 150 px up
    EXPECT_EQ(content.position.x, 0.0f);
    Settle();
    EXPECT_EQ(effect.currentPage, 1);
    EXPECT_EQ(content.position.y, -768.0f);
    EXPECT_EQ(driver.SwipeY(512, 300, 400, 300), MSG_RESULT_HANDLED);  // 100 px down: back
    Settle();
    EXPECT_EQ(effect.currentPage, 0);
    EXPECT_EQ(content.position.y, 0.0f);
}

TEST_F(SlideEffect, ACopyHasNoDragNorSlideAndArrivesOnItsOwnRecord) {
    effect.GoToPage(1);
    driver.Press(512, 384);
    KS_TRANSFORM3 other;
    KCSlideEffect copy(effect);
    EXPECT_FALSE(copy.dragging);
    EXPECT_TRUE(copy.bots.objects.empty());
    EXPECT_EQ(copy.pagePositions.size(), 3u);
    copy.transform = &other;
    RecordingDelegate otherRecorder;
    copy.delegate = &otherRecorder;
    driver.Release();
    ASSERT_TRUE(copy.GoToPage(2));
    driver.Target(&copy);
    Settle();
    EXPECT_EQ(copy.currentPage, 2);
    EXPECT_EQ(otherRecorder.pages, std::vector<int>{2});
    EXPECT_EQ(other.position.x, -2048.0f);
}

}  // namespace
