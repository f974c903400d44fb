// The level controller's states: level start in tutorial and regular packs,
// the tools of the buttons, pause and resume, the win's timing, the loss and
// its confirmations, one finish and one heart per level, hints across an
// unload, and the input a finished level takes.
#include <gtest/gtest.h>

#include "engine/sound/KCSoundGroup.h"
#include "engine/core/KelRandom.h"
#include "game/gameplay/gcGameEvents.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace PuzzleTest;

class GameplayState : public GameplayFixture {};

namespace {
constexpr GEElement::Type kFill = GEElement::FILLED;
constexpr GEElement::Type kCross = GEElement::EMPTY;
}  // namespace

// A start reads the allowance and the starting hints (one in a tutorial
// level, the player's "hint_start" otherwise), counts the play, unblocks
// every cell (also in a tutorial level), turns check mode on and shows the
// controls.
TEST_F(GameplayState, LevelStartInTutorialAndRegularPacks) {
    player->items["hint_start"] = 2;
    player->items["error"] = 5;
    struct Case {
        int category;
        unsigned hints;
    };
    for (const Case c : {Case{KCPack::kTutorial, 1}, Case{KCPack::kRegular, 2}}) {
        SCOPED_TRACE(c.category);
        KCPack& pack = MakePack("pack", c.category, 1);
        gameplay->controls.CheckMode()->SetTool(false);
        gameplay->OnMessageText("control::hint::visible::false");
        recorder.only = {EV_LEVEL_STARTED};
        ASSERT_TRUE(Start({"#.", ".#"}, pack));
        EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_LEVEL_STARTED"}));
        EXPECT_TRUE(gameplay->active);
        EXPECT_FALSE(gameplay->paused);
        EXPECT_EQ(gameplay->allowance, 5);
        EXPECT_EQ(gameplay->view.errors.allowance, 5);
        EXPECT_EQ(gameplay->results.hintsAvailable, c.hints);
        EXPECT_EQ(gameplay->controls.Hint()->count, static_cast<int>(c.hints));
        EXPECT_TRUE(gameplay->controls.Hint()->visible);
        EXPECT_TRUE(gameplay->controls.IsCheckModeOn());
        EXPECT_EQ(Level(pack, 0)->GetProperty("play_count")->asUnsigned, 1u);
        for (gcElement* cell : gameplay->process.List(gcProcess::kAllCells)) EXPECT_FALSE(cell->blocked);
        // A restart keeps the path, resets the counters and counts a play.
        Open({0, 0}, {0, 0}, kFill);
        const std::string path = gameplay->levelPath;
        gameplay->OnMessageText("restart");
        EXPECT_EQ(gameplay->levelPath, path);
        EXPECT_EQ(gameplay->results.money, 0);
        EXPECT_EQ(gameplay->process.GetProgress(), 0.0f);
        EXPECT_EQ(Level(pack, 0)->GetProperty("play_count")->asUnsigned, 2u);
        EXPECT_EQ(host.tutorialSteps.back(), 0);
        recorder.Take();
        gameplay->Unload();
    }
    // Without a current player nothing loads.
    players.current = nullptr;
    KCPack& pack = MakePack("pack", 0, 1);
    EXPECT_FALSE(Start({"#."}, pack));
    EXPECT_FALSE(gameplay->active);
}

// A level refused in one of its parts leaves nothing behind.
TEST_F(GameplayState, RefusedLevelLeavesNoLevel) {
    KCPack& pack = MakePack("pack", 0, 1);
    Layout broken;
    broken.cell = "0 0";
    recorder.only = {EV_LEVEL_STARTED};
    EXPECT_FALSE(Start({"#."}, pack, 0, broken));
    EXPECT_FALSE(gameplay->active);
    EXPECT_TRUE(gameplay->levelPath.empty());
    EXPECT_TRUE(gameplay->process.List(gcProcess::kAllCells).empty());
    EXPECT_EQ(Level(pack, 0)->GetProperty("play_count")->asUnsigned, 0u);
    EXPECT_TRUE(recorder.Take().empty());
}

