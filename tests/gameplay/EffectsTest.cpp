// The cell effects, the scripted drags and the scripted commands: timing as
// order and accumulated-time thresholds, the token forms and their defaults,
// blocking, "effect_end", undo from inside the done event; the staged
// sequencer and the command bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/bots/G_EFFECT.h"
#include "engine/bots/KCBot_LerpT.h"
#include "engine/bots/KC_BOT_SLEEP.h"
#include "engine/bots/KelEffects.h"
#include "game/gameplay/GG_EFFECT_BONUS.h"
#include "game/gameplay/gcHintFlight.h"
#include "game/gameplay/gcBot_Elements.h"
#include "game/gameplay/gcBot_Message.h"
#include "tests/gameplay/PuzzleFixture.h"

using namespace PuzzleTest;

namespace {

using Strings = std::vector<std::string>;

// An animation of `frames` frames at `fps` that plays once.
KEL::G_ANIMATION Animation(int frames, float fps) {
    KEL::G_ANIMATION a;
    a.SetFrameCount(frames);
    a.fps = fps;
    a.loop = false;
    return a;
}

}  // namespace

class EffectsTest : public PuzzleFixture {
protected:
    void SetUp() override {
        board.animations["square"] = Animation(4, 4.0f);  // one second
        board.animations["cross"] = Animation(2, 4.0f);
        board.animations["hint"] = Animation(1, 10.0f);
    }
    // Runs the process at `dt` a frame until `done` holds or `limit` seconds
    // passed; the seconds run.
    template <class F>
    float RunUntil(F done, float dt = 0.05f, float limit = 30.0f) {
        KEL::g_FrameDelta = dt;
        float t = 0.0f;
        while (!done() && t < limit) {
            process.Update();
            t += dt;
        }
        return t;
    }
    int PlayingEffects() {
        int n = 0;
        for (gcElement* cell : process.List(gcProcess::kAllCells)) n += cell->effect.playing ? 1 : 0;
        return n;
    }
};

// "effect_start" "cell" with a positive time plays the animation once (its
// own length, 1 s), not for the time given; time 0 repeats every length +
// pause until "effect_end".
TEST_F(EffectsTest, CellEffectPlaysOnceOrRepeats) {
    ASSERT_TRUE(Load({"#####"}));
    process.ExecuteScript({"effect_start", "cell", "cell", "0 0|2 0|9 9", "2.0", "0", "0", "square"});
    ASSERT_EQ(process.EffectBots().objects.size(), 1u);
    const float t = RunUntil([&] { return process.EffectBots().objects.empty(); });
    EXPECT_GE(t, 1.0f);
    EXPECT_LT(t, 1.2f);
    EXPECT_EQ(PlayingEffects(), 0);  // stopped at the end

    process.ExecuteScript({"effect_start", "cell", "cell", "1 0|3 0", "0", "0", "0.5", "square"});
    int starts = 0;
    bool was = false;
    KEL::g_FrameDelta = 0.05f;
    for (int i = 0; i < 100; ++i) {  // 5 seconds: starts at 0, 1.5, 3.0, 4.5
        process.Update();
        const bool playing = Cell(1, 0)->effect.playing;
        starts += playing && !was ? 1 : 0;
        was = playing;
    }
    EXPECT_EQ(starts, 4);
    EXPECT_FALSE(process.EffectBots().objects.empty());
    process.ExecuteScript({"effect_end"});
    EXPECT_TRUE(process.EffectBots().objects.empty());
    EXPECT_EQ(PlayingEffects(), 0);
}

