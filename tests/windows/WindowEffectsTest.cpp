// Opening and closing a window on the fake clock: where each effect starts,
// stands and ends, the instant open with a delay, the fade, the background's
// colour, input during a transition, the frame in which a closing ends,
// OnSecond, a closing that starts before the opening ended, releases that
// wait for a closing, the description's bots and the click sounds.
#include <gtest/gtest.h>

#include "engine/gui/KCGUI_Root.h"
#include "engine/media/G_SPRITE.h"
#include "tests/windows/WindowFixture.h"

namespace {

using KELTest::LogWindow;
using KELTest::ProbeWidget;

// Drives one window directly, with no manager: each helper frame advances the fake clock and calls
// Update itself. LogWindow's hooks and the closures hooked up below write into the same log, so a
// test can check the order between the two kinds of callback.
class WindowEffects : public KELTest::WindowFixture {
protected:
    // Ticks the window alone for `count` frames of `ms`; the last answer.
    int Run(KCWindow& w, int count, std::uint32_t ms = 20) {
        // With a count of 0 no update runs and -1 comes back.
        int answer = -1;
        for (int i = 0; i < count; ++i) {
            Tick(ms);
            answer = w.Update();
        }
        return answer;
    }
    // Frames until the log holds the entry (at most `limit`); the count run.
    int RunUntil(KCWindow& w, const std::string& entry, int limit = 500, std::uint32_t ms = 20) {
        // The whole log is searched after each frame, not only the new entries. An entry left over
        // from earlier would match at frame 1, so clear the log before waiting for a second
        // occurrence.
        for (int i = 1; i <= limit; ++i) {
            Tick(ms);
            w.Update();
            if (std::find(log.begin(), log.end(), entry) != log.end()) return i;
        }
        return -1;
    }
    // Static, because the closures are plain functions taking an object pointer: the lambdas below
    // capture nothing and get the fixture back through `self`.
    static void Note(void* self, std::string what) { static_cast<WindowEffects*>(self)->log.push_back(what); }
    // Every closure of the window logs its name.
    void HookClosures(KCWindow& w) {
        // Replaces whatever closures the window had. The "c:" prefix tells a closure's entry from
        // the hook's, which carries the window's name.
        w.onShowBegin = {this, [](void* s) { Note(s, "c:showbegin"); }};
        w.onShowStarted = {this, [](void* s) { Note(s, "c:showstarted"); }};
        w.onShown = {this, [](void* s) { Note(s, "c:shown"); }};
        w.onHideBegin = {this, [](void* s) { Note(s, "c:hidebegin"); }};
        w.onHideStarted = {this, [](void* s) { Note(s, "c:hidestarted"); }};
        w.onHidden = {this, [](void* s) { Note(s, "c:hidden"); }};
        w.onClick = {this, [](void* s, int id) { Note(s, "c:click " + std::to_string(id)); }};
        w.playSound = {this, [](void* s, std::string name) { Note(s, "c:sound " + name); }};
    }
};

TEST_F(WindowEffects, ShowStartTargetAndHideEndOfEachEffect) {
    // Each case gives show-start, target and hide-end. A move travels twice the target's
    // coordinate on its axis, not a fixed screen size: target y 384 starts at 384 - 768 = -384 and
    // ends at 384 + 768 = 1152, while target x 256 moving left starts at 256 + 512 = 768 and ends
    // at -256. Fading, instant and unknown effects keep all three points equal.
    struct Case {
        const char* attributes;
        float sx, sy, tx, ty, hx, hy;
    } cases[] = {
        {"", 512, -384, 512, 384, 512, 1152},
        {"_typeOpen='SH_MOVE_UP' _typeClose='SH_MOVE_UP'", 512, 1152, 512, 384, 512, -384},
        {"_typeOpen='SH_MOVE_LEFT' _typeClose='SH_MOVE_LEFT' _typePos='F' _position='0.25 0.5'", 768, 384, 256, 384, -256, 384},
        {"_typeOpen='SH_MOVE_RIGHT' _typeClose='SH_MOVE_RIGHT'", -512, 384, 512, 384, 1536, 384},
        {"_typeOpen='SH_FADE' _typeClose='SH_MOMENTAL'", 512, 384, 512, 384, 512, 384},
        {"_typeOpen='SH_SPIN' _typeClose='other'", 512, 384, 512, 384, 512, 384},
        {"_typePos='POS_IN_PIX' _position='256 192'", 256, -192, 256, 192, 256, 576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Every case gets a fresh window, so no position is carried over from the case before.
        auto w = KELTest::Describe(std::string("<w ") + c.attributes + "/>");
        EXPECT_FLOAT_EQ(w->showStart.position.x, c.sx);
        EXPECT_FLOAT_EQ(w->showStart.position.y, c.sy);
        EXPECT_FLOAT_EQ(w->target.position.x, c.tx);
        EXPECT_FLOAT_EQ(w->target.position.y, c.ty);
        EXPECT_FLOAT_EQ(w->hideEnd.position.x, c.hx);
        EXPECT_FLOAT_EQ(w->hideEnd.position.y, c.hy);
        EXPECT_FLOAT_EQ(w->current->position.x, c.sx) << "a loaded window stands at show-start";
        EXPECT_FLOAT_EQ(w->current->position.y, c.sy);
        EXPECT_EQ(w->gui->root->transform->parent, w->current) << "the widget tree moves with the window";
    }
}

// With no effect attributes both directions are moves of 0.5 s. The test follows one full cycle:
// open, settle, a repeated Show, close, a repeated Hide, and the updates after the end.
TEST_F(WindowEffects, MoveOpensOverItsTimeAndClosesBackToShowStart) {
    auto w = KELTest::Describe("<w _name='W'><GUI><PROBE ID='1'/></GUI></w>", &log);
    HookClosures(*w);
    log.clear();
    w->Show(false);
    // All four entries arrive inside Show, before any frame has run, and at each step the virtual
    // hook comes before the closure.
    EXPECT_EQ(log, (std::vector<std::string>{"W:showbegin", "c:showbegin", "W:showstarted", "c:showstarted"}));
    EXPECT_TRUE(w->shown && w->inTransition && !w->closed);
    log.clear();
    // 13 frames of 20 ms are 0.26 s, but the first update only writes the start position. The move
    // has therefore run 0.24 s, which is 0.48 of its way: -384 + 768 * 0.48 = -15.36.
    Run(*w, 13);  // 0.26 s
    EXPECT_NEAR(w->current->position.y, -384.0f + 768.0f * 0.48f, 1.0f) << "0.24 s of 0.5: the move writes its start first";
    // RunUntil counts from its own start, so the 13 frames already run are added to get the length
    // of the whole opening.
    const int shownAt = RunUntil(*w, "W:shown") + 13;
    // 0.5 s at 20 ms is 25 frames; one more is allowed for the update that only writes the start.
    EXPECT_GE(shownAt, 25);
    EXPECT_LE(shownAt, 26);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:shown"), 1);
    Run(*w, 2);
    EXPECT_FLOAT_EQ(w->current->position.y, 384.0f);
    EXPECT_FALSE(w->inTransition);

    // A second Show changes nothing.
    log.clear();
    w->Show(false);
    EXPECT_TRUE(log.empty());

    w->Hide(false);
    EXPECT_EQ(log, (std::vector<std::string>{"W:hidebegin", "c:hidebegin", "W:hidestarted", "c:hidestarted"}));
    // The repeated Hide must not restart the move or log again, so the log still holds the four
    // entries of the first call.
    w->Hide(false);  // closing already: nothing more
    EXPECT_EQ(log.size(), 4u);
    Run(*w, 13);
    // The closing goes on downwards from the target to hide-end: 384 + 768 * 0.48 = 752.64 after
    // the same 13 frames.
    EXPECT_NEAR(w->current->position.y, 384.0f + 768.0f * 0.48f, 1.0f);
    // The frame in which the closing ends answers 0 before OnUpdate runs.
    log.clear();
    int answer = WINDOW_UPDATE_CONTINUE;
    int frames = 0;
    // The log is cleared in every round, so after the loop it holds the entries of the closing
    // frame alone, and a missing "W:update" can be seen. The limit of 50 frames is twice the
    // closing time and keeps a window that never closes from hanging the test.
    while (answer != WINDOW_UPDATE_CLOSED && frames < 50) {
        log.clear();
        Tick(20);
        answer = w->Update();
        ++frames;
    }
    ASSERT_EQ(answer, WINDOW_UPDATE_CLOSED);
    EXPECT_EQ(log, (std::vector<std::string>{"W:hidden", "c:hidden"}));
    EXPECT_TRUE(w->closed && !w->shown && !w->inTransition);
    EXPECT_FLOAT_EQ(w->current->position.y, -384.0f) << "back at show-start for the next opening";
    // The closed answer is a lasting state, not a signal given once: a further update without a
    // Show repeats it.
    EXPECT_EQ(Run(*w, 1), WINDOW_UPDATE_CLOSED);
}

// While its delay runs, an instantly opened window is parked at -1000, -1000 instead of at its
// show-start, and it does not count as shown.
TEST_F(WindowEffects, InstantOpenWaitsItsDelayOffScreen) {
    auto w = KELTest::Describe("<w _name='W' _delayShow='1'/>", &log);
    w->Show(true);
    EXPECT_EQ(w->current->position.x, -1000.0f);
    // 49 frames are 980 ms, just short of the delay of 1 s; the two frames further down bring it
    // to 1020 ms.
    Run(*w, 49);  // 0.98 s
    EXPECT_EQ(w->current->position.x, -1000.0f);
    EXPECT_EQ(w->current->position.y, -1000.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "W:shown"), 0);
    Run(*w, 2);
    EXPECT_EQ(w->current->position.x, 512.0f);
    EXPECT_EQ(w->current->position.y, 384.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "W:shown"), 1);

