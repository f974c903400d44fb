// The windows over a running level and the tutorial in the whole game, on
// the built data set, walked as a player walks them: the tutorial offered
// before the first level and played through its six lessons with drags, a
// wrong move, a dropped drag, a hint and its finish screens into the first
// regular level, one dialog at a time at its end; a
// regular level won with its stars; the pause menu's heart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/bots/KCBot.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"
#include "game/screens/gcWindow_GameFinish.h"
#include "game/screens/gcWindow_GameMenu.h"
#include "game/tutorial/gcTutorialManager.h"
#include "game/tutorial/gcWindow_TutorialStep.h"
#include "tests/support/GameWalk.h"

namespace {

constexpr float kHintX = 944.0f;  // the hint control (data/share/gameplay hint_button.xml)
constexpr float kHintY = 600.0f;
constexpr float kPauseX = 980.0f;  // the pause button
constexpr float kPauseY = 44.0f;

class LevelWalk : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }

    // The game up to its first screen with a player "Ann" and the title gone.
    void Begin() {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(RunUntilGamePhase());
        ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
        Game()->SendCommand("windows::close::Title");
        Game()->SendCommand("windows::close::Title_Top");
        ASSERT_TRUE(Run(1.0f));
    }
    // Until the window is open and neither it nor a window above it is
    // opening or closing (it takes clicks).
    bool Calm(const std::string& window) {
        KCWindow* open = OpenWindow(window);
        if (open == nullptr || open->inTransition) return false;
        for (KCWindow* above : Game()->context->windows.openStack) {
            if (above == open) return true;
            if (above->inTransition) return false;
        }
        return false;
    }
    bool Ready(const std::string& window, float seconds = 10.0f) {
        return RunUntil([&] { return Calm(window); }, seconds);
    }
    void TearDown() override {
        if (Result() == 0 && Game() != nullptr) Finish();
        GameWalk::TearDown();
    }
    // A player's click on a control: the pointer rests on it a moment first
    // (buttons check the hover every 0.1 s), then presses and releases.
    bool Press(const std::string& window, int control) {
        float x = 0.0f;
        float y = 0.0f;
        if (!ControlCentre(window, control, &x, &y)) return false;
        MoveTo(x, y);
        Run(0.15f);
        ClickAt(x, y);
        return true;
    }
    // A trophy a win completes pops up before the windows queued after it;
    // the player closes it with OK.
    void CloseTrophyPopup() {
        if (Calm("Trophy_Get")) Press("Trophy_Get", 1);
    }
    gcGameplay& Level() { return Game()->gameplay; }
    gcPlayer* Player() { return Game()->CurrentPlayer(); }
    std::string Step() const {
        const gcWindow_TutorialStep* step = gcTutorialManager::Instance().CurrentStep();
        return step != nullptr && step->shown ? step->name : std::string("none");
    }
    bool RunUntilStep(const std::string& name, float seconds = 5.0f) {
        return RunUntil([&] { return Step() == name && Calm(name); }, seconds);
    }
    bool Opened(int column, int row) { return Level().process.GetCell(column, row)->opened; }
    // The tutorial's arrow is shown and points at the control from its left.
    void ExpectArrowLeftOf(int id) {
        const gcControl_Base* control = Level().controls.Get(id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(Level().arrow.shown);
        EXPECT_FLOAT_EQ(Level().arrow.tipY, control->transform.position.y);
        EXPECT_LT(Level().arrow.tipX, control->transform.position.x);
    }
    // Drags over every run of the row's filled cells not yet open.
    void SolveRows() {
        const gcBoardSettings& board = Level().board;
        for (int row = 0; row < board.rows && Level().active && !Level().finished; ++row) {
            int column = 0;
            while (column < board.columns) {
                const gcElement* cell = Level().process.GetCell(column, row);
                if (cell->type != GEElement::FILLED || cell->opened) {
                    ++column;
                    continue;
                }
                int end = column;
                while (end + 1 < board.columns) {
                    const gcElement* next = Level().process.GetCell(end + 1, row);
                    if (next->type != GEElement::FILLED || next->opened) break;
                    ++end;
                }
                ASSERT_TRUE(Drag(column, row, end, row, 1));
                ASSERT_TRUE(Run(0.5f));
                column = end + 1;
            }
        }
    }
    std::wstring Text(const std::string& window, int id) {
        KCWindow* open = OpenWindow(window);
        auto* label = open != nullptr ? dynamic_cast<KEL::KC_GUI_WLABEL*>(open->gui->root->FindById(id)) : nullptr;
        return label != nullptr ? label->text : L"<none>";
    }
    // The finish window shows the results' picture whole in its frame: one
    // square per filled cell, at the cell's place of the grid, every one
    // inside the frame and the window's panel, none smaller than 8 pixels.
    void ExpectPictureShown(const std::string& window, const gcLevelResults& results) {
        SCOPED_TRACE(window + " " + std::to_string(results.columns) + " x " + std::to_string(results.rows));
        auto* finish = dynamic_cast<gcWindow_GameFinish*>(OpenWindow(window));
        ASSERT_NE(finish, nullptr);
        const gcScreens::ScreenRect frame = gcScreens::PanelRect(finish->gui->root->FindById(30));
        const gcScreens::ScreenRect panel = gcScreens::PanelRect(finish->gui->root->FindById(40));
        ASSERT_GT(frame.Width(), 0.0f);
        EXPECT_TRUE(frame.left >= panel.left && frame.right <= panel.right && frame.top >= panel.top &&
                    frame.bottom <= panel.bottom);
        std::vector<std::pair<int, int>> filled;
        for (int row = 0; row < results.rows; ++row) {
            for (int column = 0; column < results.columns; ++column) {
                if (results.picture[static_cast<std::size_t>(row * results.columns + column)] != 0) {
                    filled.emplace_back(column, row);
                }
            }
        }
        const std::vector<gcScreens::ScreenRect> cells = finish->PictureCells();
        ASSERT_EQ(cells.size(), filled.size());
        if (cells.empty()) return;
        const float size = cells.front().Width();
        EXPECT_GE(size, 8.0f);
        // The grid's corner, from the first filled cell.
        const float left = cells.front().left - size * static_cast<float>(filled.front().first);
        const float top = cells.front().top - size * static_cast<float>(filled.front().second);
        EXPECT_GE(left, frame.left);
        EXPECT_GE(top, frame.top);
        EXPECT_LE(left + size * static_cast<float>(results.columns), frame.right);
        EXPECT_LE(top + size * static_cast<float>(results.rows), frame.bottom);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_FLOAT_EQ(cells[i].Width(), size);
            EXPECT_FLOAT_EQ(cells[i].Height(), size);
            EXPECT_FLOAT_EQ(cells[i].left, left + size * static_cast<float>(filled[i].first)) << i;
            EXPECT_FLOAT_EQ(cells[i].top, top + size * static_cast<float>(filled[i].second)) << i;
        }
    }
    // The finish screen's stars, counted once it is shown.
    int PoppingStars(const std::string& window) {
        KCWindow* open = OpenWindow(window);
        int stars = 0;
        if (open != nullptr) {
            for (KC_BASE* bot : open->bots.objects) stars += dynamic_cast<KEL::KCBot_Blob*>(bot) != nullptr ? 1 : 0;
        }
        return stars;
    }
};