// A random effect over 4 cells, step 0.5, total 1.0: one full round of the 4
// cells (2 s), each cell once, then it ends: the total is checked only when
// a round is complete.
TEST_F(EffectsTest, RandomEffectPlaysWholeRounds) {
    ASSERT_TRUE(Load({"##..", "...."}));
    process.ExecuteScript({"effect_start", "random", "cell", "0 0|1 0|2 0|3 0", "1.0", "0", "0.5", "cross"});
    std::vector<std::pair<float, int>> plays;
    KEL::g_FrameDelta = 0.1f;
    float t = 0.0f;
    while (!process.EffectBots().objects.empty() && t < 10.0f) {
        // A cell that played has the animation's two frames (the last one
        // is stopped at once by the effect's end).
        std::vector<int> before;
        for (int c = 0; c < 4; ++c) before.push_back(Cell(c, 0)->effect.frameCount);
        process.Update();
        t += 0.1f;
        for (int c = 0; c < 4; ++c) {
            if (before[static_cast<std::size_t>(c)] != 2 && Cell(c, 0)->effect.frameCount == 2) plays.push_back({t, c});
        }
    }
    ASSERT_EQ(plays.size(), 4u);
    std::vector<int> cells;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_GE(plays[i].first, 0.5f * static_cast<float>(i + 1) - 1e-3f) << i;
        cells.push_back(plays[i].second);
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GE(t, 2.0f);
    EXPECT_LT(t, 2.4f);
}

// The sweep over a 10 x 10 board with time 0 takes 5 s and plays every cell
// in the order of its diagonal; a single cell is never crossed properly.
TEST_F(EffectsTest, SweepCrossesTheBoardInFiveSeconds) {
    ASSERT_TRUE(Load(std::vector<std::string>(10, "#.........")));
    process.ExecuteScript({"effect_start", "line", "all", "0", "0", "square"});
    std::map<std::pair<int, int>, float> reached;
    KEL::g_FrameDelta = 0.05f;
    float t = 0.0f;
    while (!process.EffectBots().objects.empty() && t < 10.0f) {
        process.Update();
        t += 0.05f;
        for (gcElement* cell : process.List(gcProcess::kAllCells)) {
            if (cell->effect.playing && !reached.count({cell->column, cell->row})) {
                reached[{cell->column, cell->row}] = t;
            }
        }
    }
    EXPECT_GE(t, 5.0f);
    EXPECT_LT(t, 5.3f);
    // Every cell plays, nearer the top-left first.
    EXPECT_EQ(reached.size(), 100u);
    auto at = [&](int c, int r) { return reached[std::make_pair(c, r)]; };
    EXPECT_LT(at(1, 0), at(5, 5));
    EXPECT_LT(at(5, 5), at(9, 8));
    EXPECT_FLOAT_EQ(at(3, 4), at(4, 3));

    // With a start delay the line slides only after it: nothing plays in the
    // first second, the sweep ends one duration later.
    ASSERT_TRUE(Load(std::vector<std::string>(5, "#....")));
    process.ExecuteScript({"effect_start", "line", "all", "1", "1", "square"});
    const float firstPlay = RunUntil([&] { return PlayingEffects() > 0; });
    EXPECT_GE(firstPlay, 1.0f);
    const float end = firstPlay + RunUntil([&] { return process.EffectBots().objects.empty(); });
    EXPECT_GE(end, 2.0f);
    EXPECT_LT(end, 2.3f);

    ASSERT_TRUE(Load({"#"}));
    process.ExecuteScript({"effect_start", "line", "all", "1", "0", "square"});
    RunUntil([&] { return process.EffectBots().objects.empty(); });
    EXPECT_EQ(PlayingEffects(), 0);
}