    // An instant close jumps to hide-end and finishes in the next update.
    w->Hide(true);
    EXPECT_EQ(Run(*w, 1), WINDOW_UPDATE_CLOSED);
}

TEST_F(WindowEffects, MoveOfTimeZeroPlacesTheWindowAtOnce) {
    auto now = KELTest::Describe("<w _timeShow='0'/>");
    now->Show(false);
    // No frame has run yet, so Show itself must have put the window on its target.
    EXPECT_EQ(now->current->position.y, 384.0f);
    auto later = KELTest::Describe("<w _timeShow='0' _delayShow='0.1'/>");
    later->Show(false);
    // With a delay the jump has to wait even though the move takes no time: 4 frames are 80 ms,
    // below the 100 ms, and 2 more make 120 ms.
    Run(*later, 4);
    EXPECT_EQ(later->current->position.y, -384.0f);
    Run(*later, 2);
    EXPECT_EQ(later->current->position.y, 384.0f);
    EXPECT_FALSE(later->inTransition);
}

// Only _timeShow is given, yet the closing is expected to take the same second as the opening, so
// both halves use the same frame counts.
TEST_F(WindowEffects, FadeCarriesTheWholeTreeAndTheBackgroundColour) {
    auto w = KELTest::Describe(R"(<w _name='F' _typeOpen='SH_FADE' _typeClose='SH_FADE' _timeShow='1'>
        <GUI><PROBE ID='1'><CONTEXT><PROBE ID='2'/></CONTEXT></PROBE></GUI>
        <background START_COLOR='0 0 0 0' END_COLOR='255 0 0 0' SIZE='1024 768'>white.png</background></w>)");
    // The probe is nested inside another one, so its alpha shows that the fade reaches below the
    // first level of the tree.
    KC_GUI_OBJECT* deep = w->gui->root->FindById(2);
    w->Show(false);
    EXPECT_EQ(deep->alpha, 0.0f);
    EXPECT_EQ(w->current->position.y, 384.0f) << "a fade does not move";
    // 26 frames less the one that starts the lerp leave 25, or 0.5 s of the 1 s fade. Alpha is
    // then about 0.5 and the background's alpha about half of 255; the tolerances take up a frame
    // or so of difference.
    Run(*w, 26);  // the lerp starts at its first update: 0.5 s of fading
    EXPECT_NEAR(deep->alpha, 0.5f, 0.03f);
    // Colours in the description are written alpha first and packed with alpha in the top byte, so
    // '255 0 0 0' becomes 0xFF000000 and a shift by 24 yields the alpha.
    const unsigned a = w->background->vertexArray[0].color >> 24;
    EXPECT_NEAR(static_cast<int>(a), 128, 8);
    EXPECT_EQ(w->background->vertexArray[3].color & 0xFFFFFFu, 0u);
    // 56 frames in all are 1.12 s, past the end of the fade, so exact values can be expected.
    Run(*w, 30);
    EXPECT_EQ(deep->alpha, 1.0f);
    EXPECT_EQ(w->background->vertexArray[0].color, 0xFF000000u);
    w->Hide(false);
    // Hide must not make the background jump: it begins from END_COLOR and runs back to
    // START_COLOR, which is reached once the window is closed.
    EXPECT_EQ(w->background->vertexArray[0].color, 0xFF000000u);
    Run(*w, 26);
    EXPECT_NEAR(deep->alpha, 0.5f, 0.03f);
    EXPECT_NEAR(static_cast<int>(w->background->vertexArray[0].color >> 24), 128, 8);
    Run(*w, 30);
    EXPECT_TRUE(w->closed);
    EXPECT_EQ(w->background->vertexArray[0].color, 0x00000000u);

    // Equal colours: no colour bot, only the effect and the sleep.
    auto plain = KELTest::Describe("<w><background START_COLOR='255 1 2 3' END_COLOR='255 1 2 3'>white.png</background></w>");
    plain->Show(false);
    EXPECT_EQ(plain->effects.objects.size(), 2u);
}

