// The rules of play driven through the real process and level controller on
// small levels: mistakes against the allowance, tutorial levels, money and
// sounds per cell, hints earned and chosen, stars, best times and unlocking.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/KelRandom.h"
#include "game/gameplay/gcGameEvents.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace PuzzleTest;

class GameplayRules : public GameplayFixture {};

namespace {
constexpr GEElement::Type kFill = GEElement::FILLED;
constexpr GEElement::Type kCross = GEElement::EMPTY;
}  // namespace

// Allowance 3: two wrong cells are spared; a command with a third wrong cell
// that also completes the picture loses (the loss is judged first). In a
// tutorial level no mistake counts, the completing command with a wrong cell
// does not win, and the next all-right command does.
TEST_F(GameplayRules, MistakesAgainstTheAllowanceAndTutorialLevels) {
    struct Case {
        int category;
        bool lostAtSecond;
        int mistakesAfterFirst;
    };
    for (const Case c : {Case{KCPack::kRegular, true, 2}, Case{KCPack::kTutorial, false, 0}}) {
        SCOPED_TRACE(c.category);
        KCPack& pack = MakePack(c.category == 0 ? "pack01" : "tutorial01", c.category, 2);
        recorder.only = {EV_LEVEL_FINISHED};
        ASSERT_TRUE(Start({"##.##."}, pack));
        EXPECT_EQ(gameplay->allowance, 3);
        Open({0, 0}, {1, 0}, kCross);  // two filled cells crossed: wrong
        EXPECT_EQ(gameplay->results.mistakes, c.mistakesAfterFirst);
        EXPECT_FALSE(gameplay->finished);
        Open({2, 0}, {4, 0}, kFill);  // one wrong, and the picture is complete
        EXPECT_GE(gameplay->process.GetProgress(), 1.0f);
        EXPECT_EQ(gameplay->finished, c.lostAtSecond);
        if (c.lostAtSecond) {
            EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_LEVEL_FINISHED"}));
            EXPECT_EQ(host.heartsLost, 1);
            EXPECT_EQ(Level(pack, 0)->Stars(), 0u);  // a loss records no stars
            EXPECT_TRUE(gameplay->inputBlocked);
        } else {
            EXPECT_TRUE(recorder.Take().empty());
            Open({5, 0}, {5, 0}, kCross);  // all right: wins now
            EXPECT_TRUE(gameplay->finished);
            EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"EV_LEVEL_FINISHED"}));
            EXPECT_EQ(Level(pack, 0)->Stars(), 3u);  // no mistake counted
        }
        gameplay->Unload();
        host.heartsLost = 0;
    }
}

// Sound and money for each kind of reveal, in a regular and a tutorial
// level: 2 per filled cell, 5 more for a bonus cell (its counter share on
// arrival); a crossed filled cell pays the cell outside tutorials only, never
// the bonus.
TEST_F(GameplayRules, MoneyAndSoundOfEveryReveal) {
    struct Case {
        const char* what;
        int category;
        GEElement::Type tool;
        bool filledCell;
        bool bonus;
        const char* sound;
        int money;
    };
    const Case cases[] = {
        {"fill a filled cell", 0, kFill, true, false, "fulltileclick", 2},
        {"cross an empty cell", 0, kCross, false, false, "emptytileclick", 0},
        {"cross a filled cell", 0, kCross, true, false, "errorclick", 2},
        {"fill an empty cell", 0, kFill, false, false, "errorclick", 0},
        {"fill a bonus cell", 0, kFill, true, true, "fulltileclick", 7},
        {"cross a bonus cell", 0, kCross, true, true, "errorclick", 2},
        {"tutorial: cross a filled cell", 1, kCross, true, false, "errorclick", 0},
        {"tutorial: fill a filled cell", 1, kFill, true, false, "fulltileclick", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KCPack& pack = MakePack(c.category == 0 ? "pack01" : "tutorial01", c.category, 1);
        Layout layout;
        layout.bonuses = c.bonus ? "3" : "0";
        ASSERT_TRUE(Start({"##.#"}, pack, 0, layout));
        Sounds();
        const gcCellPoint at{c.filledCell ? 0 : 2, 0};
        Open(at, at, c.tool);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{c.sound}));
        EXPECT_EQ(gameplay->results.money, c.money);
        const int counterNow = gameplay->view.money.money;
        if (c.bonus && c.tool == kFill) {
            EXPECT_EQ(counterNow, 2);  // the bonus share arrives with its flight
            EXPECT_EQ(gameplay->bonuses.size(), 1u);
            Frames(200, 0.05f);
            EXPECT_EQ(gameplay->view.money.money, 7);
            EXPECT_TRUE(gameplay->bonuses.empty());
        } else {
            EXPECT_EQ(counterNow, c.money);
            EXPECT_TRUE(gameplay->bonuses.empty());
        }
        gameplay->Unload();
        EXPECT_EQ(gameplay->results.money, 0);
        EXPECT_EQ(gameplay->view.money.money, 0);
    }
}

