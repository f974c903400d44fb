// The five in-level controls: the hint counter's frames and its trade of
// places with the store button, the hint press, blocking and visibility
// messages, the check-mode switch and the reset-selection button.
#include <gtest/gtest.h>

#include "game/gameplay/gcGameEvents.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace PuzzleTest;

class Controls : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        gameplay->controls.Show();
    }
    gcControls& controls() { return gameplay->controls; }
};

// A count of 7 shows frame 2 of the strip (u 0.4 to 0.6, v 1 to 2); the
// counter slides in and the store button out; 0 slides the counter out
// without calling the hint and brings the store button in.
TEST_F(Controls, HintCountPicksTheFrameAndTradesPlacesWithTheStore) {
    gcControl_ButtonHint* hint = controls().Hint();
    gcControl_ButtonStore* store = controls().Store();
    controls().SetHintCount(7);
    const KS_VERTEX* v = hint->counter.mesh.vertices;
    EXPECT_FLOAT_EQ(v[0].u, 0.4f);
    EXPECT_FLOAT_EQ(v[1].u, 0.6f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[2].v, 2.0f);
    KEL::g_FrameDelta = 0.1f;
    for (int i = 0; i < 10; ++i) controls().Update();
    EXPECT_FLOAT_EQ(hint->counter.mesh.transform->position.y, 600.0f);
    // The store button hangs under its control at (944, 600): below by its
    // height.
    EXPECT_FLOAT_EQ(store->button->transform->position.y, 64.0f);
    EXPECT_FLOAT_EQ(hint->counter.width, 20.0f);  // one fifth of the strip
    controls().SetHintCount(0);
    for (int i = 0; i < 10; ++i) controls().Update();
    EXPECT_FLOAT_EQ(hint->counter.mesh.transform->position.y, 620.0f);
    EXPECT_FLOAT_EQ(store->button->transform->position.y, 0.0f);
    EXPECT_TRUE(hint->blocked);  // slid out: no presses until a count arrives
    EXPECT_EQ(gameplay->results.hintsUsed, 0u);
}

// A left press on the counter with hints plays "hint", blocks the button
// and calls the hint only when the slide-out has ended; a right press, or a
// press beside the counter, does nothing.
TEST_F(Controls, HintPressCallsTheHintAfterTheSlide) {
    KCPack& pack = MakePack("pack", 0, 1);
    player->items["hint_start"] = 3;
    ASSERT_TRUE(Start({"##", ".."}, pack));
    gcControl_ButtonHint* hint = controls().Hint();
    Pointer(944, 600);
    EXPECT_EQ(hint->OnMouseDown(2), 0);
    Pointer(900, 600);
    EXPECT_EQ(hint->OnMouseDown(1), 0);
    EXPECT_TRUE(played.empty());
    Pointer(944, 600);
    recorder.only = {EV_HINT_STARTED};
    recorder.Take();
    EXPECT_EQ(hint->OnMouseDown(1), MSG_RESULT_HANDLED);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"hint"}));
    EXPECT_TRUE(hint->blocked);
    Frames(6, 0.1f);
    EXPECT_TRUE(recorder.events.empty());
    Frames(1, 0.1f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_HINT_STARTED"}));
    EXPECT_FALSE(hint->blocked);
}

// "is_block" blocks all five; a blocked pause button still opens "GP_Menu"
// on a release; "visible::false" stops the reset button's drawing, not its
// input; at a level start the check mode is on again and the controls are
// unblocked.
TEST_F(Controls, MessagesBlockHideAndLevelStartResets) {
    AddConfirm("GP_Menu");
    controls().OnMessage({"is_block", "1"});
    for (const auto& [id, control] : controls().controls) EXPECT_TRUE(control->blocked) << id;
    controls().OnMessage({"is_block", "0"});
    gameplay->OnMessageText("control::pause::is_block::true");
    EXPECT_TRUE(controls().Pause()->blocked);
    EXPECT_FALSE(controls().Hint()->blocked);
    Pointer(980, 44);
    controls().OnMouseMove();
    Button(1, 1);
    EXPECT_EQ(controls().OnMouseDown(1), MSG_RESULT_HANDLED);
    Button(1, 255);
    EXPECT_EQ(controls().OnMouseUp(1), MSG_RESULT_HANDLED);
    windows->Update();
    EXPECT_NE(windows->FindOpenWindow("GP_Menu"), nullptr);

    gameplay->OnMessageText("control::reset_selection::visible::false");
    gcControl_ButtonResetSelection* reset = controls().ResetSelection();
    EXPECT_FALSE(reset->visible);
    dev->draws.clear();
    ASSERT_EQ(renderer.BeginFrame(), 1);
    reset->Draw();
    renderer.EndFrame();
    EXPECT_TRUE(dev->draws.empty());
    reset->OnMessage({"reset_selection", "focus", "true"});
    EXPECT_TRUE(reset->focus);  // still reacting

    controls().CheckMode()->SetTool(false);
    EXPECT_FALSE(controls().IsCheckModeOn());
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"#."}, pack));
    EXPECT_TRUE(controls().IsCheckModeOn());
    EXPECT_FALSE(controls().Pause()->blocked);
}