// The tool of each button with check mode on and off, and the tool of the
// held buttons from their input states (255, just released, reads below 0).
TEST_F(GameplayState, ToolsOfButtonsAndHeldButtons) {
    struct ButtonCase {
        int button;
        bool on;
        GEElement::Type tool;
    };
    for (const ButtonCase c : {ButtonCase{1, true, kFill}, ButtonCase{1, false, kCross}, ButtonCase{2, true, kCross},
                               ButtonCase{2, false, kFill}, ButtonCase{4, true, kFill}, ButtonCase{4, false, kFill}}) {
        gameplay->controls.CheckMode()->SetTool(c.on);
        EXPECT_EQ(gameplay->ToolForButton(c.button), c.tool) << c.button << " " << c.on;
    }
    gameplay->controls.CheckMode()->SetTool(true);
    struct HeldCase {
        std::uint8_t left;
        std::uint8_t right;
        GEElement::Type tool;
    };
    const HeldCase held[] = {
        {255, 0, kCross},  {255, 40, kCross}, {0, 0, kFill},   {0, 3, kCross}, {0, 255, kFill},
        {5, 0, kFill},     {5, 255, kFill},   {5, 3, kFill},   {3, 5, kCross}, {4, 4, kCross},
    };
    for (const HeldCase& c : held) {
        Button(1, c.left);
        Button(2, c.right);
        EXPECT_EQ(gameplay->ToolForHeldButtons(), c.tool) << int(c.left) << " " << int(c.right);
    }
}

// A press with both buttons held cancels a drag and is consumed; with no
// drag it falls through and starts one with the pressed button's tool.
TEST_F(GameplayState, BothButtonsCancelADrag) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"##", ".."}, pack));
    PointAt(0, 0);
    Button(1, 1);
    EXPECT_EQ(gameplay->OnMouseDown(1), 0);
    EXPECT_TRUE(gameplay->process.IsSelecting());
    Button(2, 1);
    EXPECT_EQ(gameplay->OnMouseDown(2), MSG_RESULT_HANDLED);
    EXPECT_FALSE(gameplay->process.IsSelecting());
    EXPECT_EQ(gameplay->OnMouseDown(2), 0);  // nothing to cancel: a new drag
    EXPECT_TRUE(gameplay->process.IsSelecting());
    EXPECT_EQ(gameplay->process.CurrentTool(), kCross);
}