// Money per cell and per bonus come from the "settings" document: sums hold
// at the ends of the int range instead of overflowing (found by the gameplay
// documents fuzz target with a huge "sunime_one").
TEST_F(GameplayRules, MoneyFromDataHoldsAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int perCell, perBonus, money;
    } cases[] = {
        {kMax, kMax, kMax},
        {kMax / 2 + 1, 0, kMax},  // two cells overflow together
        {kMin, kMin, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perCell);
        gameplay->defaultMoneyPerCell = c.perCell;
        gameplay->defaultMoneyPerBonus = c.perBonus;
        KCPack& pack = MakePack("pack01", 0, 1);
        Layout layout;
        layout.bonuses = "3";
        ASSERT_TRUE(Start({"##.#"}, pack, 0, layout));
        Open({0, 0}, {1, 0}, kFill);
        Frames(200, 0.05f);
        EXPECT_EQ(gameplay->results.money, c.money);
        EXPECT_EQ(gameplay->view.money.money, c.money);
        gameplay->Unload();
    }
}

// Ten filled cells, at most 4 hints: a hint is earned when the 3rd, 5th, 7th
// and 9th filled cell open (progress above 1/5, 2/5, 3/5, 4/5 in single
// precision), never beyond the maximum.
TEST_F(GameplayRules, HintsEarnedAtTheThresholds) {
    KCPack& pack = MakePack("pack01", 0, 1);
    ASSERT_TRUE(Start({"##########", ".........."}, pack));
    std::vector<unsigned> available;
    for (int column = 0; column < 10; ++column) {
        Open({column, 0}, {column, 0}, kFill);
        available.push_back(gameplay->results.hintsAvailable);
    }
    EXPECT_EQ(available, (std::vector<unsigned>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(gameplay->results.hintsEarned, 4u);
    EXPECT_EQ(gameplay->controls.Hint()->count, 4);
    // "max_hint" lowers the current maximum; a negative or wordy count is
    // ignored.
    for (const char* text : {"max_hint::2", "max_hint::-1", "max_hint::two"}) gameplay->OnMessageText(text);
    EXPECT_EQ(gameplay->maxHints, 2u);
}

// The hint's cell: the unopened, unblocked, idle filled cells in row-major
// order; the engine's random state steps once (0 -> 1013904223) and picks
// index 1013904223 mod 3 = 1. Without a candidate the state stays.
TEST_F(GameplayRules, HintCellComesFromTheRandomState) {
    KCPack& pack = MakePack("pack01", 0, 1);
    ASSERT_TRUE(Start({"#.#", "##."}, pack));
    Open({0, 0}, {0, 0}, kFill);  // candidates left: (2,0), (0,1), (1,1)
    KEL::g_RandomState = 0;
    EXPECT_EQ(gameplay->process.PickHintCell(), gameplay->process.GetCell(0, 1));
    EXPECT_EQ(KEL::g_RandomState, 1013904223u);
    Open({2, 0}, {2, 0}, kFill);
    Open({0, 1}, {1, 1}, kFill);
    KEL::g_RandomState = 77;
    EXPECT_EQ(gameplay->process.PickHintCell(), nullptr);
    EXPECT_EQ(KEL::g_RandomState, 77u);
}

// Stars by mistakes (0: 3, 1: 2, more: 1), never lowered by a later win;
// the best time only falls; the win's statistics and money.
TEST_F(GameplayRules, StarsTimesAndStatisticsOfWins) {
    KCPack& pack = MakePack("pack01", 0, 4);
    player->items["error"] = 6;
    struct Play {
        std::size_t level;
        int wrong;
        float seconds;
        unsigned stars;
        float best;
    };
    const Play plays[] = {
        {0, 0, 2.0f, 3, 2.0f}, {0, 2, 1.0f, 3, 1.0f}, {0, 0, 5.0f, 3, 1.0f},
        {1, 1, 3.0f, 2, 3.0f}, {2, 2, 3.0f, 1, 3.0f}, {2, 1, 4.0f, 2, 3.0f},
    };
    for (const Play& play : plays) {
        SCOPED_TRACE(testing::Message() << "level " << play.level << " wrong " << play.wrong);
        ASSERT_TRUE(Start({"#..", "#.."}, pack, play.level));
        Frames(10, play.seconds / 10.0f);
        for (int i = 0; i < play.wrong; ++i) Open({1 + i, 0}, {1 + i, 0}, kFill);
        Open({0, 0}, {0, 1}, kFill);
        ASSERT_TRUE(gameplay->finished);
        EXPECT_EQ(Level(pack, play.level)->Stars(), play.stars);
        EXPECT_NEAR(Level(pack, play.level)->GetProperty("time")->asFloat, play.best, 1e-4);
        EXPECT_EQ(player->GetStatistic("without_error_in_row"), play.wrong == 0 ? 1 : 0);
        gameplay->Unload();
    }
    // Every level paid its money (2 per filled cell opened).
    EXPECT_EQ(player->GetStatistic("money"), 2 * (6 * 2));
    EXPECT_NEAR(player->statistic.Find("level_time_min")->asFloat, 1.0f, 1e-4);
    EXPECT_EQ(player->GetStatistic("fail_level_in_row"), 0);
    EXPECT_EQ(host.saves, 6);
}

// A win opens the next level; the last level of a pack opens the next pack
// and its first level, or, with "pack_logic_stars", every pack whose stars
// condition the total reaches.
TEST_F(GameplayRules, UnlockingTheNextLevelAndPack) {
    for (const bool byStars : {false, true}) {
        SCOPED_TRACE(byStars ? "by stars" : "in order");
        packs.packs[0].clear();
        edition.SetInt("pack_logic_stars", byStars ? 1 : 0);
        KCPack& first = MakePack("pack01", 0, 2);
        KCPack& second = MakePack("pack02", 0, 2);
        KCPack& third = MakePack("pack03", 0, 2);
        second.properties.SetUnsigned("condition_to_pass", 6);
        third.properties.SetUnsigned("condition_to_pass", 7);
        for (KCPack* p : {&second, &third}) {
            p->properties.SetBool("is_lock", true);
            p->properties.SetBool("is_open", false);
        }
        ASSERT_TRUE(Start({"#."}, first, 0));
        Open({0, 0}, {0, 0}, kFill);
        ASSERT_TRUE(gameplay->finished);
        EXPECT_TRUE(Level(first, 1)->IsOpen());
        EXPECT_FALSE(second.IsOpen());
        ASSERT_TRUE(Start({"#."}, first, 1));
        Open({0, 0}, {0, 0}, kFill);
        ASSERT_TRUE(gameplay->finished);
        // 6 stars: the second pack's condition is reached either way.
        EXPECT_TRUE(second.IsOpen());
        EXPECT_FALSE(second.IsLocked());
        EXPECT_TRUE(Level(second, 0)->IsOpen());
        EXPECT_FALSE(Level(second, 1)->IsOpen());
        EXPECT_FALSE(third.IsOpen());
        gameplay->Unload();
    }
}

// Coins and hints come only from cells that stay revealed. A fill drag over
// a row with two empty cells reveals three right cells (coins, and a hint at
// 3/8 of the picture) and two wrong ones; the drag is then taken back, by the
// lesson's own undo inside the done event or by an undo later in a regular
// level: its coins and its unused hint go with it, on the counter too. The
// coins a win pays (and the profile keeps) are those of the kept cells.
TEST_F(GameplayRules, RevealsTakenBackGiveBackTheirCoinsAndHint) {
    struct Tutor : KEL::gListener {
        gcProcess* process = nullptr;
        void OnWrong(const std::vector<gcElement*>*) { process->ExecuteScript({"undo"}); }
    };
    struct Case {
        const char* what;
        int category;
        bool undoInsideTheDoneEvent;
        unsigned hintsAtStart;
    };
    for (const Case c : {Case{"lesson", KCPack::kTutorial, true, 1}, Case{"regular level", KCPack::kRegular, false, 0}}) {
        SCOPED_TRACE(c.what);
        Tutor tutor;
        tutor.process = &gameplay->process;
        if (c.undoInsideTheDoneEvent) {
            tutor.Slot(EV_OPEN_DONE_WITH_ERRORS) = KEL::MakeClosure<&Tutor::OnWrong>(&tutor);
            dispatcher.AddListener(&tutor);
        }
        player->items["error"] = 9;
        player->statistic.SetInt("money", 0);
        KCPack& pack = MakePack(c.category == 0 ? "pack01" : "tutorial01", c.category, 1);
        ASSERT_TRUE(Start({"##.#.", "#####"}, pack));
        ASSERT_EQ(gameplay->results.hintsAvailable, c.hintsAtStart);
        gameplay->OnMessageText("process::is_block::false");
        ASSERT_TRUE(gameplay->process.BeginSelectionAt(kFill, {0, 0}, false));
        ASSERT_TRUE(gameplay->process.ExtendSelection(kFill, {4, 0}, false));
        ASSERT_TRUE(gameplay->process.ApplySelection(kFill, false));
        Sounds();
        Frames(3, 0.0f);
        // The three right cells were revealed (and paid) before the take-back.
        const std::vector<std::string> sounds = Sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "fulltileclick"), 3);
        if (!c.undoInsideTheDoneEvent) {
            EXPECT_EQ(gameplay->results.money, 6);
            EXPECT_EQ(gameplay->results.hintsAvailable, c.hintsAtStart + 1);
            ASSERT_TRUE(gameplay->process.Undo());
        }
        EXPECT_FALSE(gameplay->process.GetCell(0, 0)->opened);
        EXPECT_EQ(gameplay->results.money, 0);
        EXPECT_EQ(gameplay->view.money.money, 0);
        EXPECT_EQ(gameplay->results.hintsAvailable, c.hintsAtStart);
        EXPECT_EQ(gameplay->results.hintsEarned, 0u);
        EXPECT_EQ(gameplay->controls.Hint()->count, static_cast<int>(c.hintsAtStart));
        EXPECT_EQ(gameplay->results.mistakes, 0);
        // The same progress earns the hint again; the win pays the kept
        // cells only.
        Open({0, 0}, {1, 0}, kFill);
        Open({3, 0}, {3, 0}, kFill);
        EXPECT_EQ(gameplay->results.hintsAvailable, c.hintsAtStart + 1);
        Open({0, 1}, {4, 1}, kFill);
        ASSERT_TRUE(gameplay->finished);
        EXPECT_EQ(gameplay->results.money, 16);
        EXPECT_EQ(player->GetStatistic("money"), 16);
        gameplay->Unload();
        if (c.undoInsideTheDoneEvent) dispatcher.RemoveListener(&tutor);
    }
}