// A fill from (0, 0) to (3, 1) over 3 s selects (0, 0) .. (3, 0), one cell a
// second, and opens them at 4 s; "effect_end" during a fill opens at once.
TEST_F(EffectsTest, FillDragsLikeAPlayerAndOpens) {
    ASSERT_TRUE(Load({"####", "...."}));
    process.ExecuteScript({"fill", "0 0", "3 1", "3", "0"});
    recorder.only = {EV_SELECTION_BEGAN, EV_SELECTION_EXTENDED, EV_CELL_RIGHT, EV_OPEN_DONE};
    std::vector<std::pair<float, std::string>> timeline;
    KEL::g_FrameDelta = 0.1f;
    float t = 0.0f;
    while (t < 6.0f) {
        process.Update();
        t += 0.1f;
        for (const std::string& e : recorder.Take()) timeline.push_back({t, e});
    }
    ASSERT_EQ(timeline.size(), 9u);
    EXPECT_EQ(timeline[0].second, "EV_SELECTION_BEGAN 0,0+");
    const float steps[] = {1.0f, 2.0f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(timeline[static_cast<std::size_t>(i) + 1].second,
                  "EV_SELECTION_EXTENDED " + std::to_string(i + 1) + ",0+");
        EXPECT_GE(timeline[static_cast<std::size_t>(i) + 1].first, steps[i] - 1e-3f);
        EXPECT_LT(timeline[static_cast<std::size_t>(i) + 1].first, steps[i] + 0.25f);
    }
    EXPECT_EQ(timeline[8].second, "EV_OPEN_DONE 4");
    EXPECT_GE(timeline[4].first, 4.0f - 1e-3f);
    EXPECT_LT(timeline[8].first, 4.4f);
    EXPECT_TRUE(process.EffectBots().objects.empty());

    // A fill from a cell to itself opens it after its whole time.
    ASSERT_TRUE(Load({"##"}));
    process.ExecuteScript({"fill", "1 0", "1 0", "2", "0"});
    recorder.only = {EV_CELL_RIGHT};
    recorder.Take();
    const float opened = RunUntil([&] { return !recorder.events.empty(); }, 0.1f);
    EXPECT_GE(opened, 2.0f);
    EXPECT_LT(opened, 2.4f);

    // "effect_end" while the drag is at its second cell: extends to the end
    // and opens now, then no bot is left.
    ASSERT_TRUE(Load({"####"}));
    process.ExecuteScript({"fill", "0 0", "3 0", "30", "0"});
    RunUntil([&] { return process.List(gcProcess::kSelection).size() == 2; }, 0.5f);
    recorder.only = {EV_CELL_RIGHT, EV_OPEN_DONE};
    recorder.Take();
    process.ExecuteScript({"effect_end"});
    EXPECT_TRUE(process.EffectBots().objects.empty());
    Frames(2, 0.0f);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_RIGHT 0,0", "EV_CELL_RIGHT 1,0", "EV_CELL_RIGHT 2,0",
                                        "EV_CELL_RIGHT 3,0", "EV_OPEN_DONE 4"}));
}