// Pausing twice queues one event; resuming when not paused queues none;
// the level time stands still while paused and the cells do not open.
TEST_F(GameplayState, PauseQueuesOnceAndFreezesTheLevel) {
    KCPack& pack = MakePack("pack", 0, 1);
    gameplay->OnMessageText("pause");  // no level: nothing
    EXPECT_FALSE(gameplay->paused);
    ASSERT_TRUE(Start({"##", ".."}, pack));
    recorder.only = {EV_PAUSED, EV_RESUMED};
    recorder.Take();
    gameplay->OnMessageText("resume");
    gameplay->OnMessageText("pause");
    gameplay->OnMessageText("pause");
    EXPECT_TRUE(recorder.Take().empty());  // queued to the end of the frame
    Frames(1, 0.5f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_PAUSED"}));
    EXPECT_EQ(gameplay->results.time, 0.0f);
    gameplay->process.BeginSelectionAt(kFill, {0, 0}, false);
    gameplay->process.ApplySelection(kFill, false);
    EXPECT_EQ(gameplay->Update(), -1);
    Frames(10, 0.5f);
    EXPECT_FALSE(gameplay->process.GetCell(0, 0)->opened);
    EXPECT_EQ(gameplay->OnMouseDown(1), 0);
    gameplay->OnMessageText("resume");
    Frames(4, 0.25f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_RESUMED"}));
    EXPECT_FLOAT_EQ(gameplay->results.time, 1.0f);
    EXPECT_TRUE(gameplay->process.GetCell(0, 0)->opened);
}

// The win on the fake clock: the sweep, "levelwin", the music lowered to 0.1
// for the length of "levelwin" (0 here: back at the next frame), the records
// and the save at once; the finish window as soon as the sweep has ended:
// its time t (the effects' "end_level_time", 1.0) and one play of the
// "end_level" sparkle on the last cell (0.1 s), after the level trophies
// and EV_FINISH_SHOWN. No still board follows the sweep.
// A second Finish changes nothing.
TEST_F(GameplayState, WinTimingOnTheFakeClock) {
    AddConfirm("GP_Finish");  // not a finish window: no results, still opens
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"#", "#"}, pack));
    KCSoundGroup* music = sounds.FindGroup("music");
    music->SetVolume(0.6f);
    recorder.only = {EV_LEVEL_FINISHED, EV_FINISH_SHOWN};
    recorder.Take();
    Sounds();
    ASSERT_TRUE(gameplay->process.BeginSelectionAt(kFill, {0, 0}, false));
    ASSERT_TRUE(gameplay->process.ExtendSelection(kFill, {0, 1}, false));
    ASSERT_TRUE(gameplay->process.ApplySelection(kFill, false));
    for (int i = 0; i < 5 && !gameplay->finished; ++i) Frames(1, 0.0f);
    ASSERT_TRUE(gameplay->finished);
    EXPECT_FLOAT_EQ(music->volume, 0.1f);  // lowered for "levelwin"
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"fulltileclick", "fulltileclick", "levelwin"}));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_LEVEL_FINISHED"}));
    EXPECT_TRUE(gameplay->inputBlocked);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(gameplay->process.EffectBots().objects.size(), 1u);  // the sweep
    Frames(2, 0.0f);  // a timer starts on its first update and ends on the next
    EXPECT_FLOAT_EQ(music->volume, 0.6f);  // back after a "levelwin" of length 0
    gameplay->Finish(false);               // ignored: the level has finished
    EXPECT_EQ(host.heartsLost, 0);
    EXPECT_TRUE(recorder.Take().empty());
    float t = 0.0f;
    while (recorder.events.empty() && t < 10.0f) {
        Frames(1, 0.1f);
        t += 0.1f;
    }
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_FINISH_SHOWN"}));
    EXPECT_NEAR(t, 1.1f, 0.15f);
    EXPECT_EQ(host.trophyChecks, 1);
    EXPECT_NE(windows->FindOpenWindow("GP_Finish"), nullptr);
    // A player music volume at or below 0.1 is left alone.
    gameplay->Unload();
    player->music_volume = 0.1f;
    music->SetVolume(0.1f);
    ASSERT_TRUE(Start({"#", "#"}, pack));
    Open({0, 0}, {0, 1}, kFill);
    EXPECT_FALSE(gameplay->musicDipped);
}

// The loss: "levelloose", input blocked at once, one heart, then after 2 s
// the restart confirmation (hearts left) or the empty-hearts one, which
// pause the level when shown; each answer.
TEST_F(GameplayState, LossFlowThroughEachConfirmationAnswer) {
    KCWindow_Confirm* restart = AddConfirm("Confirm_Restart_Finish");
    KCWindow_Confirm* empty = AddConfirm("confirm_restart_health_is_empty");
    AddConfirm("Fade_Transition");
    ASSERT_NE(restart, nullptr);
    ASSERT_NE(empty, nullptr);
    KCPack& pack = MakePack("pack", 0, 1);
    player->items["error"] = 1;
    struct Case {
        int hearts;
        KCWindow_Confirm* window;
        int answer;
        bool restarted;
    };
    const Case cases[] = {
        {2, restart, 1, true}, {2, restart, -1, false}, {2, restart, 0, false},
        {0, empty, 1, false},  {0, empty, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window->name << " " << c.answer);
        player->health.count = c.hearts;
        ASSERT_TRUE(Start({"#."}, pack));
        Sounds();
        Open({1, 0}, {1, 0}, kFill);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"errorclick", "levelloose"}));
        EXPECT_TRUE(gameplay->finished);
        EXPECT_FALSE(gameplay->TakesInput());
        EXPECT_EQ(host.heartsLost, 1);
        EXPECT_EQ(player->GetStatistic("fail_level_in_row") > 0, true);
        Frames(15, 0.1f);
        EXPECT_FALSE(gameplay->paused) << "the confirmation waits 2 s";
        Frames(10, 0.1f);
        ASSERT_TRUE(c.window->shown) << "open after 2 s";
        EXPECT_TRUE(gameplay->paused);
        const int lists = host.levelLists;
        c.window->OnControl(c.answer == 1 ? KCWindow_Confirm::kYes
                                          : (c.answer == -1 ? KCWindow_Confirm::kNo : KCWindow_Confirm::kCancel));
        Frames(10, 0.1f);
        if (c.restarted) {
            EXPECT_TRUE(gameplay->active);
            EXPECT_FALSE(gameplay->finished);
            EXPECT_FALSE(gameplay->paused);
            EXPECT_TRUE(gameplay->TakesInput());
            EXPECT_EQ(gameplay->results.mistakes, 0);
            EXPECT_EQ(host.levelLists, lists);
        } else {
            EXPECT_EQ(host.levelLists, lists + 1);
        }
        gameplay->Unload();
        host.heartsLost = 0;
    }
}