// During a transition the press is taken, so it does not fall through to windows below, while
// release and move give no event. The probe is set to answer all three, so a null here comes from
// the window and not from the widget.
TEST_F(WindowEffects, InputDuringATransitionIsTakenWithoutAnswer) {
    auto w = KELTest::Describe("<w _name='W'><GUI><PROBE ID='3'/></GUI></w>", &log);
    auto* probe = static_cast<ProbeWidget*>(w->gui->root->FindById(3));
    probe->pressCode = KEL::GUI_EVENT_PRESS;
    probe->releaseCode = KEL::GUI_EVENT_CLICK;
    probe->moveCode = KEL::GUI_EVENT_ENTER;
    w->Show(false);
    EXPECT_EQ(w->OnMouseDown(1), MSG_RESULT_HANDLED);
    EXPECT_EQ(w->OnMouseUp(1), nullptr);
    EXPECT_EQ(w->OnMouseMove(), nullptr);
    // 30 frames are 0.6 s, enough for the default opening of 0.5 s; from here on the probe's own
    // answers come through.
    Run(*w, 30);
    EXPECT_EQ(w->OnMouseDown(1), 1);
    EXPECT_NE(w->OnMouseUp(1), nullptr);
    EXPECT_NE(w->OnMouseMove(), nullptr);
    // With input off a settled window answers 0, meaning the press was not taken, although the
    // probe under it would react.
    w->inputOff = 1;
    EXPECT_EQ(w->OnMouseDown(1), 0);
    EXPECT_EQ(w->OnMouseUp(1), nullptr);
    w->inputOff = 0;
    w->Hide(false);
    EXPECT_EQ(w->OnMouseDown(1), MSG_RESULT_HANDLED);
    EXPECT_EQ(w->OnMouseUp(1), nullptr);
    // A window that only shows (input off) takes no press while it closes
    // either: the press goes to the windows below.
    w->inputOff = 1;
    EXPECT_EQ(w->OnMouseDown(1), 0);
}