// A press on the check box switches the tool and is consumed; the level
// hears it through OnControl 0 and the left button crosses.
TEST_F(Controls, CheckBoxPressSwitchesTheTool) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"#.", ".."}, pack));
    gcControl_CheckMode* check = controls().CheckMode();
    ASSERT_NE(check->checkBox, nullptr);
    Pointer(930, 150);
    check->gui.root->DispatchMove();
    Button(1, 1);
    EXPECT_EQ(gameplay->OnMouseDown(1), 0);
    Button(1, 255);
    check->gui.root->DispatchRelease();
    EXPECT_FALSE(controls().IsCheckModeOn());
    EXPECT_EQ(gameplay->ToolForButton(1), GEElement::EMPTY);
}

// The reset button: a drag makes it active; with the pointer over it a
// release drops the drag (no cells open) and it goes quiet again.
TEST_F(Controls, ResetSelectionDropsTheDrag) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"##", ".."}, pack));
    gcControl_ButtonResetSelection* reset = controls().ResetSelection();
    PointAt(0, 0);
    Button(1, 1);
    gameplay->OnMouseDown(1);
    EXPECT_TRUE(reset->active);
    Pointer(932, 290);
    gameplay->OnMouseMove();
    EXPECT_TRUE(reset->focus);
    Button(1, 255);
    EXPECT_EQ(gameplay->OnMouseUp(1), MSG_RESULT_HANDLED);
    EXPECT_FALSE(gameplay->process.IsSelecting());
    EXPECT_FALSE(reset->active);
    Frames(3, 0.0f);
    EXPECT_FALSE(gameplay->process.GetCell(0, 0)->opened);
}

// After every finished drag (applied, or dropped with both buttons) the
// round drop button fades back to its rest colour; it shows the drag colour
// only while a drag is under way.
TEST_F(Controls, DropButtonRestsAfterEveryFinishedDrag) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"###", "..."}, pack));
    gcControl_ButtonResetSelection* drop = controls().ResetSelection();
    auto colour = [&] { return drop->sprite.mesh.vertices[0].color; };
    ASSERT_NE(drop->beginColor, drop->midColor);
    Frames(5, 0.05f);
    ASSERT_EQ(colour(), drop->beginColor);
    for (const bool bothButtons : {false, true}) {
        SCOPED_TRACE(bothButtons ? "dropped with both buttons" : "applied");
        PointAt(bothButtons ? 2 : 0, 0);
        Button(1, 1);
        gameplay->OnMouseDown(1);
        Frames(5, 0.05f);
        EXPECT_EQ(colour(), drop->midColor);
        Button(1, 2);
        if (bothButtons) {
            Button(2, 1);
            EXPECT_EQ(gameplay->OnMouseDown(2), MSG_RESULT_HANDLED);
            Button(2, 0);
        }
        Button(1, 255);
        gameplay->OnMouseUp(1);
        Button(1, 0);
        Frames(5, 0.05f);
        EXPECT_FALSE(drop->active);
        EXPECT_EQ(colour(), drop->beginColor);
    }
    EXPECT_TRUE(gameplay->process.GetCell(0, 0)->opened);
    EXPECT_FALSE(gameplay->process.GetCell(2, 0)->opened);
}

// The "Left button" switch keeps the player's choice from level to level
// for the whole run; a lesson starts with the left button filling (its texts
// say so) and the next level returns to the player's choice.
TEST_F(Controls, LeftButtonChoiceIsKeptAcrossLevels) {
    KCPack& pack = MakePack("pack", 0, 3);
    KCPack& lessons = MakePack("tutorial01", KCPack::kTutorial, 1);
    ASSERT_TRUE(Start({"#.", ".."}, pack, 0));
    gcControl_CheckMode* check = controls().CheckMode();
    Pointer(930, 150);
    check->gui.root->DispatchMove();
    Button(1, 1);
    gameplay->OnMouseDown(1);
    Button(1, 255);
    gameplay->OnMouseUp(1);
    Button(1, 0);
    ASSERT_FALSE(controls().IsCheckModeOn());
    ASSERT_TRUE(Start({"#.", ".."}, pack, 1));
    EXPECT_FALSE(controls().IsCheckModeOn());
    EXPECT_EQ(gameplay->ToolForButton(1), GEElement::EMPTY);
    gameplay->OnMessageText("restart");
    EXPECT_FALSE(controls().IsCheckModeOn());
    ASSERT_TRUE(Start({"#.", ".."}, lessons, 0));
    EXPECT_TRUE(controls().IsCheckModeOn());
    ASSERT_TRUE(Start({"#.", ".."}, pack, 2));
    EXPECT_FALSE(controls().IsCheckModeOn());
}