// One heart per lost level: leaving or restarting from the pause menu after
// the loss takes none more; the next level may cost one again.
TEST_F(GameplayState, OneHeartPerLostLevel) {
    KCPack& pack = MakePack("pack", 0, 1);
    player->items["error"] = 1;
    ASSERT_TRUE(Start({"#."}, pack));
    Open({1, 0}, {1, 0}, kFill);
    EXPECT_EQ(host.heartsLost, 1);
    gameplay->LoseHeartOnce();  // the pause menu's "leave"
    EXPECT_EQ(host.heartsLost, 1);
    gameplay->OnMessageText("restart");
    gameplay->LoseHeartOnce();  // leaving the new, unfinished play costs one
    EXPECT_EQ(host.heartsLost, 2);
}

// A loss blocks input at once even without any dialog window; moves mark
// no cell on the finished board.
TEST_F(GameplayState, LossBlocksInputWithoutADialog) {
    KCPack& pack = MakePack("pack", 0, 1);
    player->items["error"] = 1;
    ASSERT_TRUE(Start({"#..", "..."}, pack));
    Open({1, 0}, {1, 0}, kFill);
    ASSERT_TRUE(gameplay->finished);
    Frames(40, 0.1f);
    EXPECT_FALSE(gameplay->TakesInput());
    PointAt(0, 0);
    Button(1, 1);
    EXPECT_EQ(gameplay->OnMouseDown(1), 0);
    EXPECT_FALSE(gameplay->process.IsSelecting());
    EXPECT_EQ(gameplay->OnMouseMove(), -1);
    EXPECT_TRUE(gameplay->process.List(gcProcess::kSelection).empty());
}

// A hint pressed just before the level ends: the button's slide-out is
// still running when the level unloads; in the next level no hint is spent
// and no flight starts, and the hint button takes presses again.
TEST_F(GameplayState, HintPressedBeforeTheLevelEndsIsNotSpentInTheNext) {
    player->items["hint_start"] = 3;
    KCPack& pack = MakePack("pack", 0, 2);
    ASSERT_TRUE(Start({"###", "..."}, pack));
    Pointer(944, 600);
    Button(1, 1);
    Sounds();
    gameplay->OnMouseDown(1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"hint"}));
    EXPECT_TRUE(gameplay->controls.Hint()->blocked);
    gameplay->Unload();
    ASSERT_TRUE(Start({"###", "..."}, pack, 1));
    EXPECT_FALSE(gameplay->controls.Hint()->blocked);
    Frames(30, 0.1f);
    EXPECT_EQ(gameplay->results.hintsUsed, 0u);
    EXPECT_EQ(gameplay->results.hintsAvailable, 3u);
    EXPECT_TRUE(gameplay->effects.empty());
    EXPECT_TRUE(gameplay->TakesInput());
}

// A hint used in play: the button slides out, then the hint flies to its
// cell with the board still taking input (the button waits for the arrival);
// the cell opens through the history with money and the statistic; the
// count falls by one.
TEST_F(GameplayState, HintFliesOpensACellAndCounts) {
    player->items["hint_start"] = 2;
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"###", "..."}, pack));
    Pointer(944, 600);
    Button(1, 1);
    recorder.only = {EV_HINT_STARTED, EV_HINT_USED};
    recorder.Take();
    gameplay->OnMouseDown(1);
    Button(1, 0);
    Frames(7, 0.1f);  // the slide-out (0.5 s) ends: the hint starts
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_HINT_STARTED"}));
    EXPECT_TRUE(gameplay->TakesInput());
    EXPECT_TRUE(gameplay->controls.Hint()->flying);
    EXPECT_EQ(gameplay->results.hintsAvailable, 1u);
    EXPECT_EQ(gameplay->controls.Hint()->count, 1);
    Frames(30, 0.1f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_HINT_USED"}));
    EXPECT_FALSE(gameplay->controls.Hint()->flying);
    EXPECT_EQ(gameplay->process.List(gcProcess::kOpenedFilled).size(), 1u);
    EXPECT_EQ(gameplay->results.hintsUsed, 1u);
    EXPECT_EQ(gameplay->results.money, 2);
    EXPECT_EQ(player->GetStatistic("hint_use"), 1);
    EXPECT_EQ(host.trophies, (std::vector<std::string>{"achievements_txt_hints01_name=1"}));
}