TEST_F(WindowEffects, ClickPlaysItsSoundThenOnControlThenTheClickClosure) {
    auto w = KELTest::Describe(R"(<w _name='W' _typeOpen='SH_MOMENTAL'>
        <GUI><PROBE ID='3'/><PROBE ID='4'/></GUI><sounds><item id='3' sound='buttonclick'/></sounds></w>)", &log);
    HookClosures(*w);
    w->Show(false);
    // Even an instant opening finishes only in an update; without this frame the window would
    // still be in transition and the click would be swallowed.
    Run(*w, 1);
    log.clear();
    static_cast<ProbeWidget*>(w->gui->root->FindById(3))->releaseCode = KEL::GUI_EVENT_CLICK;
    KS_GUI_EVENT* e = w->OnMouseUp(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"c:sound buttonclick", "W:control 3", "c:click 3"}));
    // A press that clicks goes to OnControl too, without sound or closure;
    // a release of another code answers without OnControl.
    log.clear();
    auto* four = static_cast<ProbeWidget*>(w->gui->root->FindById(4));
    // Probe 3 is silenced so that the release reaches probe 4, whose press and release codes are
    // swapped compared with an ordinary button.
    static_cast<ProbeWidget*>(w->gui->root->FindById(3))->releaseCode = 0;
    four->pressCode = KEL::GUI_EVENT_CLICK;
    four->releaseCode = KEL::GUI_EVENT_PRESS;
    EXPECT_EQ(w->OnMouseDown(1), 1);
    EXPECT_EQ(w->OnMouseUp(1)->code, KEL::GUI_EVENT_PRESS);
    EXPECT_EQ(log, (std::vector<std::string>{"W:control 4"}));
}

