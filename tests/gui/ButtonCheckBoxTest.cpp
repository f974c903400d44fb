// Buttons, check boxes and the sliding switch: state, frame and event code
// tables over pointer moves and button presses; images and their textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_CHECKBOX5.h"
#include "engine/gui/KC_GUI_CHECKBOX_IOS.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/render/KCQuad.h"
#include "tests/gui/WidgetFixture.h"

namespace {

using KEL::KC_GUI_BUTTON5;
using KEL::KC_GUI_CHECKBOX5;
using KEL::KC_GUI_CHECKBOX_IOS;
using KEL::KC_GUI_IMAGE;
using Widgets = KELTest::WidgetFixture;

// The strip frame a quad shows (five frames side by side).
int Frame(const KCQuad* q) { return static_cast<int>(q->vertexArray[0].u * 5.0f + 0.5f); }

// One step of a table: an action, the answer's code, then the state.
struct Step {
    // The rows of a table run in order on one widget, so each row starts from the state the
    // previous one left.
    const char* action;  // "move x y", "press", "release", "rpress", "rrelease"
    // Used by moves only. The other actions pass zeros, because these widgets decide a press by
    // the hover state the last move left.
    float x, y;
    // In these tables 0 means no answer, 3 enter, 4 leave, 7 press and 8 a completed click.
    int code;
    // 0 is normal, 1 hover, 2 pressed, 3 checked (check boxes) and 4 disabled.
    int state;
    bool captured;
};

// The button strip is 1000 x 56: a 200 x 56 button centred on (300, 200).
constexpr const char* kButton = "<BUTTON5 ID='7' TEXTURE='data/share/gui button.png'><POSITION>300 200</POSITION></BUTTON5>";

// Walks a button through hover, press, click and a cancelled press, then disables it. Leaving
// while pressed returns it to state 0, so the later release gives no click, and coming back with
// the button still down only hovers.
TEST_F(Widgets, ButtonStateTable) {
    auto* button = static_cast<KC_GUI_BUTTON5*>(Load(kButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Move(300, 200), 0) << "no quad before the first restore: no answer";
    // Creates the quad. Until then the widget has no size to test the pointer against, so this has
    // to come before the table.
    gui->RestoreResources();
    ASSERT_NE(button->quad, nullptr);
    EXPECT_FLOAT_EQ(button->quad->Width(), 200.0f);
    EXPECT_FLOAT_EQ(button->quad->Height(), 56.0f);
    // The button spans x 200 to 400 and y 172 to 228, so (399, 227) and (201, 173) lie just inside
    // opposite corners and (401, 200) just outside.
    const Step steps[] = {
        {"move", 0, 0, 0, 0, false},
        {"move", 300, 200, 3, 1, true},      // enter
        {"move", 399, 227, 0, 1, true},      // still inside
        {"rpress", 0, 0, 0, 1, true},        // the right button presses nothing
        {"press", 0, 0, 7, 2, true},
        {"release", 0, 0, 8, 1, true},       // released over it: back to hover
        {"press", 0, 0, 7, 2, true},
        {"move", 401, 200, 4, 0, false},     // leaving drops the press
        {"release", 0, 0, 0, 0, false},      // so no click
        {"move", 201, 173, 3, 1, true},      // one inside the top-left corner
        {"press", 0, 0, 7, 2, true},
        {"move", 300, 300, 4, 0, false},
        {"move", 300, 200, 3, 1, true},      // back over it: hover, not pressed
        {"release", 0, 0, 0, 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_EQ(Perform(s.action, s.x, s.y), s.code);
        EXPECT_EQ(button->state, s.state);
        // For a button the state number is also the strip frame, so the two must change together.
        EXPECT_EQ(Frame(button->quad), s.state);
        EXPECT_EQ(button->captured, s.captured);
        if (s.code == 8) EXPECT_EQ(gui->root->captured, true) << "a click captures the path";
    }

    // Disabled: state and frame 4 whatever the pointer does.
    button->SetEnabled(false);
    EXPECT_EQ(button->state, 4);
    EXPECT_EQ(Frame(button->quad), 4);
    for (const Step& s : {Step{"move", 0, 0, 0, 4, false}, Step{"move", 300, 200, 0, 4, false},
                          Step{"press", 0, 0, 0, 4, false}, Step{"release", 0, 0, 0, 4, false}}) {
        EXPECT_EQ(Perform(s.action, s.x, s.y), 0) << "a disabled widget is skipped by the walks";
        EXPECT_EQ(button->state, 4);
        // Called directly, past the walk that skips disabled widgets, to show that the handler
        // itself also refuses.
        EXPECT_EQ(button->OnMove(), nullptr);
        EXPECT_EQ(button->state, 4);
    }
    button->SetEnabled(true);
    // The last move was to (300, 200), over the button, yet enabling gives the normal state; hover
    // comes back only with a later move or update.
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(Frame(button->quad), 0);
}

// Without any move event, Update reads the pointer from the input state and refreshes the hover
// itself, at most once per tenth of a second.
TEST_F(Widgets, ButtonHoverFollowsThePointerEveryTenthOfASecondInUpdate) {
    auto* button = static_cast<KC_GUI_BUTTON5*>(Load(kButton));
    gui->RestoreResources();
    input.mouseX = 300;
    input.mouseY = 200;
    // One update reaches 0.06 s and is too early; the second reaches 0.12 s and polls. The same
    // pair is needed again after the pointer has left.
    KEL::g_FrameDelta = 0.06f;
    EXPECT_EQ(gui->root->DispatchUpdate(), nullptr);
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(gui->root->DispatchUpdate(), nullptr) << "Update answers null even when it hovers";
    EXPECT_EQ(button->state, 1);
    // The enter code is stored in the widget's event although the walk answers null, so a caller
    // watching only the return value would miss it.
    EXPECT_EQ(button->event.code, 3);
    EXPECT_TRUE(button->captured);
    input.mouseX = 0;
    gui->root->DispatchUpdate();
    gui->root->DispatchUpdate();
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(button->event.code, 4);
}

TEST_F(Widgets, ButtonLoaderDisabledFrameAndHandlers) {
    // Tag names are accepted in lower case too. ENABLE='0' sets the disabled state at load, before
    // a quad exists, and the quad later starts on the matching frame.
    auto* off = static_cast<KC_GUI_BUTTON5*>(Load("<button5 ID='3' TEXTURE='data/share/gui arrow_next.png' ENABLE='0'/>"));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->state, 4);
    gui->RestoreResources();
    EXPECT_EQ(Frame(off->quad), 4);
    EXPECT_FLOAT_EQ(off->quad->Width(), 56.0f);
    // A button without a TEXTURE is refused, unlike an image, which loads without one.
    EXPECT_EQ(Load("<BUTTON5 ID='3'/>"), nullptr);

    auto* button = static_cast<KC_GUI_BUTTON5*>(Load(kButton));
    gui->RestoreResources();
    // Static because the callback is a lambda without captures and can reach only static data. It
    // therefore outlives the test body and is cleared before use, in case the test runs more than
    // once.
    static std::vector<std::string> calls;
    calls.clear();
    auto record = [](const char* name) {
        KS_CALLBACK* c = KS_CALLBACK::Create([](void* w) {
            // The callback receives the widget itself, and the event id must already be filled in
            // when it runs.
            calls.push_back(std::to_string(static_cast<KEL::KC_GUI_OBJECT*>(w)->event.id));
            return 0;
        });
        c->name = name;
        return c;
    };
    button->onEnter = record("enter");
    button->onPress = record("press");
    button->onRelease = record("release");
    button->onLeave = record("leave");
    Move(300, 200);
    Press();
    Release();
    Move(0, 0);
    // Enter, press, release and leave each ran once, and each logged the widget's ID of 7.
    EXPECT_EQ(calls, (std::vector<std::string>{"7", "7", "7", "7"}));
}

// The check box strip is 200 x 40: a 40 x 40 box centred on (100, 100).
constexpr const char* kCheckBox = "<CHECKBOX ID='5' TEXTURE='data/share/gui checkbox.png'><POSITION>100 100</POSITION></CHECKBOX>";

// Unlike a button, a check box takes any mouse button and keeps its press when the pointer leaves,
// so a release elsewhere still toggles it. While it is checked it stays in state 3 through hover
// and press, and only the release changes it.
TEST_F(Widgets, CheckBoxStateTable) {
    auto* box = static_cast<KC_GUI_CHECKBOX5*>(Load(kCheckBox));
    ASSERT_NE(box, nullptr);
    gui->RestoreResources();
    // The box spans 80 to 120 both ways, so (119, 81) is just inside its top-right corner.
    const Step steps[] = {
        {"move", 100, 100, 3, 1, true},
        {"press", 0, 0, 7, 2, true},
        {"release", 0, 0, 8, 3, true},      // checked
        {"move", 101, 101, 3, 3, true},     // every move over a checked box enters
        {"rpress", 0, 0, 7, 3, true},       // any button presses a check box
        {"rrelease", 0, 0, 8, 1, true},     // unchecked, hovering
        {"move", 200, 100, 4, 0, false},
        {"move", 119, 81, 3, 1, true},      // one inside the corner
        {"press", 0, 0, 7, 2, true},
        {"move", 300, 300, 0, 2, true},     // the press survives leaving
        {"release", 0, 0, 8, 3, true},      // and checks the box
        {"move", 300, 301, 0, 3, true},     // off a checked box: no code
        {"press", 0, 0, 0, 3, true},        // not hovered: nothing
        {"release", 0, 0, 0, 3, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_EQ(Perform(s.action, s.x, s.y), s.code);
        EXPECT_EQ(box->state, s.state);
        // Once the press has held the box at (300, 300), the capture stays on through the release
        // and the moves after it, even though the pointer is outside.
        EXPECT_EQ(box->captured, s.captured);
        // Only state 3 counts as checked; a box pressed for the first time (state 2) is still
        // unchecked until the release.
        EXPECT_EQ(box->IsChecked(), s.state == 3);
    }
    box->SetChecked(false, true);
    EXPECT_EQ(box->state, 0);
    EXPECT_EQ(Frame(box->quad), 0);
}

// A checked box draws two quads: first a box frame chosen from the hovered and pressed flags, then
// the mark, frame 3. Pressed shows frame 2 only together with hovered; pressed alone falls back to
// frame 0. In the other states the single frame is the state number.
TEST_F(Widgets, CheckBoxDrawsItsBoxFrameUnderTheCheckMark) {
    auto* box = static_cast<KC_GUI_CHECKBOX5*>(Load(kCheckBox));
    box->Draw();
    EXPECT_TRUE(TakeDraws().empty()) << "nothing before the first restore";
    gui->RestoreResources();
    struct Case {
        int state;
        bool hovered, pressed;
        std::vector<int> frames;
    } cases[] = {
        {0, false, false, {0}},    {1, false, false, {1}},    {2, false, false, {2}},
        {3, false, false, {0, 3}}, {3, true, false, {1, 3}}, {3, true, true, {2, 3}},
        {3, false, true, {0, 3}},
    };
    for (const Case& c : cases) {
        // Packs the case into one number: state 3, hovered and pressed reads 311.
        SCOPED_TRACE(c.state * 100 + c.hovered * 10 + c.pressed);
        box->state = c.state;
        box->hovered = c.hovered;
        box->pressed = c.pressed;
        box->Draw();
        std::vector<int> frames;
        for (const auto& d : TakeDraws()) {
            // Each frame is a fifth of the strip wide, so a left edge at u = 0.6 gives 3.5, cut to
            // frame 3. The added half absorbs float error. The order of the frames is the order of
            // drawing.
            for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) frames.push_back(static_cast<int>(d.vertices[i].u * 5 + 0.5f));
        }
        EXPECT_EQ(frames, c.frames);
    }
    box->visible = false;
    box->Draw();
    EXPECT_TRUE(TakeDraws().empty());
    box->visible = true;
    // Resizing has to keep the quad, the hot spot and the pivot in step, or the box would be hit
    // somewhere other than where it is drawn; the pivot becomes 60 / 2 = 30.
    box->SetSize(60, 30);
    EXPECT_FLOAT_EQ(box->quad->Width(), 60.0f);
    EXPECT_FLOAT_EQ(box->hotSpot->a, 60.0f);
    EXPECT_FLOAT_EQ(box->transform->pivot.x, 30.0f);
}

// The switch panel is 88 x 44 and its knob 36 x 36: the knob travels 26 px
// either side of the centre.
constexpr const char* kSwitch =
    "<CHECKBOX_IOS ID='9' TX_PANEL='data/share/gui switch_panel.png' TX_BTN='data/share/gui switch_knob.png'>"
    "<POSITION>500 300</POSITION></CHECKBOX_IOS>";

// The travel is half the panel less half the knob: 44 - 18 = 26. The switch flips its value at the
// press and then slides; a press during the slide is answered but changes nothing.
TEST_F(Widgets, SwitchStartsCheckedOnTheLeftAndSlidesOncePerRun) {
    auto* sw = static_cast<KC_GUI_CHECKBOX_IOS*>(Load(kSwitch));
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->IsChecked());
    sw->SetChecked(false, true);
    EXPECT_TRUE(sw->IsChecked()) << "nothing before the knob exists";
    gui->RestoreResources();
    ASSERT_NE(sw->knobQuad, nullptr);
    KS_TRANSFORM3* knob = sw->knobQuad->transform;
    EXPECT_FLOAT_EQ(knob->position.x, -26.0f);
    // The knob is a child of the panel's transform, so its positions are relative to the panel's
    // centre and follow the widget.
    EXPECT_EQ(knob->parent, sw->transform);
    EXPECT_FLOAT_EQ(sw->uncheckedPosition.x, 26.0f);

    sw->SetChecked(false, true);
    EXPECT_FALSE(sw->IsChecked());
    EXPECT_FLOAT_EQ(knob->position.x, 26.0f) << "instant: at the right end at once";
    sw->SetChecked(true, true);
    EXPECT_FLOAT_EQ(knob->position.x, -26.0f);

    // Two presses within 0.3 s change it once, yet both answer a click.
    input.mouseX = 540;
    input.mouseY = 300;
    // No move comes first: the switch tests the pointer position in the input state at the press.
    // The panel spans x 456 to 544, so 540 is inside.
    EXPECT_EQ(Press(2), 8);
    EXPECT_FALSE(sw->IsChecked());
    // While idle is false the switch ignores further changes; it becomes true again when the slide
    // ends.
    EXPECT_FALSE(sw->idle);
    KEL::g_FrameDelta = 0.1f;
    gui->root->DispatchUpdate();
    gui->root->DispatchUpdate();
    // Only 0.2 s have passed, so the knob is still between its two ends.
    EXPECT_EQ(Press(1), 8);
    EXPECT_FALSE(sw->IsChecked()) << "ignored while the knob moves";
    EXPECT_GT(knob->position.x, -26.0f);
    EXPECT_LT(knob->position.x, 26.0f);
    // Another 0.5 s, well beyond the end of the slide.
    for (int i = 0; i < 5; ++i) gui->root->DispatchUpdate();
    EXPECT_TRUE(sw->idle);
    EXPECT_FLOAT_EQ(knob->position.x, 26.0f);
    EXPECT_EQ(Press(1), 8);
    EXPECT_TRUE(sw->IsChecked());

    input.mouseX = 545;  // one outside the panel's right edge
    EXPECT_EQ(Press(1), 0);
    sw->visible = false;
    sw->Draw();
    std::size_t vertices = 0;
    // Counts vertices rather than draws, so batching does not matter: two quads of four make 8.
    // Unlike the check box, the switch does not look at its visible flag when drawing.
    for (const auto& d : TakeDraws()) vertices += d.vertices.size();
    EXPECT_EQ(vertices, 8u) << "drawn while invisible: panel and knob";
}

TEST_F(Widgets, ImageAnimatesOnTheWidgetTransformAndSwapsTextures) {
    auto* image = static_cast<KC_GUI_IMAGE*>(Load(
        "<IMAGE ID='4' TEXTURE='data/share/gameplay cell_square.png' HOT_SPOT='HS_UL'>"
        "<ANIMATION grid='4 2' frames='8' fps='10'/><POSITION>50 60</POSITION></IMAGE>"));
    ASSERT_NE(image, nullptr);
    // Shared, not copied: moving the widget moves the picture with no further step.
    EXPECT_EQ(image->animation->mesh.transform, image->transform);
    EXPECT_FALSE(KEL::IsRealTexture(image->GetTexture()));
    image->SetTexture("data/share/gameplay cell_cross.png");
    EXPECT_EQ(image->animation->file, "data/share/gameplay cell_cross.png");
    // The name set last is the one the restore below loads, so the first picture is not referenced
    // in between.
    EXPECT_EQ(RefCount("data/share/gameplay cell_cross.png"), 0) << "never restored: only the name changes";

    gui->RestoreResources();
    EXPECT_EQ(RefCount("data/share/gameplay cell_cross.png"), 1);
    EXPECT_EQ(image->GetWidth(), 64.0f) << "one frame of the 4 x 2 grid (cell pictures are drawn at 64)";
    EXPECT_EQ(image->transform->pivot.x, 0.0f) << "HS_UL";
    // After a restore the swap takes effect at once: the old texture's reference is given up and
    // the new one is taken, leaving the counts at 0 and 1.
    image->SetTexture("data/share/gameplay cell_square.png");
    EXPECT_EQ(RefCount("data/share/gameplay cell_cross.png"), 0);
    EXPECT_EQ(RefCount("data/share/gameplay cell_square.png"), 1);
    EXPECT_EQ(image->OnPress(), nullptr);
    EXPECT_EQ(image->OnRelease(), nullptr);
    image->animation->Start();
    // At 10 frames a second a frame lasts 0.1 s, so 0.15 s advances exactly one frame.
    KEL::g_FrameDelta = 0.15f;
    EXPECT_EQ(gui->root->DispatchUpdate(), nullptr);
    EXPECT_EQ(image->animation->currentFrame, 1);

    auto* unknown = static_cast<KC_GUI_IMAGE*>(Load("<IMAGE ID='4' HOT_SPOT='middle'/>"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->animation->hotSpot, 4) << "an unknown name is the middle";
    // The image above loaded with just an ID and a hot spot name; a tag with no attributes at all
    // gives null.
    EXPECT_EQ(Load("<IMAGE/>"), nullptr);
}

}  // namespace