// The commands: "buy" items, "add_money" only on the first play, "close".
TEST_F(GameplayState, BuyAndMoneyCommands) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"#."}, pack));
    gameplay->OnMessageText("buy::refill_hint");
    EXPECT_EQ(gameplay->results.hintsAvailable, 4u);
    player->items["error"] = 7;
    gameplay->OnMessageText("buy::error");
    EXPECT_EQ(gameplay->allowance, 7);
    EXPECT_EQ(gameplay->view.errors.allowance, 7);
    gameplay->OnMessageText("add_money::50");
    EXPECT_EQ(player->GetStatistic("money"), 50);
    gameplay->OnMessageText("restart");
    gameplay->OnMessageText("add_money::50");  // second play: nothing
    EXPECT_EQ(player->GetStatistic("money"), 50);
    // Commands without their arguments read them empty and do no harm.
    for (const char* text : {"", "buy", "add_money", "control", "ambient", "process", "tutorial", "max_hint",
                             "nothing::at::all", "control::hint", "process::effect_start"}) {
        gameplay->OnMessageText(text);
    }
    EXPECT_EQ(player->GetStatistic("money"), 50);
    EXPECT_TRUE(gameplay->active);
    gameplay->OnMessageText("close");
    EXPECT_FALSE(gameplay->active);
    EXPECT_FALSE(gameplay->Unload());
}

// The second chance after a loss: play resumes with the mistakes cleared; a
// board already solved wins at once.
TEST_F(GameplayState, SecondChanceResumesOrWins) {
    KCPack& pack = MakePack("pack", 0, 1);
    player->items["error"] = 1;
    ASSERT_TRUE(Start({"#.", "#."}, pack));
    Open({1, 0}, {1, 0}, kFill);
    ASSERT_TRUE(gameplay->finished);
    gameplay->OnMessageText("buy::secondchance");
    EXPECT_FALSE(gameplay->finished);
    EXPECT_TRUE(gameplay->TakesInput());
    EXPECT_EQ(gameplay->results.mistakes, 0);
    Open({0, 0}, {0, 1}, kFill);
    EXPECT_TRUE(gameplay->finished);
    EXPECT_EQ(Level(pack, 0)->Stars(), 3u);
}

// A hint still flying when the level ends does nothing on arrival: no cell
// opens, no statistic; a hint with no cell left gives the count back
// unchanged and blocks nothing.
TEST_F(GameplayState, HintArrivingAfterTheEndOrWithoutACell) {
    player->items["hint_start"] = 2;
    player->items["error"] = 1;
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"##.", "..."}, pack));
    gameplay->UseHint();
    EXPECT_EQ(gameplay->effects.size(), 1u);
    Open({2, 0}, {2, 0}, kFill);  // a mistake: the level is lost meanwhile
    ASSERT_TRUE(gameplay->finished);
    Frames(60, 0.1f);
    EXPECT_TRUE(gameplay->effects.empty());
    EXPECT_TRUE(gameplay->process.List(gcProcess::kOpenedFilled).empty());
    EXPECT_EQ(player->GetStatistic("hint_use"), 0);
    EXPECT_FALSE(gameplay->TakesInput());  // the lost level stays blocked

    ASSERT_TRUE(Start({"#.", ".."}, pack));
    Open({0, 0}, {0, 0}, kFill);  // solved: no cell for a hint
    gameplay->UseHint();
    EXPECT_TRUE(gameplay->effects.empty());
    EXPECT_EQ(gameplay->controls.Hint()->count, static_cast<int>(gameplay->results.hintsAvailable));
}