TEST_F(LevelWalk, TheTutorialIsOfferedPlayedThroughAndLeadsIntoTheFirstLevel) {
    Begin();
    // The first regular level asks first, with the level paused.
    ASSERT_TRUE(Game()->StartLevel("pack01.level01"));
    ASSERT_TRUE(Ready("GP_Tutorial_Question"));
    EXPECT_TRUE(Level().paused);
    ASSERT_TRUE(Press("GP_Tutorial_Question", 3));
    ASSERT_TRUE(Ready("Tutorial"));
    const gcBoardSettings& board = Level().board;

    // Lesson 1: the clue numbers, one line filled, columns and a gap
    // crossed, a finished clue, then the square alone.
    ASSERT_TRUE(Game()->StartLevel("tutorial01.level01"));
    CloseMenuScreens();
    ASSERT_TRUE(RunUntilStep("Tutorial_level01_1"));
    ASSERT_TRUE(Drag(0, 1, 0, 3, 1));  // blocked: nothing opens
    ASSERT_TRUE(Run(0.5f));
    EXPECT_FALSE(Opened(0, 1));
    ASSERT_TRUE(Press("Tutorial_level01_1", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level01_2"));
    // The arrow stands at the top row's clues, placed from the board.
    EXPECT_TRUE(Level().arrow.shown);
    EXPECT_FLOAT_EQ(Level().arrow.tipY, board.CellCentreY(0));
    EXPECT_LT(Level().arrow.tipX, board.cornerX);
    ASSERT_TRUE(Drag(0, 0, 4, 0, 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level01_3"));
    EXPECT_TRUE(Opened(4, 0));
    // A wrong move: undone at once, marked on its cells, the sign flashes,
    // the step stays.
    ASSERT_TRUE(Drag(1, 1, 3, 1, 1));
    ASSERT_TRUE(Run(0.2f));
    EXPECT_FALSE(Opened(1, 1));
    EXPECT_FALSE(Opened(3, 1));
    EXPECT_TRUE(Level().process.GetCell(1, 1)->effect.playing);
    EXPECT_TRUE(Level().process.GetCell(3, 1)->effect.playing);
    auto* three = dynamic_cast<gcWindow_TutorialStep*>(OpenWindow("Tutorial_level01_3"));
    ASSERT_NE(three, nullptr);
    ASSERT_NE(three->errorImage, nullptr);
    EXPECT_TRUE(three->errorImage->visible);
    EXPECT_EQ(Level().results.mistakes, 0);
    // Crossing with the right button.
    ASSERT_TRUE(Drag(1, 1, 3, 1, 2));
    ASSERT_TRUE(RunUntilStep("Tutorial_level01_4"));
    EXPECT_FLOAT_EQ(Level().arrow.tipX, board.CellCentreX(0, 0));
    EXPECT_LT(Level().arrow.tipY, board.cornerY);
    // The step says a wrong move is marked: a fill inside the square, away
    // from the step's own cells, is one.
    ASSERT_TRUE(Drag(2, 2, 2, 2, 1));
    ASSERT_TRUE(Run(0.2f));
    EXPECT_FALSE(Opened(2, 2));
    EXPECT_TRUE(Level().process.GetCell(2, 2)->effect.playing);
    auto* four = dynamic_cast<gcWindow_TutorialStep*>(OpenWindow("Tutorial_level01_4"));
    ASSERT_NE(four, nullptr);
    ASSERT_NE(four->errorImage, nullptr);
    EXPECT_TRUE(four->errorImage->visible);
    EXPECT_EQ(Level().results.mistakes, 0);
    ASSERT_TRUE(Drag(0, 1, 0, 4, 1));
    ASSERT_TRUE(Run(0.3f));
    ASSERT_TRUE(Drag(4, 1, 4, 4, 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level01_5"));
    EXPECT_FALSE(Level().arrow.shown);
    SolveRows();
    ASSERT_TRUE(Ready("Tutorial_Finish"));
    ASSERT_TRUE(RunUntil([&] { return Step() == "none"; }, 2.0f));  // the last step waited for the finish

    // Lesson 2: a row, the tool switch, then a drag dropped on the round
    // button.
    ASSERT_TRUE(Press("Tutorial_Finish", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level02_1"));
    ASSERT_TRUE(Drag(0, 2, 4, 2, 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level02_2"));
    // The arrow moves to the tool switch, left of it.
    ExpectArrowLeftOf(gcControls::kCheckMode);
    ASSERT_TRUE(Press("Tutorial_level02_2", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level02_3"));
    const gcElement* top = Level().process.GetCell(2, 0);
    const gcElement* below = Level().process.GetCell(2, 1);
    const KS_TRANSFORM3_AUTO& reset = Level().controls.Get(gcControls::kResetSelection)->transform;
    MoveTo(top->transform.position.x, top->transform.position.y);
    GameWalk::Press(1);
    MoveTo(below->transform.position.x, below->transform.position.y);
    MoveTo(reset.position.x, reset.position.y);
    ASSERT_TRUE(Run(0.3f));
    Release(1);
    ASSERT_TRUE(RunUntilStep("Tutorial_level02_4"));
    EXPECT_FALSE(Opened(2, 0));
    EXPECT_FALSE(Opened(2, 1));
    SolveRows();
    ASSERT_TRUE(Ready("Tutorial_Finish"));

    // Lesson 3: the middle a long run covers, a hint, the shop bag in the
    // spent hint's place.
    ASSERT_TRUE(Press("Tutorial_Finish", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level03_1"));
    ASSERT_TRUE(Drag(2, 1, 2, 1, 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level03_2"));
    ClickAt(kHintX, kHintY);
    ASSERT_TRUE(RunUntilStep("Tutorial_level03_3", 8.0f));
    EXPECT_EQ(Level().results.hintsUsed, 1u);
    // The arrow stands left of the shop bag, which shows where the hint was.
    ExpectArrowLeftOf(gcControls::kStore);
    ASSERT_TRUE(Press("Tutorial_level03_3", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level03_4"));
    SolveRows();
    ASSERT_TRUE(Ready("Tutorial_Finish"));

    // Lesson 4: "3 1", the mistakes panel, the goblet.
    ASSERT_TRUE(Press("Tutorial_Finish", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level04_1"));
    ASSERT_TRUE(Press("Tutorial_level04_1", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level04_2"));
    EXPECT_TRUE(Level().arrow.shown);
    ASSERT_TRUE(Press("Tutorial_level04_2", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level04_3"));
    SolveRows();
    ASSERT_TRUE(Ready("Tutorial_Finish"));

    // Lesson 5: empty lines crossed, a line that fits one way.
    ASSERT_TRUE(Press("Tutorial_Finish", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level05_1"));
    ASSERT_TRUE(Drag(0, 1, 4, 1, 2));
    ASSERT_TRUE(Run(0.3f));
    ASSERT_TRUE(Drag(0, 3, 4, 3, 2));
    ASSERT_TRUE(RunUntilStep("Tutorial_level05_2"));
    for (int column : {0, 2, 4}) {
        ASSERT_TRUE(Drag(column, 0, column, 0, 1));
        ASSERT_TRUE(Run(0.3f));
    }
    ASSERT_TRUE(RunUntilStep("Tutorial_level05_3"));
    SolveRows();
    ASSERT_TRUE(Ready("Tutorial_Finish"));

    // Lesson 6: pause and hearts, the house, and the way into the game.
    ASSERT_TRUE(Press("Tutorial_Finish", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level06_1"));
    ASSERT_TRUE(Press("Tutorial_level06_1", 1));
    ASSERT_TRUE(RunUntilStep("Tutorial_level06_2"));
    // From the win on, one dialog at a time: the training trophy, then the
    // farewell; the lesson's finish screen waits behind it and never opens.
    std::string together;
    bool finishOpened = false;
    onStep = [&](int) {
        const bool farewell = IsOpen("Tutorial_level06_3");
        const bool finish = IsOpen("Tutorial_Finish");
        const bool trophy = IsOpen("Trophy_Get");
        finishOpened = finishOpened || finish;
        if (together.empty() && farewell && (finish || trophy)) together = finish ? "finish" : "trophy";
    };
    SolveRows();
    EXPECT_TRUE(RunUntil([&] { CloseTrophyPopup(); return Step() == "Tutorial_level06_3" && Calm(Step()); }, 10.0f));
    ASSERT_TRUE(Run(1.0f));
    ASSERT_TRUE(Press("Tutorial_level06_3", 2));
    ASSERT_TRUE(Ready("GP_Start"));
    ASSERT_TRUE(RunUntil([&] { return Game()->context->windows.FindOpenWindow("Fade_Transition") == nullptr; }, 2.0f));
    ASSERT_TRUE(Run(1.0f));
    onStep = nullptr;
    EXPECT_EQ(together, "") << "the farewell stood together with the " << together;
    EXPECT_FALSE(finishOpened);
    EXPECT_EQ(Step(), "none");
    EXPECT_FALSE(IsOpen("Tutorial_Finish"));
    EXPECT_FALSE(IsOpen("GP_Tutorial_Question"));
    EXPECT_EQ(Level().board.columns > 0, true);
    EXPECT_TRUE(Level().paused);
    ASSERT_TRUE(RunUntil([&] { return !OpenWindow("GP_Start")->inTransition; }, 2.0f));
    ASSERT_TRUE(Press("GP_Start", 1));
    // Resumed once the intro has gone.
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
    EXPECT_EQ(Player()->health.count, 3);  // the tutorial cost no heart
}

TEST_F(LevelWalk, ARegularLevelWonWithOneMistakeShowsTwoStarsAndNextStartsTheNextLevel) {
    Begin();
    ASSERT_TRUE(Game()->StartLevel("pack01.level01"));
    ASSERT_TRUE(Ready("GP_Tutorial_Question"));
    ASSERT_TRUE(Press("GP_Tutorial_Question", 4));  // no: the level
    ASSERT_TRUE(Ready("GP_Start"));
    ASSERT_TRUE(Press("GP_Start", 1));
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
    // One empty cell filled: one mistake.
    const gcBoardSettings& board = Level().board;
    bool wrong = false;
    for (int row = 0; row < board.rows && !wrong; ++row) {
        for (int column = 0; column < board.columns && !wrong; ++column) {
            if (Level().process.GetCell(column, row)->type == GEElement::FILLED) continue;
            ASSERT_TRUE(Drag(column, row, column, row, 1));
            wrong = true;
        }
    }
    ASSERT_TRUE(Run(0.5f));
    EXPECT_EQ(Level().results.mistakes, 1);
    SolveRows();
    ASSERT_TRUE(RunUntil([&] { CloseTrophyPopup(); return PoppingStars("GP_Finish") > 0; }, 10.0f));
    EXPECT_EQ(PoppingStars("GP_Finish"), 2);
    EXPECT_EQ(Text("GP_Finish", 6), L"1");
    EXPECT_TRUE(OpenWindow("GP_Finish")->gui->root->FindById(22)->visible);
    EXPECT_FALSE(OpenWindow("GP_Finish")->gui->root->FindById(23)->visible);
    // The picture the player solved, as the board holds it, shows in the
    // result.
    ASSERT_EQ(Level().results.columns, board.columns);
    ASSERT_EQ(Level().results.rows, board.rows);
    for (int row = 0; row < board.rows; ++row) {
        for (int column = 0; column < board.columns; ++column) {
            const bool filled = Level().process.GetCell(column, row)->type == GEElement::FILLED;
            EXPECT_EQ(Level().results.picture[static_cast<std::size_t>(row * board.columns + column)] != 0, filled);
        }
    }
    ExpectPictureShown("GP_Finish", Level().results);
    ASSERT_TRUE(RunUntil([&] { return !OpenWindow("GP_Finish")->inTransition; }, 2.0f));
    ASSERT_TRUE(Press("GP_Finish", 1));
    ASSERT_TRUE(Ready("GP_Start"));
    EXPECT_EQ(Game()->context->packs.current->currentLevel->Name(), "pack01.level02");
    EXPECT_EQ(Text("GP_Start", 2), L"Level 2");
    EXPECT_TRUE(RunUntil([&] { return !IsOpen("GP_Finish"); }, 2.0f));
}

// Both finish screens show the solved picture whole, from the smallest board
// of the data set to the largest, wide or tall.
TEST_F(LevelWalk, TheFinishScreensShowTheSolvedPictureWholeOnEveryBoardSize) {
    Begin();
    struct Size {
        int columns, rows;
    };
    for (const char* window : {"GP_Finish", "Tutorial_Finish"}) {
        Game()->context->windows.Open(window, true);
        ASSERT_TRUE(RunUntilOpen(window, 2.0f));
        for (const Size size : {Size{5, 5}, Size{10, 5}, Size{15, 8}, Size{20, 14}, Size{14, 18}, Size{20, 20}}) {
            gcLevelResults results;
            results.columns = size.columns;
            results.rows = size.rows;
            // A checkerboard with a full first row and column: every corner
            // and edge of the grid is drawn.
            for (int row = 0; row < size.rows; ++row) {
                for (int column = 0; column < size.columns; ++column) {
                    results.picture.push_back(row == 0 || column == 0 || (row + column) % 2 == 0 ? 1 : 0);
                }
            }
            dynamic_cast<gcWindow_GameFinish*>(OpenWindow(window))->SetResults(&results);
            ExpectPictureShown(window, results);
        }
        // Without a picture nothing is drawn.
        gcLevelResults none;
        dynamic_cast<gcWindow_GameFinish*>(OpenWindow(window))->SetResults(&none);
        EXPECT_TRUE(dynamic_cast<gcWindow_GameFinish*>(OpenWindow(window))->PictureCells().empty());
        // Back to the level controller's own results, which outlive this test's.
        dynamic_cast<gcWindow_GameFinish*>(OpenWindow(window))->SetResults(&Level().results);
        Game()->context->windows.FindOpenWindow(window)->Hide(true);
        ASSERT_TRUE(RunUntil([&] { return !IsOpen(window); }, 2.0f));
    }
}

TEST_F(LevelWalk, PauseMenuRestartAndLeaveEachCostAHeartAndNoneAfterALoss) {
    Begin();
    // Past the tutorial question: a lesson with stars.
    Game()->context->packs.GetCategory(1).front().LevelAt(0)->properties.SetUnsigned("stars", 1);
    const auto startLevel = [&] {
        ASSERT_TRUE(Game()->StartLevel("pack01.level01"));
        ASSERT_TRUE(Ready("GP_Start"));
        CloseMenuScreens();
        ASSERT_TRUE(Press("GP_Start", 1));
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
    };
    const auto menu = [&] {
        ClickAt(kPauseX, kPauseY);
        ASSERT_TRUE(Ready("GP_Menu"));
    };
    const auto answer = [&](const std::string& window, int button) {
        ASSERT_TRUE(Ready(window)) << window;
        ASSERT_TRUE(Press(window, button));
        ASSERT_TRUE(Run(0.3f));
    };
    startLevel();
    EXPECT_EQ(Player()->health.count, 3);
    menu();
    EXPECT_TRUE(Level().paused);
    ASSERT_TRUE(Press("GP_Menu", 2));
    answer("Confirm_Restart_Level", 3);
    EXPECT_EQ(Player()->health.count, 2);
    EXPECT_FALSE(IsOpen("GP_Menu"));

    menu();
    ASSERT_TRUE(Press("GP_Menu", 3));
    answer("Confirm_Close_Lvl", 3);
    EXPECT_EQ(Player()->health.count, 1);
    ASSERT_TRUE(Ready("Levels"));
    EXPECT_FALSE(Level().active);
    for (KCWindow* open : Game()->context->windows.openStack) EXPECT_FALSE(open->modal) << open->name;

    // A loss costs its heart; leaving afterwards costs none more.
    startLevel();
    const gcBoardSettings& board = Level().board;
    for (int row = 0; row < board.rows && !Level().finished; ++row) {
        for (int column = 0; column < board.columns && !Level().finished; ++column) {
            if (Level().process.GetCell(column, row)->type == GEElement::FILLED) continue;
            ASSERT_TRUE(Drag(column, row, column, row, 1));
            ASSERT_TRUE(Run(0.1f));
        }
    }
    ASSERT_TRUE(Level().finished);
    EXPECT_EQ(Player()->health.count, 0);
    // The window loses the focus before the loss dialog shows: the pause
    // menu opens under it, and its leave (reached here directly, the dialog
    // taking the pointer) asks above the dialog.
    gcApp::OnFocusLost(nullptr);
    gcApp::OnFocusGained(nullptr);
    ASSERT_TRUE(RunUntil([&] { return OpenWindow("GP_Menu") != nullptr && !OpenWindow("GP_Menu")->inTransition; }, 2.0f));
    OpenWindow("GP_Menu")->OnControl(3);
    answer("Confirm_Close_Lvl", 3);
    EXPECT_EQ(Player()->health.count, 0);
}

// Leaving a lesson through the pause menu lands on the tutorial's level list,
// whose sidebar answers at once: Packs, and Back to the tutorial list.
TEST_F(LevelWalk, AfterLeavingALessonTheSidebarOfTheTutorialLevelsAnswers) {
    constexpr int kSidebarPacks = 2;  // data/share/screens Sidebar.xml
    constexpr int kSidebarTutorial = 8;
    constexpr int kSidebarBack = 5;
    const auto toLessonOneAndLeave = [&] {
        ASSERT_TRUE(Ready("Sidebar"));
        ASSERT_TRUE(Press("Sidebar", kSidebarTutorial));
        ASSERT_TRUE(Ready("Tutorial"));
        MoveTo(408.0f, 280.0f);  // the tutorial pack's card, first on its page
        Run(0.15f);
        ClickAt(408.0f, 280.0f);
        ASSERT_TRUE(Ready("Levels"));
        MoveTo(400.0f, 344.0f);  // lesson 1, top left of the grid of three by two
        Run(0.15f);
        ClickAt(400.0f, 344.0f);
        ASSERT_TRUE(RunUntilStep("Tutorial_level01_1", 8.0f));
        ClickAt(kPauseX, kPauseY);
        ASSERT_TRUE(Ready("GP_Menu"));
        ASSERT_TRUE(Press("GP_Menu", 3));
        ASSERT_TRUE(Ready("Confirm_Close_Lvl_Tutor"));
        ASSERT_TRUE(Press("Confirm_Close_Lvl_Tutor", 3));
        ASSERT_TRUE(Ready("Levels"));
        ASSERT_TRUE(Ready("Sidebar"));
        EXPECT_FALSE(Level().active);
        EXPECT_EQ(Step(), "none");
        for (KCWindow* open : Game()->context->windows.openStack) EXPECT_FALSE(open->modal) << open->name;
    };
    Begin();
    Game()->ShowPacks();
    toLessonOneAndLeave();
    ASSERT_TRUE(Press("Sidebar", kSidebarPacks));
    EXPECT_TRUE(Ready("Packs"));
    EXPECT_FALSE(IsOpen("Levels"));

    toLessonOneAndLeave();
    ASSERT_TRUE(Press("Sidebar", kSidebarBack));
    EXPECT_TRUE(Ready("Tutorial"));
    EXPECT_FALSE(IsOpen("Levels"));
    EXPECT_EQ(Player()->health.count, 3);  // leaving a lesson costs no heart
}

// The focus goes away in the two seconds between a loss and its retry
// question, so the pause menu opens under the question (and the player may
// open the shop or the options from it); "no" leaves for the level list, and
// every window of the level leaves with it. With no level loaded, the menu's
// restart, leave and resume and the level commands do nothing.
TEST_F(LevelWalk, LeavingALostLevelClosesItsPauseMenuAndNothingRestartsWithoutALevel) {
    Begin();
    struct Opened {
        int control;  // of the pause menu; 0: none
        const char* window;
    };
    const Opened opened[] = {{0, "GP_Menu"}, {5, "Shop"}, {4, "Options"}};
    for (const Opened& o : opened) {
        SCOPED_TRACE(o.window);
        Player()->health.count = 3;
        ASSERT_TRUE(Game()->StartLevel("pack01.level02"));
        ASSERT_TRUE(Ready("GP_Start"));
        ASSERT_TRUE(Press("GP_Start", 1));
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
        const gcBoardSettings& board = Level().board;
        for (int row = 0; row < board.rows && !Level().finished; ++row) {
            for (int column = 0; column < board.columns && !Level().finished; ++column) {
                if (Level().process.GetCell(column, row)->type == GEElement::FILLED) continue;
                ASSERT_TRUE(Drag(column, row, column, row, 1));
                ASSERT_TRUE(Run(0.1f));
            }
        }
        ASSERT_TRUE(Level().finished);
        ASSERT_FALSE(Level().paused) << "the retry question waits 2 s and pauses when it shows";
        gcApp::OnFocusLost(nullptr);
        gcApp::OnFocusGained(nullptr);
        ASSERT_TRUE(RunUntil([&] { return OpenWindow("GP_Menu") != nullptr && !OpenWindow("GP_Menu")->inTransition; },
                             2.0f));
        if (o.control != 0) {
            OpenWindow("GP_Menu")->OnControl(o.control);
            ASSERT_TRUE(RunUntilOpen(o.window, 2.0f));
        }
        // The question comes on top; its "no" is the level list.
        ASSERT_TRUE(RunUntil(
            [&] {
                KCWindow* question = OpenWindow("Confirm_Restart_Finish");
                return question != nullptr && !question->inTransition;
            },
            4.0f));
        OpenWindow("Confirm_Restart_Finish")->OnControl(KCWindow_Confirm::kNo);
        ASSERT_TRUE(Ready("Levels"));
        EXPECT_FALSE(Level().active);
        EXPECT_TRUE(RunUntil([&] { return !IsOpen("GP_Menu") && !IsOpen(o.window); }, 2.0f))
            << "a window outlived its level";
        for (KCWindow* open : Game()->context->windows.openStack) EXPECT_FALSE(open->modal) << open->name;
    }

    auto* menu = dynamic_cast<gcWindow_GameMenu*>(Game()->context->windows.FindWindow("GP_Menu"));
    ASSERT_NE(menu, nullptr);
    const int hearts = Player()->health.count;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"menu restart", [&] { menu->OnRestartAnswer(true); }},
        {"menu leave", [&] { menu->OnLeaveAnswer(true); }},
        {"menu resume", [&] { menu->OnResume(); }},
        {"restart command", [&] { Game()->SendCommand("gameplay::restart"); }},
        {"resume command", [&] { Game()->SendCommand("gameplay::resume"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakeEvents();
        c.act();
        ASSERT_TRUE(Run(0.5f)) << "the game ended";
        EXPECT_FALSE(Level().active);
        EXPECT_EQ(Player()->health.count, hearts);
        for (const std::string& event : TakeEvents()) EXPECT_NE(event.rfind("open.", 0), 0u) << event;
        EXPECT_TRUE(Calm("Levels"));
    }
}

// The highlight bands of the last drag of a won level do not stay over the
// next level, whose board has another size: shown, they cross a cell of the
// board that is shown.
TEST_F(LevelWalk, TheNextLevelShowsNoHighlightOfThePreviousBoard) {
    Begin();
    Game()->context->packs.GetCategory(1).front().LevelAt(0)->properties.SetUnsigned("stars", 1);
    ASSERT_TRUE(Game()->StartLevel("pack01.level01"));
    ASSERT_TRUE(Ready("GP_Start"));
    ASSERT_TRUE(Press("GP_Start", 1));
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
    const int columns = Level().board.columns;
    SolveRows();
    ASSERT_TRUE(RunUntil([&] { CloseTrophyPopup(); return Calm("GP_Finish"); }, 10.0f));
    ASSERT_TRUE(Press("GP_Finish", 1));
    ASSERT_TRUE(Ready("GP_Start"));
    ASSERT_NE(Level().board.columns, columns) << "the next level must have another size";
    const gcHighlightLines& lines = Level().view.highlight;
    const auto crossesACell = [&] {
        const gcBoardSettings& board = Level().board;
        for (int row = 0; row < board.rows; ++row) {
            for (int column = 0; column < board.columns; ++column) {
                const gcElement* cell = Level().process.GetCell(column, row);
                if (cell->transform.position.x == lines.vertical.mesh.transform->position.x &&
                    cell->transform.position.y == lines.horizontal.mesh.transform->position.y) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(!lines.visible || crossesACell()) << "the bands of the previous board are shown";
    // The pointer on the new board brings them back, on its cells.
    ASSERT_TRUE(Press("GP_Start", 1));
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
    const gcElement* middle = Level().process.GetCell(Level().board.columns / 2, Level().board.rows / 2);
    MoveTo(middle->transform.position.x, middle->transform.position.y);
    ASSERT_TRUE(Run(0.1f));
    EXPECT_TRUE(lines.visible);
    EXPECT_TRUE(crossesACell());
}

// The window loses the focus in the middle of a drag, and the button goes
// up over the other window, so the game never sees the release: the pause
// menu drops the drag (nothing stays selected, the drop button rests), and
// the first click on Resume resumes without applying anything; the next
// click on the board is a click of its own.
TEST_F(LevelWalk, AFocusLostInTheMiddleOfADragDropsItAndTheFirstClickOnResumeResumes) {
    Begin();
    ASSERT_TRUE(Game()->StartLevel("pack01.level02"));
    ASSERT_TRUE(Ready("GP_Start"));
    ASSERT_TRUE(Press("GP_Start", 1));
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && !Level().paused; }, 2.0f));
    // A row with an empty cell: the drag over it would be a mistake.
    const gcBoardSettings& board = Level().board;
    int row = -1;
    for (int r = 0; r < board.rows && row < 0; ++r) {
        for (int c = 0; c < board.columns; ++c) {
            if (Level().process.GetCell(c, r)->type != GEElement::FILLED) row = r;
        }
    }
    ASSERT_GE(row, 0);
    const gcElement* from = Level().process.GetCell(0, row);
    const gcElement* to = Level().process.GetCell(board.columns - 1, row);
    MoveTo(from->transform.position.x, from->transform.position.y);
    GameWalk::Press(1);
    MoveTo(to->transform.position.x, to->transform.position.y);
    ASSERT_TRUE(Run(0.2f));
    ASSERT_TRUE(Level().process.IsSelecting());
    ASSERT_TRUE(Level().controls.ResetSelection()->active);

    KEL::KS_PLATFORM_EVENT lost;
    lost.kind = KEL::KS_PLATFORM_EVENT::FOCUS_LOST;
    KEL::KCHeadlessWindow::Current()->Push(lost);
    ASSERT_TRUE(Ready("GP_Menu"));
    EXPECT_TRUE(Level().paused);
    EXPECT_FALSE(Level().process.IsSelecting());
    const gcControl_ButtonResetSelection* drop = Level().controls.ResetSelection();
    EXPECT_FALSE(drop->active);
    // Nothing moves under the pause menu: the drop button is at rest there.
    EXPECT_EQ(drop->sprite.mesh.vertices[0].color, drop->beginColor);
    KEL::KS_PLATFORM_EVENT gained;
    gained.kind = KEL::KS_PLATFORM_EVENT::FOCUS_GAINED;
    KEL::KCHeadlessWindow::Current()->Push(gained);
    ASSERT_TRUE(Run(0.2f));

    ASSERT_TRUE(Press("GP_Menu", 1));
    EXPECT_TRUE(RunUntil([&] { return !IsOpen("GP_Menu") && !Level().paused; }, 2.0f)) << "the click was swallowed";
    ASSERT_TRUE(Run(0.3f));
    for (int c = 0; c < board.columns; ++c) EXPECT_FALSE(Opened(c, row)) << c;
    EXPECT_EQ(Level().results.mistakes, 0);

    // The next click on a filled cell fills it alone.
    int filled = -1;
    for (int c = 0; c < board.columns && filled < 0; ++c) {
        if (Level().process.GetCell(c, row)->type == GEElement::FILLED) filled = c;
    }
    ASSERT_GE(filled, 0);
    ASSERT_TRUE(Drag(filled, row, filled, row, 1));
    ASSERT_TRUE(Run(0.3f));
    EXPECT_TRUE(Opened(filled, row));
    EXPECT_EQ(Level().results.mistakes, 0);
}

}  // namespace