TEST_F(WindowEffects, OnSecondRunsOnceASecondAndRestartsFromZero) {
    auto w = KELTest::Describe("<w _name='W' _typeOpen='SH_MOMENTAL'/>", &log);
    w->Show(false);
    // Three steps add up to 50 ms, so 60 frames are exactly 1000 ms while the clock keeps counting
    // whole milliseconds.
    const std::uint32_t steps[3] = {17, 17, 16};  // 1/60 s on a millisecond clock
    auto seconds = [&] { return std::count(log.begin(), log.end(), "W:second"); };
    int frame = 0;
    // 59 frames are 19 * 50 + 34 = 984 ms, still short of a second.
    for (; frame < 59; ++frame) {
        Tick(steps[frame % 3]);
        w->Update();
    }
    EXPECT_EQ(seconds(), 0);
    // Frame 60 reaches 1000 ms and frame 61 reaches 1017 ms. Both are run because the sum of float
    // deltas may land just below 1.0 at frame 60.
    for (; frame < 61; ++frame) {
        Tick(steps[frame % 3]);
        w->Update();
    }
    EXPECT_EQ(seconds(), 1);
    EXPECT_LT(w->secondAccumulator, 0.05f) << "the excess is dropped";
    // Frame 118 stands at 1967 ms. Counted from a restart at 1000 or 1017 ms that is at most 967
    // ms, so no second call is due yet.
    for (; frame < 118; ++frame) {
        Tick(steps[frame % 3]);
        w->Update();
    }
    EXPECT_EQ(seconds(), 1);
    // Frame 123 stands at 2050 ms, at least 1033 ms after the restart, so the second call must
    // have come whichever frame gave the first.
    for (; frame < 123; ++frame) {
        Tick(steps[frame % 3]);
        w->Update();
    }
    EXPECT_EQ(seconds(), 2);
}

TEST_F(WindowEffects, HidingDuringTheOpeningNeverCountsAsShown) {
    auto w = KELTest::Describe("<w _name='W'><GUI><PROBE ID='3'/></GUI></w>", &log);
    static_cast<ProbeWidget*>(w->gui->root->FindById(3))->pressCode = KEL::GUI_EVENT_PRESS;
    HookClosures(*w);
    w->Show(false);
    // 10 frames are 0.2 s of the 0.5 s opening, so Hide arrives while the window is still moving
    // in.
    Run(*w, 10);
    w->Hide(false);
    log.clear();
    int answer = 0;
    for (int i = 0; i < 40 && !w->closed; ++i) {
        EXPECT_EQ(w->OnMouseDown(1), MSG_RESULT_HANDLED) << "no input while it closes, frame " << i;
        Tick(20);
        answer = w->Update();
    }
    EXPECT_EQ(answer, WINDOW_UPDATE_CLOSED);
    // How many updates the closing takes is not the point here, so those entries are removed and
    // the rest can be compared exactly.
    log.erase(std::remove(log.begin(), log.end(), "W:update"), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"W:hidden", "c:hidden"})) << "never shown";
    EXPECT_FLOAT_EQ(w->current->position.y, -384.0f);
    // It opens normally afterwards.
    log.clear();
    w->Show(false);
    // The log was cleared before Show, so the entry found must belong to this new opening: the
    // broken-off one leaves nothing behind that blocks it.
    EXPECT_GT(RunUntil(*w, "c:shown"), 0);
}