// The token forms: short commands read missing tokens as empty (0, (0, 0),
// false); the tool only with exactly six tokens; unknown commands and
// unknown animations do nothing.
TEST_F(EffectsTest, ScriptTokensAndTheirDefaults) {
    EXPECT_EQ(gcProcess::ParseTool("cross"), GEElement::EMPTY);
    EXPECT_EQ(gcProcess::ParseTool("Cross"), GEElement::FILLED);
    EXPECT_EQ(gcProcess::ParseKind("line"), 0);
    EXPECT_EQ(gcProcess::ParseKind("cell"), 2);
    EXPECT_EQ(gcProcess::ParseKind("zigzag"), 1);
    EXPECT_EQ(gcProcess::ParseTarget("filled_and_opened"), 2);
    EXPECT_EQ(gcProcess::ParseTarget("selected"), 3);
    EXPECT_EQ(gcProcess::ParseTarget("cell"), 4);
    EXPECT_EQ(gcProcess::ParseTarget("?"), 0);
    EXPECT_EQ(gcProcess::ParsePoint("4"), (gcCellPoint{0, 0}));

    struct Case {
        gcProcess::Tokens tokens;
        std::size_t bots;        // effect bots started
        GEElement::Type tool;    // of a drag bot
    };
    const Case cases[] = {
        {{"fill", "0 0", "2 0", "1", "0"}, 1, GEElement::FILLED},
        {{"fill", "0 0", "2 0", "1", "0", "cross"}, 1, GEElement::EMPTY},
        {{"fill", "0 0", "2 0", "1", "0", "pencil"}, 1, GEElement::FILLED},
        {{"fill", "0 0", "2 0", "1", "0", "cross", "extra"}, 1, GEElement::FILLED},
        {{"selection", "0 0", "2 0", "1", "0", "cross"}, 1, GEElement::EMPTY},
        {{"fill"}, 1, GEElement::FILLED},
        {{"selection"}, 1, GEElement::FILLED},
        {{"effect_start"}, 0, GEElement::FILLED},
        {{"effect_start", "cell", "cell"}, 0, GEElement::FILLED},
        {{"effect_start", "cell", "all", "0", "0", "0", "nosuch"}, 0, GEElement::FILLED},
        {{"effect_start", "line", "filled_and_opened", "0", "0", "square"}, 0, GEElement::FILLED},
        {{"effect_start", "random", "filled_and_opened", "0", "0", "0.2", "square"}, 1, GEElement::FILLED},
        {{"effect_start", "random", "filled", "2", "0", "0.2", "hint"}, 1, GEElement::FILLED},
        {{"make_bonus"}, 0, GEElement::FILLED},
        {{"block"}, 0, GEElement::FILLED},
        {{"is_block"}, 0, GEElement::FILLED},
        {{"undo"}, 0, GEElement::FILLED},
        {{"reset_selection"}, 0, GEElement::FILLED},
        {{"teleport", "0 0"}, 0, GEElement::FILLED},
        {{}, 0, GEElement::FILLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokens.empty() ? std::string("(none)") : c.tokens[0] + " x" + std::to_string(c.tokens.size()));
        ASSERT_TRUE(Load({"#..", "..."}));
        process.ExecuteScript(c.tokens);
        ASSERT_EQ(process.EffectBots().objects.size(), c.bots);
        if (const auto* drag = c.bots == 1 ? dynamic_cast<gcBot_ElementsFill*>(process.EffectBots().objects[0])
                                           : nullptr) {
            EXPECT_EQ(drag->tool, c.tool);
        }
    }
    // "make_bonus" with no point marks (0, 0); points off the grid nothing.
    ASSERT_TRUE(Load({"#..", "..."}));
    process.ExecuteScript({"make_bonus"});
    EXPECT_TRUE(Cell(0, 0)->bonus);
    process.ExecuteScript({"make_bonus", "7 7"});
    process.ExecuteScript({"make_bonus", "2 1"});
    EXPECT_TRUE(Cell(2, 1)->bonus);
}

// Blocked cells refuse the player's drags but not the scripts'; "block" with
// an animation plays it once on the blocked cells; "is_block" "false" alone
// unblocks all without an effect.
TEST_F(EffectsTest, BlockedCellsRefuseThePlayerButNotScripts) {
    ASSERT_TRUE(Load({"###", "..."}));
    process.ExecuteScript({"block", "0 0|1 0|5 5", "true", "cross"});
    EXPECT_TRUE(Cell(0, 0)->blocked);
    EXPECT_TRUE(Cell(1, 0)->blocked);
    EXPECT_FALSE(Cell(2, 0)->blocked);
    ASSERT_EQ(process.EffectBots().objects.size(), 1u);
    Frames(1, 0.05f);
    EXPECT_EQ(PlayingEffects(), 2);
    RunUntil([&] { return process.EffectBots().objects.empty(); });
    EXPECT_EQ(PlayingEffects(), 0);

    EXPECT_FALSE(process.BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::FILLED, {2, 0}, false));
    EXPECT_FALSE(process.ExtendSelection(GEElement::FILLED, {1, 0}, false));
    process.CancelSelection(true);
    process.ExecuteScript({"fill", "0 0", "2 0", "0.2", "0"});
    RunUntil([&] { return process.EffectBots().objects.empty(); });
    Frames(2, 0.0f);
    EXPECT_TRUE(Cell(0, 0)->opened);
    EXPECT_TRUE(Cell(2, 0)->opened);

    process.ExecuteScript({"is_block", "1"});
    for (gcElement* cell : process.List(gcProcess::kAllCells)) EXPECT_TRUE(cell->blocked);
    EXPECT_FALSE(process.BeginSelectionAt(GEElement::EMPTY, {1, 1}, false));
    process.ExecuteScript({"is_block", "false"});
    EXPECT_TRUE(process.EffectBots().objects.empty());
    for (gcElement* cell : process.List(gcProcess::kAllCells)) EXPECT_FALSE(cell->blocked);
    // "reset_selection" ends a player's drag without the cancel events.
    ASSERT_TRUE(process.BeginSelectionAt(GEElement::EMPTY, {0, 1}, false));
    recorder.Take();
    process.ExecuteScript({"reset_selection"});
    EXPECT_FALSE(process.IsSelecting());
    EXPECT_TRUE(recorder.Take().empty());
}

