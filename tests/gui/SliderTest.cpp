// Sliders and the progress bar: the thirteen-frame slider's geometry, steps,
// drags and the cases without length, range or step; the simple slider's
// pixel-snapped value and its two-pass track; the progress bar's layout and
// fraction; restore, restore, release balance of the value widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/KS_CALLBACK.h"
#include "engine/gui/KC_GUI_PROGRESS_BAR.h"
#include "engine/gui/KC_GUI_SIMPLE_SLIDER.h"
#include "engine/gui/KC_GUI_SLIDER13.h"
#include "engine/render/KCQuad.h"
#include "tests/gui/WidgetInputFixture.h"

namespace {

using KEL::KC_GUI_PROGRESS_BAR;
using KEL::KC_GUI_SIMPLE_SLIDER;
using KEL::KC_GUI_SLIDER13;

// Drives a widget as a frame does: set the pointer and the button state, then run one walk. The
// button value is 1 for a press, 255 for a release and 0 for neither, and the walks act on
// whatever was set last, so each helper sets it first.
class Sliders : public KELTest::WidgetInput {
protected:
    // A built slider over the 260 x 20 strip (knob size 20).
    std::unique_ptr<KC_GUI_OBJECT> Slider(const std::string& attributes) {
        auto w = Create("<SLIDER13 ID='7' TEXTURE='strip.png' " + attributes + "/>");
        EXPECT_NE(w, nullptr);
        // The check above does not stop the function, since a fatal assertion cannot be used where
        // a value is returned. The guard keeps a failed load from being dereferenced, and the
        // caller receives null.
        if (w != nullptr) w->RestoreResources();
        return w;
    }
    // The knob's position is relative to the widget; add the widget's own x to get a screen
    // coordinate.
    static float KnobX(KC_GUI_SLIDER13* s) { return s->knobTransform->position.x; }
    static float KnobY(KC_GUI_SLIDER13* s) { return s->knobTransform->position.y; }
    // Moves the pointer, then the move walk; the answer code.
    int MoveTo(KC_GUI_OBJECT* w, float x, float y) {
        Pointer(x, y);
        // Clears a press or release left by an earlier helper, so that the move walk sees only
        // movement.
        Button(0);
        return Code(w->DispatchMove());
    }
    int Press(KC_GUI_OBJECT* w) {
        Button(1);
        return Code(w->DispatchPress());
    }
    int Release(KC_GUI_OBJECT* w) {
        Button(255);
        return Code(w->DispatchRelease());
    }
};

// Shared by the tests through a plain function callback, so a test must reset it before counting.
int g_changes = 0;
int CountChange(void*) {
    ++g_changes;
    return 1;
}

TEST_F(Sliders, GeometryFromTheEndPointsAndTheRealKnobSize) {
    // The widget sits midway between the end points and each button centre lies half a knob inside
    // its end: -100 + 10 = -90. The knob's travel starts 30 px further in, at -60, and runs 120
    // px. A value of 50 gives -60 + 50 * 1.2 = 0. With the end points swapped the signs flip, so
    // the maximum stands at -60.
    struct Case {
        const char* attributes;
        float x, y;                   // widget position
        float ax, ay, bx, by;         // button centres relative to it
        float knobX, knobY;           // knob relative to the widget
        float value;
    };
    const Case cases[] = {
        // 180 px between the centres, 30 px inset at each end, 1.2 px per unit.
        {"START='100 200' END='300 200'", 200, 200, -90, 0, 90, 0, -60, 0, 0},
        {"START='100 200' END='300 200' VALUE='50'", 200, 200, -90, 0, 90, 0, 0, 0, 50},
        {"START='100 200' END='300 200' VALUE='150'", 200, 200, -90, 0, 90, 0, 60, 0, 100},
        {"START='100 200' END='300 200' VALUE='-5'", 200, 200, -90, 0, 90, 0, -60, 0, 0},
        {"START='100 200' END='300 200' MIN='10' VALUE='10'", 200, 200, -90, 0, 90, 0, -60, 0, 10},
        {"START='50 0' END='50 400'", 50, 200, 0, -190, 0, 190, 0, -160, 0},
        {"START='300 200' END='100 200' VALUE='100'", 200, 200, 90, 0, -90, 0, -60, 0, 100},
        // Without length: no direction, knob on the buttons, the minimum.
        {"START='150 150' END='150 150' VALUE='50'", 150, 150, 0, 0, 0, 0, 0, 0, 0},
        // An empty range: no travel, the minimum, knob at the inset.
        {"START='100 200' END='300 200' MIN='40' MAX='40' VALUE='70'", 200, 200, -90, 0, 90, 0, -60, 0, 40},
        // A pair with one number leaves (0, 0).
        {"START='100' END='200 0'", 100, 0, -90, 0, 90, 0, -60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto w = Slider(c.attributes);
        auto* s = As<KC_GUI_SLIDER13>(w);
        ASSERT_NE(s, nullptr);
        // The size comes from the strip itself, 260 px divided by 13 frames.
        EXPECT_EQ(s->knobSize, 20.0f);
        EXPECT_FLOAT_EQ(s->transform->position.x, c.x);
        EXPECT_FLOAT_EQ(s->transform->position.y, c.y);
        EXPECT_FLOAT_EQ(s->x1, c.ax);
        EXPECT_FLOAT_EQ(s->y1, c.ay);
        EXPECT_FLOAT_EQ(s->x2, c.bx);
        EXPECT_FLOAT_EQ(s->y2, c.by);
        // The knob position passes through several float products, so it is compared with a
        // tolerance.
        EXPECT_NEAR(KnobX(s), c.knobX, 1e-3);
        EXPECT_NEAR(KnobY(s), c.knobY, 1e-3);
        EXPECT_FLOAT_EQ(s->value, c.value);
    }
}

TEST_F(Sliders, ButtonsStepTheValueAndShowTheirFrames) {
    // The plus button is centred at 200 + 90 = 290 and the minus button at 110. One default step
    // of 5 takes 95 to exactly the maximum.
    auto w = Slider("START='100 200' END='300 200' VALUE='95'");
    auto* s = As<KC_GUI_SLIDER13>(w);
    s->valueChanged = KS_CALLBACK::Create(&CountChange);
    g_changes = 0;

    EXPECT_EQ(MoveTo(s, 290, 200), KEL::GUI_EVENT_ENTER);
    EXPECT_EQ(s->plusState, 1);
    EXPECT_TRUE(s->captured);
    // The left edge of frame n lies at n / 13 of the strip, so the u of the first vertex tells
    // which frame is shown.
    EXPECT_FLOAT_EQ(s->plusQuad->vertexArray[0].u, 4.0f / 13.0f) << "plus, over: frame 4";
    EXPECT_EQ(Press(s), KEL::GUI_EVENT_PRESS);
    EXPECT_EQ(s->plusState, 2);
    EXPECT_FLOAT_EQ(s->plusQuad->vertexArray[0].u, 5.0f / 13.0f);
    // The step is taken on the release, not on the press, and the callback has run once by then.
    EXPECT_EQ(Release(s), KEL::GUI_EVENT_VALUE_CHANGED);
    EXPECT_EQ(s->value, 100.0f);
    EXPECT_EQ(g_changes, 1);
    EXPECT_FALSE(s->grabbed);
    // No new move is needed, because the pointer still rests on the button after the release.
    EXPECT_EQ(Press(s), KEL::GUI_EVENT_PRESS);
    // The change is answered even though the value already stands at its limit, so this code does
    // not prove that the value differs.
    EXPECT_EQ(Release(s), KEL::GUI_EVENT_VALUE_CHANGED);
    EXPECT_EQ(s->value, 100.0f) << "clamped at the maximum";

    // Leaving the plus button, entering the minus button.
    EXPECT_EQ(MoveTo(s, 200, 200), KEL::GUI_EVENT_LEAVE);
    // At 100 the knob stands at x 260, so the previous move to 200 met bare track and left the
    // plus button. This one reaches the minus button.
    EXPECT_EQ(MoveTo(s, 110, 200), KEL::GUI_EVENT_ENTER);
    EXPECT_EQ(Press(s), KEL::GUI_EVENT_PRESS);
    EXPECT_EQ(Release(s), KEL::GUI_EVENT_VALUE_CHANGED);
    EXPECT_EQ(s->value, 95.0f);
    // A release without a pressed part and a press off the slider answer null.
    EXPECT_EQ(Release(s), 0);
    // This move goes off the whole slider, not just off a part. It clears the capture but answers
    // no leave, and the press that follows finds nothing to act on.
    EXPECT_EQ(MoveTo(s, 110, 400), 0);
    EXPECT_FALSE(s->captured);
    EXPECT_EQ(Press(s), 0);
}

TEST_F(Sliders, NearnessFollowsTheWidgetWhereverItSitsInTheTree) {
    KC_GUI_OBJECT root(0);
    // The slider's own position is 200, 200, so under this root it is drawn around 600, 300 and
    // its plus button around 690, 300.
    root.transform->position = {400.0f, 100.0f, 0.0f};
    auto w = Slider("START='100 200' END='300 200'");
    // Ownership passes to the tree, which deletes its children; keeping it in the unique_ptr as
    // well would delete the widget twice.
    KC_GUI_OBJECT* s = w.release();
    root.Attach(s);
    EXPECT_EQ(MoveTo(&root, 690, 300), KEL::GUI_EVENT_ENTER) << "plus button at (290, 200) moved by (400, 100)";
    EXPECT_TRUE(s->captured);
    // This is where the plus button would be if the parent's offset were ignored, so the point
    // must miss.
    EXPECT_EQ(MoveTo(&root, 290, 200), 0) << "off the slider the parts keep their states";
    EXPECT_FALSE(s->captured);
}

TEST_F(Sliders, DraggingTheKnobSnapsDownToTheStep) {
    // The pointer is projected onto the line, turned into units, floored and then snapped down. At
    // 157 that is (157 - 140) / 1.2 = 14.2, then 14, then 10. The knob itself stays under the
    // pointer at 157 - 200 = -43 rather than jumping to the place of value 10; only at the two
    // ends does it move to the limit.
    struct Case {
        const char* attributes;
        float pointerX, pointerY;  // where the knob is dragged to
        float value;
        float knobX;               // relative to the widget; NAN: not checked
    };
    // Knob travel from x 140 to 260 on the screen, 1.2 px per unit; the
    // pointer is in whole pixels.
    const Case cases[] = {
        {"", 157, 200, 10, -43},     // 14.2: floor 14, minus 14 mod 5
        {"", 201, 203, 50, 1},        // off the line: projected onto it
        {"", 256, 200, 95, NAN},     // 96.7 snaps to 95, not above 95
        {"", 262, 200, 100, 60},     // above 95: the maximum at the end of the travel
        {"", 143, 200, 0, -60},      // below 5: the minimum at the start
        {"STEP='0'", 157, 200, 14, NAN},    // no snapping
        {"STEP='0.5'", 157, 200, 14, NAN},  // a step below 1 cannot snap
        {"MIN='20' STEP='5'", 191, 200, 50, NAN},  // 1.5 px per unit: 54, snapped from 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attributes << " x " << c.pointerX);
        auto w = Slider(std::string("START='100 200' END='300 200' ") + c.attributes);
        auto* s = As<KC_GUI_SLIDER13>(w);
        // The knob's start is read from the slider, so the press lands on its centre whatever the
        // attributes made of it.
        const float knobScreenX = 200 + KnobX(s);
        ASSERT_EQ(MoveTo(s, knobScreenX, 200), KEL::GUI_EVENT_ENTER);
        ASSERT_EQ(Press(s), KEL::GUI_EVENT_PRESS);
        // The first move inside the knob's circle keeps its hover; then drag.
        EXPECT_EQ(MoveTo(s, c.pointerX, c.pointerY), KEL::GUI_EVENT_VALUE_CHANGED);
        EXPECT_FLOAT_EQ(s->value, c.value);
        // NAN marks a position that is not checked. It has to be tested with isnan because it
        // compares unequal even to itself.
        if (!std::isnan(c.knobX)) EXPECT_NEAR(KnobX(s), c.knobX, 1e-3);
        // The fill is measured from the start of the travel at -60, so a knob at -43 needs 17 px
        // of it.
        EXPECT_NEAR(s->fillLength, std::fabs(KnobX(s) - (-60.0f)), 1e-3) << "the fill reaches the knob";
        EXPECT_EQ(Release(s), KEL::GUI_EVENT_VALUE_CHANGED);
        // The knob returns to the hover state 1 rather than to 0, as the pointer has not left it.
        EXPECT_EQ(s->knobState, 1);
    }
}

TEST_F(Sliders, LeavingWithThePressedKnobLetsItGo) {
    auto w = Slider("START='100 200' END='300 200' VALUE='50'");
    auto* s = As<KC_GUI_SLIDER13>(w);
    ASSERT_EQ(MoveTo(s, 200, 200), KEL::GUI_EVENT_ENTER);
    ASSERT_EQ(Press(s), KEL::GUI_EVENT_PRESS);
    // The point is 60 px below the line and off the slider, yet it still projects onto x 200. The
    // value therefore stays at 60 / 1.2 = 50 while the grab ends without a release.
    EXPECT_EQ(MoveTo(s, 200, 260), KEL::GUI_EVENT_VALUE_CHANGED);
    EXPECT_FALSE(s->grabbed);
    EXPECT_EQ(s->knobState, 1);
    EXPECT_FALSE(s->captured);
    EXPECT_EQ(s->value, 50.0f);
}

TEST_F(Sliders, SlidersWithoutTravelNeverDivideByZero) {
    // The first slider has no length and the second an empty range, the two quantities the drag
    // divides by.
    for (const char* attributes : {"START='150 150' END='150 150'", "START='100 200' END='300 200' MIN='40' MAX='40'"}) {
        SCOPED_TRACE(attributes);
        auto w = Slider(attributes);
        auto* s = As<KC_GUI_SLIDER13>(w);
        // The pressed state is set by hand and DragKnob is called directly, so the drag arithmetic
        // runs without depending on which part the pointer walk would pick.
        s->knobState = 2;
        s->grabbed = true;
        s->pointerX = 170;
        s->pointerY = 150;
        s->DragKnob();
        EXPECT_TRUE(std::isfinite(s->value));
        EXPECT_EQ(s->value, s->minimum);
        EXPECT_TRUE(std::isfinite(KnobX(s)));
        // A NaN fails both the below-minimum and the above-maximum comparison, so an ordinary
        // clamp would let it through. It has to end at the minimum.
        s->SetValue(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(s->value, s->minimum);
    }
}

TEST_F(Sliders, StripLayoutAndDrawing) {
    auto w = Slider("START='100 200' END='300 200' VALUE='50'");
    auto* s = As<KC_GUI_SLIDER13>(w);
    EXPECT_EQ(s->frameWidth, 20.0f);
    EXPECT_EQ(s->frameHeight, 20.0f);
    // The track's end pieces sit one 20 px frame inside the button centres, -90 + 20 = -70. Their
    // centres are 140 px apart, and half a frame at each side leaves 120 for the middle.
    EXPECT_FLOAT_EQ(s->startPosition.x, -70.0f);
    EXPECT_FLOAT_EQ(s->endPosition.x, 70.0f);
    EXPECT_FLOAT_EQ(s->trackLength, 120.0f);
    // Frames 9, 10 and 11 are the start, middle and end of the track, and 12 is the fill.
    EXPECT_FLOAT_EQ(s->startQuad->vertexArray[0].u, 9.0f / 13.0f);
    EXPECT_FLOAT_EQ(s->endQuad->vertexArray[0].u, 11.0f / 13.0f);
    EXPECT_FLOAT_EQ(s->middleQuad->vertexArray[0].u, 10.0f / 13.0f);
    EXPECT_FLOAT_EQ(s->middleQuad->vertexArray[1].u, 11.0f / 13.0f);
    EXPECT_FLOAT_EQ(s->middleQuad->vertexArray[2].v, 6.0f) << "120 px of a 20 px strip: tiled six times";
    EXPECT_FLOAT_EQ(s->fillQuad->vertexArray[0].u, 12.0f / 13.0f);
    EXPECT_FLOAT_EQ(s->fillLength, 60.0f);
    // The tiled v runs up to 6, which only repeats the texture when wrapping along v is on.
    EXPECT_NE(s->middleQuad->state & KEL::RS_WRAP_V, 0u);
    s->SetAlpha(0.5f);
    // Alpha is the top byte of the colour, and 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(s->knobQuad->vertexArray[0].color >> 24, 128u);
    s->Draw();
    std::size_t quads = 0;
    for (const auto& d : TakeDraws()) quads += d.vertices.size() / 4;
    // Two buttons, the knob, two track ends, the middle and the fill. They share one texture, so
    // vertices are counted instead of draws.
    EXPECT_EQ(quads, 7u);
}

TEST_F(Sliders, SimpleSliderSnapsToPixelsAndDrawsTheFullTrackUpToTheRunner) {
    auto w = Create("<SIMPLESLIDER ID='3' PROGRESS='track.png' RUNNER='runner.png'><POSITION>300 100</POSITION></SIMPLESLIDER>");
    auto* s = As<KC_GUI_SIMPLE_SLIDER>(w);
    ASSERT_NE(s, nullptr);
    // Before the restore there is no track width to snap against, so the value is stored as given
    // and applied later.
    s->SetValue(0.5f);
    EXPECT_EQ(s->trackQuad, nullptr);
    EXPECT_EQ(s->value, 0.5f) << "kept until the track is built";
    s->RestoreResources();
    EXPECT_EQ(s->trackHalfWidth, 100.0f);
    EXPECT_EQ(s->travel, 80.0f);
    EXPECT_EQ(s->value, 0.5f);
    EXPECT_EQ(s->runnerTransform->position.x, 0.0f) << "centred on the track";

    // The widget is at x 300 and the runner's centre moves 80 px, from 260 to 340. The value is (x
    // - 260) / 80, held between 0 and 1, so 279 gives 19 / 80.
    struct Case {
        int x;
        float value;
    };
    const Case cases[] = {{200, 0.0f}, {260, 0.0f}, {279, 19.0f / 80.0f}, {300, 0.5f}, {340, 1.0f}, {500, 1.0f}};
    for (const Case& c : cases) {
        s->SetValueAtX(c.x);
        EXPECT_FLOAT_EQ(s->value, c.value) << c.x;
        EXPECT_FLOAT_EQ(s->runnerTransform->position.x, c.value * 80.0f - 40.0f) << c.x;
    }
    s->SetValue(0.3337f);
    // 0.3337 * 80 = 26.7 px is cut down to 26, and the stored value becomes 26 / 80 = 0.325.
    EXPECT_FLOAT_EQ(s->value, 26.0f / 80.0f) << "snapped to a whole pixel";

    // A press on the track beside the runner brings it there and holds it,
    // released with a click; a press beside the track does nothing.
    struct TrackCase {
        // The track covers x 250 to 350. A press at 345 is on it but past the end of the travel,
        // so it gives 1; 270 gives 10 / 80; 360 lies beside it and 130 below it.
        int x, y;
        int code;
        float value;
    };
    for (const TrackCase c : {TrackCase{345, 100, KEL::GUI_EVENT_PRESS, 1.0f}, TrackCase{270, 104, KEL::GUI_EVENT_PRESS, 10.0f / 80.0f},
                              TrackCase{360, 100, 0, 0.5f}, TrackCase{300, 130, 0, 0.5f}}) {
        // Puts the runner back at 300 so that each press starts beside it, whatever the case
        // before did.
        s->SetValue(0.5f);
        Pointer(static_cast<float>(c.x), static_cast<float>(c.y));
        Button(0);
        EXPECT_EQ(Code(s->DispatchMove()), 0);
        Button(1);
        EXPECT_EQ(Code(s->DispatchPress()), c.code) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(s->value, c.value) << c.x << "," << c.y;
        Button(255);
        // Only a press that was taken can end in a click; after a refused one the release stays
        // unanswered.
        EXPECT_EQ(Code(s->DispatchRelease()), c.code != 0 ? KEL::GUI_EVENT_CLICK : 0);
        Button(0);
    }

    // Press on the runner, drag, release with any key: 7, 9, 8.
    s->SetValue(0.5f);
    Pointer(305, 103);
    s->DispatchMove();
    EXPECT_EQ(Key(s, 'A'), KEL::GUI_EVENT_PRESS) << "any key or button";
    // The height is ignored while dragging. The runner's centre goes to the pointer with no grab
    // offset kept: (320 - 260) / 80 = 0.75, although the press was 5 px off its centre.
    Pointer(320, 400);
    EXPECT_EQ(Code(s->DispatchMove()), KEL::GUI_EVENT_DRAG);
    EXPECT_FLOAT_EQ(s->value, 0.75f);
    input.keys[2] = 255;
    EXPECT_EQ(Code(s->DispatchRelease()), KEL::GUI_EVENT_CLICK);
    // The key state still says released, but nothing is held any more, so the second walk answers
    // nothing.
    EXPECT_EQ(Code(s->DispatchRelease()), 0);

    // Two passes: the empty half over 100 px, then full up to the runner's
    // centre at x 320, 70 px from the left edge at 250.
    s->Draw();
    const auto draws = TakeDraws();
    std::vector<KS_VERTEX> v;
    for (const auto& d : draws) v.insert(v.end(), d.vertices.begin(), d.vertices.end());
    // Three quads: the empty track, the full track and the runner.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 100.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);
    EXPECT_FLOAT_EQ(v[5].x - v[4].x, 70.0f);
    EXPECT_FLOAT_EQ(v[4].x, v[0].x) << "both passes start at the left edge";
    EXPECT_FLOAT_EQ(v[4].u, 0.5f);
    // The full half of the texture starts at u 0.5, and 70 of the 100 px add 0.7 * 0.5 = 0.35.
    EXPECT_FLOAT_EQ(v[5].u, 0.85f);
    EXPECT_EQ(s->trackQuad->Width(), 100.0f) << "the quad is left as it was";
}

TEST_F(Sliders, SimpleSliderWithoutTravelStaysAtZero) {
    // The track shows half of its texture's width, so with the runner's own texture it is narrower
    // than the runner and leaves no room to move.
    auto w = Create("<SIMPLESLIDER ID='3' PROGRESS='runner.png' RUNNER='runner.png'/>");
    auto* s = As<KC_GUI_SIMPLE_SLIDER>(w);
    s->RestoreResources();
    EXPECT_LT(s->travel, 0.0f);
    for (int x : {-10, 0, 10}) {
        s->SetValueAtX(x);
        EXPECT_EQ(s->value, 0.0f);
    }
}

TEST_F(Sliders, ProgressBarIsHalfItsTextureAndFillsFromTheLeftEdge) {
    auto w = Create("<PROGRESS_BAR ID='4' TEXTURE='bar.png'><POSITION>200 100</POSITION></PROGRESS_BAR>");
    auto* bar = As<KC_GUI_PROGRESS_BAR>(w);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->event.id, 4);
    // The ID is required; without it no widget is made.
    EXPECT_EQ(Create("<PROGRESS_BAR TEXTURE='bar.png'/>"), nullptr);
    bar->RestoreResources();
    EXPECT_EQ(bar->width, 128.0f);
    EXPECT_EQ(bar->height, 32.0f);
    EXPECT_EQ(bar->fill.width, 0.0f);

    struct Case {
        float set, fraction;
    };
    // Values outside 0 to 1 are clamped and NaN counts as empty, so the fill can never get a width
    // that is negative or not a number.
    const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        bar->SetFraction(c.set);
        EXPECT_EQ(bar->fraction, c.fraction) << c.set;
        EXPECT_EQ(bar->fill.width, 128.0f * c.fraction);
        // The right half of the texture holds the fill, so a quarter ends at 0.5 + 0.125 = 0.625
        // and shows 32 of the 128 px without being squeezed.
        EXPECT_FLOAT_EQ(bar->fill.vertexArray[1].u, 0.5f + c.fraction / 2.0f);
    }
    bar->SetFraction(0.25f);
    bar->Draw();
    std::vector<KS_VERTEX> v;
    for (const auto& d : TakeDraws()) v.insert(v.end(), d.vertices.begin(), d.vertices.end());
    ASSERT_EQ(v.size(), 8u);
    // Half of 128 to the left of 200 is 136. The fill shares this edge and ends at 136 + 32 = 168.
    EXPECT_FLOAT_EQ(v[0].x, 136.0f) << "background centred on x 200";
    EXPECT_FLOAT_EQ(v[1].x, 264.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);
    EXPECT_FLOAT_EQ(v[4].x, 136.0f) << "the fill starts at the left edge";
    EXPECT_FLOAT_EQ(v[5].x, 168.0f);

    auto missing = Create("<PROGRESS_BAR ID='5' TEXTURE='none.png'/>");
    missing->RestoreResources();
    // Without its texture the bar is left with a width of -1 and draws nothing, instead of falling
    // back to a default picture.
    EXPECT_EQ(As<KC_GUI_PROGRESS_BAR>(missing)->width, -1.0f);
    missing->Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(Sliders, RestoreRestoreReleaseLeavesEveryCountWhereItStarted) {
    struct Case {
        const char* xml;
        std::vector<std::string> textures;
    };
    const Case cases[] = {
        {"<SLIDER13 ID='1' TEXTURE='strip.png' START='0 0' END='200 0'/>", {"strip.png"}},
        {"<SIMPLESLIDER ID='2' PROGRESS='track.png' RUNNER='runner.png'/>", {"track.png", "runner.png"}},
        {"<PROGRESS_BAR ID='3' TEXTURE='bar.png'/>", {"bar.png"}},
        {"<LINEBOX ID='4' TEXTURE='box.png' FONT='font.xml' FONT_TEXTURE='font.png'/>", {"box.png", "font.png"}},
        {"<LISTBOX ID='5' LIST_TEXTURE='selection.png' PANEL_TEXTURE='panel.png' SLIDER12_TEXTURE='strip.png' "
         "FONT='font.xml' FONT_TEXTURE='font.png' ROW_TEXTURE='row.png' DRAW_COUNT='3'/>",
         {"selection.png", "panel.png", "font.png", "row.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto w = Create(c.xml);
        ASSERT_NE(w, nullptr);
        std::vector<int> before;
        // Read after creation and before the restore, so that the later counts show only what the
        // restore took.
        for (const auto& t : c.textures) before.push_back(RefCount(t));
        w->RestoreResources();
        // Must add nothing: the loop below expects the references of a single restore.
        w->RestoreResources();
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            // The progress bar's two sprites hold one reference each.
            const int held = c.textures[i] == "bar.png" ? 2 : 1;
            EXPECT_EQ(RefCount(c.textures[i]), before[i] + held) << c.textures[i];
        }
        EXPECT_EQ(RefCount("font.xml"), 0) << "the font description is given back";
        w->ReleaseResources();
        for (std::size_t i = 0; i < c.textures.size(); ++i) EXPECT_EQ(RefCount(c.textures[i]), before[i]) << c.textures[i];
        // A release too many must change nothing; a wrong decrement here would show in the counts
        // checked at the end.
        w->ReleaseResources();
        w->RestoreResources();
        w->Draw();
        // Empties the recorded draws so that they do not pile up into the next case.
        TakeDraws();
        w.reset();  // the destructor gives back what the last restore took
        for (std::size_t i = 0; i < c.textures.size(); ++i) EXPECT_EQ(RefCount(c.textures[i]), before[i]) << c.textures[i];
    }
}

}  // namespace