// With "Confirm_SecondChance" in the data the loss offers it first: yes
// restarts (hearts left), no opens the purchase question, whose no offers the
// second chance again, and cancel goes to the level list.
TEST_F(GameplayState, SecondChanceOfferAndItsAnswers) {
    KCWindow_Confirm* offer = AddConfirm("Confirm_SecondChance");
    KCWindow_Confirm* buy = AddConfirm("Confirm_SecondChanceBuy");
    AddConfirm("Confirm_Restart_Finish");
    AddConfirm("Fade_Transition");
    KCPack& pack = MakePack("pack", 0, 1);
    player->items["error"] = 1;
    auto lose = [&] {
        ASSERT_TRUE(Start({"#."}, pack));
        Open({1, 0}, {1, 0}, kFill);
        ASSERT_TRUE(gameplay->finished);
        Frames(25, 0.1f);
        ASSERT_TRUE(offer->shown);
        EXPECT_TRUE(gameplay->paused);
        EXPECT_EQ(windows->FindOpenWindow("Confirm_Restart_Finish"), nullptr);
    };
    lose();
    offer->OnControl(KCWindow_Confirm::kYes);
    Frames(5, 0.1f);
    EXPECT_FALSE(gameplay->finished);
    EXPECT_TRUE(gameplay->TakesInput());

    lose();
    offer->OnControl(KCWindow_Confirm::kNo);
    Frames(5, 0.1f);
    ASSERT_NE(windows->FindOpenWindow("Confirm_SecondChanceBuy"), nullptr);
    buy->OnControl(KCWindow_Confirm::kNo);  // back to the offer
    Frames(30, 0.1f);
    ASSERT_NE(windows->FindOpenWindow("Confirm_SecondChance"), nullptr);
    const int lists = host.levelLists;
    offer->OnControl(KCWindow_Confirm::kCancel);
    Frames(10, 0.1f);
    EXPECT_EQ(host.levelLists, lists + 1);
    EXPECT_EQ(host.heartsLost, 2);  // one per lost play
}

// Drags made while a hint flies are applied, never swallowed: one pressed,
// moved and released inside the flight opens its cells, one pressed inside
// the flight and released after it too. A flight whose cell the player
// revealed meanwhile opens another cell; with none left the hint is given
// back. The hint button takes no second press during the flight.
TEST_F(GameplayState, DragsDuringAHintFlightAreApplied) {
    player->items["hint_start"] = 2;
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"######", "......"}, pack));
    auto drag = [&](int from, int to, int row, int button, bool release) {
        PointAt(from, row);
        Button(button, 1);
        gameplay->OnMouseDown(button);
        Button(button, 2);
        PointAt(to, row);
        gameplay->OnMouseMove();
        if (!release) return;
        Button(button, 255);
        gameplay->OnMouseUp(button);
        Button(button, 0);
    };
    KEL::g_RandomState = 0;  // 1013904223 mod 6 = 1: the hint flies to (1, 0)
    gameplay->UseHint();
    ASSERT_EQ(gameplay->effects.size(), 1u);
    ASSERT_TRUE(gameplay->TakesInput());
    // A second press on the badge while the first hint flies is refused:
    // the press lands on the badge wherever its control placed it.
    Sounds();
    gcControl_ButtonHint* badge = gameplay->controls.Hint();
    ASSERT_NE(badge->counter.mesh.transform, nullptr);
    const KS_TRANSFORM3 at = badge->counter.mesh.transform->GetWorld();
    Pointer(at.position.x - at.pivot.x + badge->counter.width / 2,
            at.position.y - at.pivot.y + badge->counter.height / 2);
    ASSERT_TRUE(badge->counter.IsMouseOver());
    ASSERT_GT(badge->count, 0);  // only the flight can refuse the press
    Button(1, 1);
    gameplay->OnMouseDown(1);
    Button(1, 0);
    EXPECT_TRUE(Sounds().empty());  // no "hint": the badge did not take it
    // The player crosses the empty row and fills the hint's own cell.
    drag(0, 5, 1, 2, true);
    drag(1, 2, 0, 1, false);  // still held when the hint arrives
    Frames(3, 0.0f);
    EXPECT_TRUE(gameplay->process.GetCell(5, 1)->opened);
    EXPECT_FALSE(gameplay->effects.empty());  // still flying
    Button(1, 255);
    gameplay->OnMouseUp(1);
    Button(1, 0);
    Frames(3, 0.0f);
    EXPECT_TRUE(gameplay->process.GetCell(1, 0)->opened);
    EXPECT_TRUE(gameplay->process.GetCell(2, 0)->opened);
    for (int i = 0; i < 60 && !gameplay->effects.empty(); ++i) Frames(1, 0.1f);
    ASSERT_TRUE(gameplay->effects.empty());
    Frames(3, 0.0f);
    // The hint opened another cell of the picture instead.
    EXPECT_EQ(gameplay->process.List(gcProcess::kOpenedFilled).size(), 3u);
    EXPECT_EQ(gameplay->results.hintsUsed, 1u);
    EXPECT_EQ(player->GetStatistic("hint_use"), 1);
    EXPECT_FALSE(gameplay->controls.Hint()->flying);
    EXPECT_EQ(gameplay->results.mistakes, 0);

    // A hint whose cell, and every other, the player opens during the
    // flight comes back to the count.
    ASSERT_TRUE(Start({"##.", "..."}, pack));
    const unsigned before = gameplay->results.hintsAvailable;
    gameplay->UseHint();
    EXPECT_EQ(gameplay->results.hintsAvailable, before - 1);
    Open({0, 1}, {2, 1}, kCross);
    Open({2, 0}, {2, 0}, kCross);
    drag(0, 1, 0, 1, true);
    Frames(3, 0.0f);
    ASSERT_TRUE(gameplay->finished);  // solved by the player's own drag
    for (int i = 0; i < 60 && !gameplay->effects.empty(); ++i) Frames(1, 0.1f);
    EXPECT_EQ(player->GetStatistic("hint_use"), 1);
}