// "undo" sent from inside the done event of the command it undoes: the
// events keep their order and the command lives until the update returns.
TEST_F(EffectsTest, UndoFromInsideTheDoneEvent) {
    struct Tutor : KEL::gListener {
        gcProcess* process = nullptr;
        void OnWrong(const std::vector<gcElement*>*) { process->ExecuteScript({"undo"}); }
    } tutor;
    tutor.process = &process;
    tutor.Slot(EV_OPEN_DONE_WITH_ERRORS) = KEL::MakeClosure<&Tutor::OnWrong>(&tutor);
    dispatcher.AddListener(&tutor);
    ASSERT_TRUE(Load({"#..."}));
    recorder.only = {EV_CELL_RIGHT, EV_CELL_WRONG, EV_OPEN_DONE_WITH_ERRORS, EV_OPEN_UNDONE};
    Reveal({0, 0}, {2, 0}, GEElement::FILLED);
    EXPECT_EQ(recorder.Take(), (Strings{"EV_CELL_RIGHT 0,0", "EV_CELL_WRONG 1,0", "EV_CELL_WRONG 2,0",
                                        "EV_OPEN_DONE_WITH_ERRORS 3", "EV_OPEN_UNDONE 3"}));
    EXPECT_TRUE(process.History().History().empty());
    EXPECT_FALSE(Cell(1, 0)->opened);
    EXPECT_FLOAT_EQ(process.GetProgress(), 0.0f);
    dispatcher.RemoveListener(&tutor);
}

// Stages run one after another, the next starting at the next update; each
// stage's callback gets its target; a sequencer whose last stage ends is
// deleted by the effect update in that same frame.
TEST(EffectSequencer, StagesRunInTurnAndTheLastEndsTheEffect) {
    struct Log {
        std::vector<std::string> lines;
        static void End(void* self, int target) {
            static_cast<Log*>(self)->lines.push_back("end " + std::to_string(target));
        }
    } log;
    auto* effect = new G_EFFECT_T<int>;
    effect->AddStage(1, &log, &Log::End);
    effect->AddBot(new KEL::KC_BOT_SLEEP(0.25f, nullptr));
    effect->AddBot(new KEL::KC_BOT_SLEEP(0.1f, nullptr));
    effect->AddStage(2, &log, &Log::End);
    effect->AddBot(new KEL::KC_BOT_SLEEP(0.1f, nullptr));
    std::vector<G_EFFECT_BASE*> effects{effect};
    KEL::g_FrameDelta = 0.1f;
    int frames = 0;
    while (!effects.empty() && frames < 20) {
        KEL::UpdateEffects(effects);
        ++frames;
        if (log.lines.size() == 1 && frames < 10) EXPECT_EQ(effect->StageCount(), 1u);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"end 1", "end 2"}));
    EXPECT_EQ(frames, 4);  // 0.25 s in 3 frames, then 0.1 s in the next
    KEL::g_FrameDelta = 0.0f;

    // Without a stage a sequencer never ends.
    G_EFFECT_BASE empty;
    EXPECT_FALSE(empty.Update());
}