TEST_F(WindowEffects, ReleaseWaitsForTheClosingUnlessTheWindowReopens) {
    WritePng("white.png", 4, 4, 0xffffffffu);
    Mount();
    auto w = KELTest::Describe("<w _name='W'><background>white.png</background></w>", &log);
    w->LoadResources();
    EXPECT_EQ(RefCount("white.png"), 1);
    w->LoadResources();
    EXPECT_EQ(RefCount("white.png"), 1) << "loaded once";
    w->Show(false);
    // Asked for during the opening, the release is only noted in releasePending. The textures stay
    // until the closing has ended, otherwise the window would be drawn without them.
    w->ReleaseResources();
    EXPECT_TRUE(w->releasePending);
    EXPECT_TRUE(w->resourcesLoaded);
    Run(*w, 30);
    w->Hide(false);
    Run(*w, 30);
    EXPECT_FALSE(w->resourcesLoaded);
    EXPECT_FALSE(w->releasePending);
    EXPECT_EQ(RefCount("white.png"), 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "W:released"), log.end());

    // Reopened by its on-hidden closure: the textures stay.
    w->LoadResources();
    w->Show(false);
    Run(*w, 30);
    // The closure receives the window itself and calls Show from inside the update that ends the
    // closing, so the pending release finds the window open again.
    w->onHidden = {w.get(), [](void* self) { static_cast<KCWindow*>(self)->Show(false); }};
    w->Hide(false);
    w->ReleaseResources();
    Run(*w, 30);
    EXPECT_TRUE(w->shown);
    EXPECT_TRUE(w->resourcesLoaded);
    EXPECT_EQ(RefCount("white.png"), 1);
    // Without removing the closure every closing would reopen the window and the pending release
    // would never get its turn.
    w->onHidden = {};
    w->Hide(false);
    // The closing took 25 or 26 of the last 30 frames, so the reopening is only a few frames old
    // when this Hide comes. 60 frames leave ample time for it to close.
    Run(*w, 60);
    EXPECT_FALSE(w->resourcesLoaded) << "the release still pending runs at the next closing";
}

TEST_F(WindowEffects, DescriptionBotsRestartAtEveryOpening) {
    auto w = KELTest::Describe(R"(<w _name='W' _typeOpen='SH_MOMENTAL'>
        <GUI><PROBE ID='1'/><PROBE ID='2'/><PROBE ID='3'/></GUI>
        <bots>
          <bot><param key='type' value='show'/><param key='gui' value='1|2'/><param key='time' value='0.2'/></bot>
          <bot><param key='type' value='hide'/><param key='gui' value='3'/><param key='time' value='0'/></bot>
          <bot><param key='type' value='move'/><param key='gui' value='3'/><param key='time' value='0.2'/>
               <param key='position_begin' value='0 0 0'/><param key='position_end' value='100 50 0'/></bot>
          <bot><param key='type' value='move'/><param key='gui' value='99'/><param key='time' value='1'/></bot>
          <bot><param key='type' value='spin'/><param key='gui' value='1'/></bot>
        </bots></w>)");
    w->Show(false);
    // Five descriptions give four bots: 'gui' with '1|2' makes one for each of the two widgets,
    // the hide and the move of widget 3 add one each, and widget 99 and 'spin' add none.
    EXPECT_EQ(w->bots.objects.size(), 4u) << "a bot naming no widget and an unknown type are skipped";
    EXPECT_FALSE(w->gui->root->FindById(1)->visible) << "shown bots hide their widget until they start";
    // 20 frames are 0.4 s, twice the longest bot time. Widget 3 is hidden at once by its zero-time
    // bot, yet its move still runs through to 100.
    Run(*w, 20);
    EXPECT_TRUE(w->gui->root->FindById(1)->visible);
    EXPECT_EQ(w->gui->root->FindById(2)->alpha, 1.0f);
    EXPECT_FALSE(w->gui->root->FindById(3)->visible);
    EXPECT_EQ(w->gui->root->FindById(3)->transform->position.x, 100.0f);
    w->Hide(false);
    Run(*w, 30);
    // Made visible by hand, so that finding it hidden after the next Show can only be the work of
    // a newly started bot.
    w->gui->root->FindById(1)->SetVisible(true);
    w->Show(false);
    EXPECT_EQ(w->bots.objects.size(), 4u) << "rebuilt, not added to";
    EXPECT_FALSE(w->gui->root->FindById(1)->visible);
}

}  // namespace