// A drag under way when the level is won is dropped: no selection mark
// stays on the board under the finish window, later moves mark nothing,
// and the release opens nothing. The round drop button is at rest.
TEST_F(GameplayState, ADragUnderWayWhenTheLevelEndsLeavesNoMark) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"#.", "#."}, pack));
    ASSERT_TRUE(gameplay->process.BeginSelectionAt(kFill, {0, 0}, false));
    ASSERT_TRUE(gameplay->process.ExtendSelection(kFill, {0, 1}, false));
    ASSERT_TRUE(gameplay->process.ApplySelection(kFill, false));
    // The player starts the next drag before the reveal has ended.
    PointAt(1, 0);
    Button(1, 1);
    gameplay->OnMouseDown(1);
    ASSERT_TRUE(gameplay->process.IsSelecting());
    ASSERT_TRUE(gameplay->controls.ResetSelection()->active);
    Frames(3, 0.0f);
    ASSERT_TRUE(gameplay->finished);
    EXPECT_FALSE(gameplay->process.IsSelecting());
    EXPECT_TRUE(gameplay->process.List(gcProcess::kSelection).empty());
    EXPECT_FALSE(gameplay->controls.ResetSelection()->active);
    Button(1, 2);
    PointAt(1, 1);
    gameplay->OnMouseMove();
    EXPECT_TRUE(gameplay->process.List(gcProcess::kSelection).empty());
    Button(1, 255);
    gameplay->OnMouseUp(1);
    Frames(3, 0.0f);
    EXPECT_FALSE(gameplay->process.GetCell(1, 1)->opened);
}

// Hints bought while the level is paused under the shop: the badge slides
// to its place under the shop at once (and the store button away), not only
// once the shop has closed.
TEST_F(GameplayState, HintsBoughtUnderThePausedLevelShowAtTheirPlace) {
    KCPack& pack = MakePack("pack", 0, 1);
    ASSERT_TRUE(Start({"##", ".."}, pack));
    gameplay->Show();
    gcControl_ButtonHint* hint = gameplay->controls.Hint();
    Frames(20, 0.1f);
    ASSERT_EQ(hint->count, 0);
    const float shownY = hint->shownPosition.y;
    ASSERT_GT(hint->counter.mesh.transform->position.y, shownY + 1.0f);
    gameplay->OnMessageText("pause");
    gameplay->OnMessageText("buy::refill_hint");
    Frames(20, 0.1f);
    EXPECT_TRUE(gameplay->paused);
    EXPECT_EQ(hint->count, 4);
    EXPECT_FLOAT_EQ(hint->counter.mesh.transform->position.y, shownY);
    gameplay->Hide();
}