// The two-point lerp: from, then the straight line, then the end.
TEST(EffectSequencer, LerpMovesAPointAndFinishes) {
    KS_VECTOR2 point{};
    KCBot_LerpT<KS_VECTOR2> lerp({0, 0}, {10, 20}, 1.0f, &point);
    KEL::g_FrameDelta = 0.25f;
    lerp.Message(MSG_UPDATE, 0, 0, 0, nullptr);  // the start delay
    lerp.Message(MSG_UPDATE, 0, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(point.x, 2.5f);
    EXPECT_FLOAT_EQ(point.y, 5.0f);
    int result = 0;
    for (int i = 0; i < 3; ++i) result = lerp.Message(MSG_UPDATE, 0, 0, 0, nullptr);
    EXPECT_EQ(result, MSG_RESULT_DONE);
    EXPECT_FLOAT_EQ(point.x, 10.0f);
    KCBot_LerpT<KS_VECTOR2> instant({1, 1}, {3, 3}, 0.0f, &point);
    instant.Message(MSG_UPDATE, 0, 0, 0, nullptr);
    EXPECT_EQ(instant.Message(MSG_UPDATE, 0, 0, 0, nullptr), MSG_RESULT_DONE);
    EXPECT_FLOAT_EQ(point.x, 3.0f);
    KEL::g_FrameDelta = 0.0f;
}

// The command bot sends its command when its delay has run, once: a finish
// before that sends it, a finish after it does not send it again.
TEST(CommandBot, SendsItsCommandOnce) {
    struct Sink : gcCommandSink {
        std::vector<std::string> sent;
        void SendCommand(const std::string& command) override { sent.push_back(command); }
    } sink;
    KEL::g_FrameDelta = 0.1f;
    gcBot_Message late(&sink, "gameplay::process::undo", 0.25f);
    late.Message(MSG_UPDATE, 0, 0, 0, nullptr);
    late.Message(MSG_UPDATE, 0, 0, 0, nullptr);
    EXPECT_TRUE(sink.sent.empty());
    late.Message(MSG_UPDATE, 0, 0, 0, nullptr);
    EXPECT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(late.Message(MSG_UPDATE, 0, 0, 0, nullptr), MSG_RESULT_DONE);
    late.Message(MSG_FINISH, 0, 0, 0, nullptr);
    EXPECT_EQ(sink.sent.size(), 1u);

    gcBot_Message early(&sink, "gameplay::tutorial::next_step", 5.0f);
    early.Message(MSG_FINISH, 0, 0, 0, nullptr);
    EXPECT_EQ(sink.sent.back(), "gameplay::tutorial::next_step");
    EXPECT_EQ(sink.sent.size(), 2u);
    KEL::g_FrameDelta = 0.0f;
}

// The bonus reward's amount replaces its animation, formatted from the
// text's format.
TEST(BonusReward, AmountIsFormattedFromTheText) {
    GG_EFFECT_BONUS reward;
    reward.text = L"+%i";
    GG_EFFECT_BONUS copy(reward);
    copy.SetValue(15);
    EXPECT_TRUE(copy.textShown);
    EXPECT_EQ(copy.text, L"+15");
    EXPECT_FALSE(reward.textShown);
    // Three stages: the play, the flight, the fade.
    GG_EFFECT_BONUS::Flight* flight = copy.StartFlight(100.0f, 200.0f, nullptr, nullptr, nullptr);
    EXPECT_EQ(flight->StageCount(), 3u);
    delete flight;
}

// The hint flies from the animation's first place to the cell's centre and
// then calls its arrival with the cell; later flights leave from the same
// first place; the arrival hides the animation.
TEST_F(EffectsTest, HintFliesToTheCellAndArrives) {
    ASSERT_TRUE(Load({"#...", "...#"}));
    gcHintFlight flight;
    flight.speed = 400.0f;
    flight.deflection1 = -50;
    KEL::G_ANIMATION star = Animation(4, 10.0f);
    star.mesh.transform->position = KS_VECTOR3{900.0f, 600.0f, 0.0f};
    gcHintFlight::SetVisible(star, false);
    struct Arrivals {
        std::vector<gcElement*> cells;
        static void Arrived(void* self, gcElement* cell) { static_cast<Arrivals*>(self)->cells.push_back(cell); }
    } arrivals;
    for (gcElement* target : {Cell(3, 1), Cell(0, 0)}) {
        std::vector<G_EFFECT_BASE*> effects{flight.Start(star, target, &arrivals, &Arrivals::Arrived)};
        EXPECT_EQ(star.vertexArray[0].color, 0xFFFFFFFFu);
        EXPECT_TRUE(star.playing);
        // From the first place every time.
        EXPECT_FLOAT_EQ(star.mesh.transform->position.x, 900.0f);
        KEL::g_FrameDelta = 1.0f / 30.0f;
        int frames = 0;
        while (!effects.empty() && frames < 300) {
            KEL::UpdateEffects(effects);
            ++frames;
        }
        ASSERT_TRUE(effects.empty());
        EXPECT_EQ(arrivals.cells.back(), target);
        EXPECT_NEAR(star.mesh.transform->position.x, target->transform.position.x, 0.5f);
        EXPECT_NEAR(star.mesh.transform->position.y, target->transform.position.y, 0.5f);
        // About 700 pixels at 400 a second.
        EXPECT_GT(frames, 30);
        flight.Arrive(star);
        EXPECT_EQ(star.vertexArray[0].color & 0xFF000000u, 0u);
        EXPECT_TRUE(flight.finish.system.emitting == false || flight.finish.system.emissionTimeLeft > 0.0f);
        EXPECT_FALSE(flight.follow.system.emitting);
    }
    EXPECT_EQ(arrivals.cells.size(), 2u);
}

// The bonus reward: one play of its animation on the cell, the flight to the
// shared end, then the amount drifts and fades; each stage ends with its
// callback.
TEST_F(EffectsTest, BonusRewardStagesEndInTurn) {
    GG_EFFECT_BONUS::s_endPosition = {50.0f, 190.0f};
    GG_EFFECT_BONUS::s_speed = 1000.0f;
    GG_EFFECT_BONUS::s_motionTime = 0.5f;
    GG_EFFECT_BONUS::s_endOffset = {0.0f, -30.0f};
    GG_EFFECT_BONUS reward;
    reward.animation = Animation(4, 8.0f);  // half a second
    reward.text = L"+%i";
    reward.style.colour = 0xFFC98A12u;
    struct Log {
        std::vector<std::string> lines;
        static void Arrived(void* self, GG_EFFECT_BONUS* r) {
            r->SetValue(5);
            static_cast<Log*>(self)->lines.push_back("arrived");
        }
        static void Done(void* self, GG_EFFECT_BONUS*) { static_cast<Log*>(self)->lines.push_back("done"); }
    } log;
    std::vector<G_EFFECT_BASE*> effects{reward.StartFlight(300.0f, 400.0f, &log, &Log::Arrived, &Log::Done)};
    EXPECT_TRUE(reward.animation.playing);
    KEL::g_FrameDelta = 0.05f;
    float t = 0.0f;
    float arrivedAt = 0.0f;
    while (!effects.empty() && t < 10.0f) {
        KEL::UpdateEffects(effects);
        t += 0.05f;
        if (arrivedAt == 0.0f && !log.lines.empty()) arrivedAt = t;
        if (t < 0.45f) EXPECT_FALSE(reward.follow.system.emitting);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"arrived", "done"}));
    EXPECT_GT(arrivedAt, 0.5f);
    EXPECT_EQ(reward.text, L"+5");
    EXPECT_NEAR(reward.animation.mesh.transform->position.x, 50.0f, 0.5f);
    EXPECT_LT(reward.textTransform.position.y, -20.0f);  // drifted by the end offset
    EXPECT_EQ(reward.style.colour & 0xFF000000u, 0u);  // faded out
    GG_EFFECT_BONUS::s_endPosition = {};
    GG_EFFECT_BONUS::s_speed = 1.0f;
    GG_EFFECT_BONUS::s_motionTime = 1.0f;
    GG_EFFECT_BONUS::s_endOffset = {};
}
