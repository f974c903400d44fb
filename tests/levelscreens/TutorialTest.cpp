// The tutorial: which step files a level keeps, one step at a time, cell and
// action goals, wrong moves undone and flashed, delayed commands held by a
// pause and dropped when a step closes, a step shown again, a wrong move
// marked on its cells, the arrow at what a step names, and the way out into
// the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/core/KelText.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/media/G_ANIMATION.h"
#include "game/tutorial/gcTutorialManager.h"
#include "game/tutorial/gcWindow_TutorialStep.h"
#include "tests/levelscreens/LevelScreensFixture.h"

namespace PuzzleTest {
namespace {

// The six filled cells are columns 0 and 1 of rows 0 and 1, and columns 2 and 4 of row 3. The
// tests name a cell by column, then row, and use the empty rows 2 and 4 for wrong moves. Changing
// the picture shifts goals, wrong cells and the 1/6 of progress that one cell is worth.
const std::vector<std::string> kPicture = {"##...", "##...", ".....", "..#.#", "....."};

// The mark runs from the "_" of the file name. A name without a mark is kept for "_hd" and for ""
// alike; a marked name needs exactly its own postfix, so "_hdx" does not pass for "_hd" and an
// empty postfix refuses a marked file.
TEST(TutorialPostfix, KeepsFilesWithoutMarkAndThoseOfTheEdition) {
    struct Case {
        const char* resource;
        const char* postfix;
        bool kept;
    };
    const Case cases[] = {
        {"tutorial01/tutorial/level01 intro.xml", "_hd", true},
        {"tutorial01/tutorial/level01 intro_hd.xml", "_hd", true},
        {"tutorial01/tutorial/level01 intro_sd.xml", "_hd", false},
        {"tutorial01/tutorial/level01 intro_hdx.xml", "_hd", false},
        {"tutorial01/tutorial/level01 intro_hd.xml", "", false},
        {"tutorial01/tutorial/level01 intro.xml", "", true},
        // The folder part plays no part.
        {"tutorial_pc/tutorial/level01 intro.xml", "_hd", true},
        {"tutorial_pc/tutorial/level01 intro_hd.xml", "_hd", true},
        // Without a "." after the "_" the rest of the name is compared.
        {"folder intro_hd", "_hd", true},
        {"folder intro.v2_hd.xml", "_hd", false},
        {"folder intro.v2_hd.xml", "_hd.xml", true},
        {"intro_hd.xml", "_hd", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcTutorialManager::IsStepForPostfix(c.resource, c.postfix), c.kept) << c.resource << " " << c.postfix;
    }
}

class TutorialTest : public LevelScreensFixture {
protected:
    void SetUp() override {
        // The address of the pack is kept for Begin, so the pack must stay where it is when
        // another one is made: the start-game test makes pack01 before Begin uses this pointer.
        LevelScreensFixture::SetUp();
        pack = &MakePack("tutorial01", 1, 1);
    }

    // Writes the step files, lists them as the level's tutorial, builds the
    // manager and starts the level with step 0 shown.
    void Begin(const std::vector<std::pair<std::string, std::string>>& steps) {
        // The files are written and listed in the order given, which becomes the order of the
        // steps. Both must be done before the manager is built below.
        KCLevel* level = Level(*pack, 0);
        for (const auto& [file, xml] : steps) {
            folder.Write(file, xml);
            level->tutorialSteps.push_back(file);
        }
        manager.LoadMainRepository();
        // The postfix "_pc" is the edition under test: x.xml and x_pc.xml become steps,
        // x_touch.xml does not.
        tutorial().Build(&packs, windows.get(), "_pc");
        // On failure this returns from Begin, so no step is shown on a level that did not start.
        ASSERT_TRUE(Start(kPicture, *pack));
        // The level's name is the key under which the manager keeps its steps. The frame of zero
        // length that follows lets the windows catch up without using up any of a delayed
        // command's time.
        tutorial().ShowStep(level->Name(), 0);
        Frames(1, 0.0f);
    }
    static gcTutorialManager& tutorial() { return gcTutorialManager::Instance(); }
    // Gives "none" when no step is current, so a comparison fails with a readable name instead of
    // going through a null pointer.
    std::string CurrentName() const {
        const gcWindow_TutorialStep* step = tutorial().CurrentStep();
        return step != nullptr ? step->name : std::string("none");
    }
    bool Opened(int column, int row) { return gameplay->process.GetCell(column, row)->opened; }

    KCPack* pack = nullptr;
};

TEST_F(TutorialTest, BuildKeepsTheEditionsStepsInOrderAndSkipsOtherWindows) {
    folder.Write("plain.xml", "<window _type=\"G_WINDOW_CONFIRM\" _name=\"plain\"><GUI/></window>");
    Begin({{"s1.xml", StepXml("s1", "")},
           {"plain.xml", "<window _type=\"G_WINDOW_CONFIRM\" _name=\"plain\"><GUI/></window>"},
           {"s2_pc.xml", StepXml("s2", "")},
           {"s2_touch.xml", StepXml("s2touch", "")},
           {"s3.xml", StepXml("s3", "")}});
    // Of the five listed files, plain.xml falls out by its window type and s2_touch.xml by its
    // mark. The list holds window names, not file names: s2_pc.xml appears as s2.
    const std::deque<std::string> expected = {"s1", "s2", "s3"};
    EXPECT_EQ(tutorial().StepsOf("tutorial01.level01"), expected);
    EXPECT_EQ(CurrentName(), "s1");
    EXPECT_NE(windows->FindOpenWindow("s1"), nullptr);
    // Past the last step only the current step goes.
    tutorial().ShowStep("tutorial01.level01", 3);
    EXPECT_EQ(tutorial().CurrentStep(), nullptr);
    Frames(1, 0.0f);
    EXPECT_EQ(windows->FindOpenWindow("s1"), nullptr);
    // The index is 0 again although no step is shown, so it cannot tell the first step from none;
    // CurrentStep has to be asked for that.
    EXPECT_EQ(tutorial().CurrentIndex(), 0u);
}

TEST_F(TutorialTest, CellGoalMetInOneCommandAdvancesOnce) {
    // Step c is there to catch a double advance: if each of the two goal cells moved the tutorial
    // on by itself, one command over both would end on c instead of b.
    Begin({{"a.xml", StepXml("a", "<finish><elements value=\"0 0|1 0\"/></finish>")},
           {"b.xml", StepXml("b", "")},
           {"c.xml", StepXml("c", "")}});
    Open({0, 0}, {1, 0}, GEElement::FILLED);
    EXPECT_EQ(CurrentName(), "b");
    EXPECT_EQ(tutorial().CurrentIndex(), 1u);
}

TEST_F(TutorialTest, CellsOpenedInTwoCommandsAdvanceAfterTheSecondAndOthersDoNothing) {
    // Goal cells are written as column and row, separated by "|". Between columns 2 and 4 of row 3
    // lies an empty cell, so the two are opened by separate commands.
    Begin({{"a.xml", StepXml("a", "<finish><elements value=\"2 3|4 3\"/></finish>")}, {"b.xml", StepXml("b", "")}});
    Open({0, 0}, {0, 0}, GEElement::FILLED);  // right, but not asked for
    EXPECT_EQ(CurrentName(), "a");
    Open({2, 3}, {2, 3}, GEElement::FILLED);
    EXPECT_EQ(CurrentName(), "a");
    Open({4, 3}, {4, 3}, GEElement::FILLED);
    EXPECT_EQ(CurrentName(), "b");
}

TEST_F(TutorialTest, WrongMoveIsUndoneAndTheErrorImageFlashesThereAndBack) {
    Begin({{"a.xml", StepXml("a", "<finish><elements value=\"0 0\"/></finish>")}, {"b.xml", StepXml("b", "")}});
    auto* step = dynamic_cast<gcWindow_TutorialStep*>(windows->FindWindow("a"));
    ASSERT_NE(step->errorImage, nullptr);
    EXPECT_FALSE(step->errorImage->visible);
    Open({2, 0}, {2, 0}, GEElement::FILLED);  // an empty cell filled: wrong
    EXPECT_FALSE(Opened(2, 0));
    // An undone move costs nothing: the cell is closed again and the mistake is not counted in the
    // results either.
    EXPECT_EQ(gameplay->results.mistakes, 0);
    EXPECT_EQ(CurrentName(), "a");
    ASSERT_TRUE(step->errorImage->visible);
    // Reads the colour that is really drawn, from the first vertex. The top byte is the alpha, so
    // 0xFFFF0000 is opaque red, and the shift by 24 below leaves the alpha alone.
    auto colour = [&] { return step->errorImage->animation->vertexArray[0].color; };
    EXPECT_EQ(colour(), 0xFFFF0000u);
    // Half a second to transparent, half a second back.
    std::uint32_t lowest = 0xFFu;
    // 70 frames are about 1.17 seconds, a little more than the one-second flash, so the loop ends
    // with the image at rest. After frame 14 a quarter of a second has passed, half of the fade
    // out, hence an alpha near 127.
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1, 1.0f / 60.0f);
        lowest = std::min(lowest, colour() >> 24);
        if (frame == 14) {
            EXPECT_NEAR(static_cast<double>(colour() >> 24), 127.0, 10.0);
        }
    }
    // Not compared with 0, because the alpha moves by about 8.5 a frame (255 over 30 frames) and a
    // frame need not fall exactly on the lowest point.
    EXPECT_LE(lowest, 10u);
    EXPECT_EQ(colour(), 0xFFFF0000u);
    EXPECT_TRUE(step->errorImage->visible);
    // The goal is still open.
    Open({0, 0}, {0, 0}, GEElement::FILLED);
    EXPECT_EQ(CurrentName(), "b");
}

TEST_F(TutorialTest, TheErrorImageStaysOnlyWhileTheMistakeIsTheNewestThingThatHappened) {
    // A level_did_complete goal lets right moves stand and is not met by them, so step a stays
    // current through the whole list of cases.
    Begin({{"a.xml", StepXml("a", "<finish><action value=\"level_did_complete\"/></finish>")},
           {"b.xml", StepXml("b", "")}});
    auto* step = dynamic_cast<gcWindow_TutorialStep*>(windows->FindWindow("a"));
    ASSERT_NE(step->errorImage, nullptr);
    // Skips cells that are open already, since the right move and the hint of earlier cases have
    // opened some of them.
    const auto solveTheRest = [&] {
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (kPicture[row][column] == '#' && !Opened(column, row)) {
                    Open({column, row}, {column, row}, GEElement::FILLED);
                }
            }
        }
    };
    // The order matters: the solved picture comes last, as it leaves no filled cell for a right
    // move or a hint.
    const struct {
        const char* next;
        std::function<void()> act;
    } cases[] = {
        {"a right move", [&] { Open({0, 0}, {0, 0}, GEElement::FILLED); }},
        {"a hint", [&] { gameplay->UseHint(); }},
        {"a cancelled drag", [&] { dispatcher.Post(EV_SELECTION_CLEARED); }},
        {"the shop", [&] { dispatcher.Post(EV_SHOP_OPENING); }},
        {"the solved picture", solveTheRest},
    };
    // Each case spoils a fresh cell of row 2. Five cases use up columns 0 to 4; a sixth would need
    // another row.
    int wrongColumn = 0;
    for (const auto& c : cases) {
        Open({wrongColumn, 2}, {wrongColumn, 2}, GEElement::FILLED);  // row 2 is empty: wrong
        ++wrongColumn;
        Frames(70, 1.0f / 60.0f);  // the flash there and back is over
        EXPECT_TRUE(step->errorImage->visible) << c.next;
        c.act();
        // Half a second: the solved picture's finish screen (which the step
        // waits for) comes once the win's sweep has ended, later than that.
        Frames(30, 1.0f / 60.0f);
        EXPECT_FALSE(step->errorImage->visible) << "after " << c.next;
        EXPECT_EQ(CurrentName(), "a") << c.next;
    }
    // The hinted cell counts towards the whole, and the five undone mistakes take nothing away.
    EXPECT_FLOAT_EQ(gameplay->process.GetProgress(), 1.0f);
}

TEST_F(TutorialTest, AWrongMoveIsMarkedOnItsCellsOnlyWhenTheStepNamesAMarker) {
    // One step per case: its goal cell, the two empty cells filled wrongly.
    const struct {
        const char* goal;
        // Each case has its own row, so a marker still playing from an earlier step cannot be
        // taken for one of this step.
        int wrongRow;
        const char* settings;
        bool marked;
    } cases[] = {
        {"0 0", 0, "<param key=\"error_cell_animation\" value=\"square\"/>", true},
        {"1 0", 2, "", false},
        {"0 1", 4, "<param key=\"error_cell_animation\" value=\"no_such_animation\"/>", false},
    };
    std::vector<std::pair<std::string, std::string>> steps;
    for (const auto& c : cases) {
        // The steps are named a, b and c from the number already in the list, which keeps file
        // name, window name and case order in line.
        const std::string name(1, static_cast<char>('a' + steps.size()));
        steps.emplace_back(name + ".xml", StepXml(name, std::string("<finish><elements value=\"") + c.goal + "\"/></finish>",
                                                  c.settings));
    }
    Begin(steps);
    for (const auto& c : cases) {
        Open({2, c.wrongRow}, {3, c.wrongRow}, GEElement::FILLED);
        Frames(1, 0.0f);
        EXPECT_FALSE(Opened(2, c.wrongRow)) << c.goal;
        EXPECT_EQ(gameplay->process.GetCell(2, c.wrongRow)->effect.playing, c.marked) << c.goal;
        EXPECT_EQ(gameplay->process.GetCell(3, c.wrongRow)->effect.playing, c.marked) << c.goal;
        // Column 4 lies just outside the wrong rectangle of columns 2 and 3, so a marker there
        // would mean that more than the touched cells is marked.
        EXPECT_FALSE(gameplay->process.GetCell(4, c.wrongRow)->effect.playing) << c.goal;
        // Opening the goal cell closes this step and brings up the one the next case is about, so
        // the cases have to run in the order of the steps.
        int point[2] = {0, 0};
        KEL::ParseIntPair(point, c.goal);
        Open({point[0], point[1]}, {point[0], point[1]}, GEElement::FILLED);
        Frames(30, 1.0f / 60.0f);
    }
    // Meeting the goal of the last step leaves the index at 2, whereas ShowStep with an index past
    // the end sets it to 0.
    EXPECT_EQ(tutorial().CurrentIndex(), 2u);
}

TEST_F(TutorialTest, TheArrowStandsAtTheLineControlOrPanelItNamesWhereverTheyAreLaidOut) {
    Begin({{"a.xml", StepXml("a", "<messages_start><m value=\"gameplay::arrow::row::3\"/></messages_start>"
                                  "<messages_end><m value=\"gameplay::arrow::off\"/></messages_end>")},
           {"b.xml", StepXml("b", "")}});
    // Both are references into the gameplay, so the checks below see the state after each command
    // without fetching them again.
    const gcBoardSettings& board = gameplay->board;
    const gcArrow& arrow = gameplay->arrow;
    // The step's own arrow, gone with the step.
    ASSERT_TRUE(arrow.shown);
    EXPECT_FLOAT_EQ(arrow.tipY, board.CellCentreY(3));
    // The tip has to stay clear of the strip left of the board, whose depth is the height of its
    // background.
    EXPECT_LT(arrow.tipX, board.cornerX - gameplay->view.leftEar.background.height);
    EXPECT_EQ(arrow.from, gcArrow::From::Left);
    tutorial().NextStep();
    EXPECT_FALSE(arrow.shown);

    const gcControl_Base* mode = gameplay->controls.Get(gcControls::kCheckMode);
    const gcControl_Base* pause = gameplay->controls.Get(gcControls::kPause);
    const struct {
        const char* command;
        bool shown;
    } cases[] = {
        {"arrow::column::4", true}, {"arrow::column::5", false},         {"arrow::row::-1", false},
        {"arrow::cell::1 2", true}, {"arrow::cell::1 9", false},         {"arrow::control::check_mode", true},
        {"arrow::control::pause", true}, {"arrow::control::nothing", false}, {"arrow::mistakes", true},
        {"arrow::sideways::1", false}, {"arrow", false},
    };
    for (const auto& c : cases) {
        // An arrow is put up before each command. A command that names nothing on the board, such
        // as column 5 of 0 to 4, must therefore take the old arrow away and not just fail to show
        // a new one.
        gameplay->OnMessageText("arrow::row::0");
        gameplay->OnMessageText(c.command);
        EXPECT_EQ(arrow.shown, c.shown) << c.command;
    }
    gameplay->OnMessageText("arrow::column::4");
    EXPECT_FLOAT_EQ(arrow.tipX, board.CellCentreX(4, 0));
    EXPECT_LT(arrow.tipY, board.cornerY - gameplay->view.upEar.background.height);
    EXPECT_EQ(arrow.from, gcArrow::From::Above);
    gameplay->OnMessageText("arrow::cell::1 2");
    EXPECT_FLOAT_EQ(arrow.tipX, board.CellCentreX(1, 2));
    // The tip ends inside the cell's upper surroundings: above the centre of row 2 but below that
    // of row 1, so it cannot be read as pointing at the cell above.
    EXPECT_LT(arrow.tipY, board.CellCentreY(2));
    EXPECT_GT(arrow.tipY, board.CellCentreY(1));
    for (const gcControl_Base* control : {mode, pause}) {
        gameplay->OnMessageText("arrow::control::" + control->name);
        EXPECT_FLOAT_EQ(arrow.tipY, control->transform.position.y) << control->name;
        EXPECT_LT(arrow.tipX, control->transform.position.x - 20.0f) << control->name;
    }
    // The hint counter slides in and out: the arrow goes to where it rests.
    const auto* hint = dynamic_cast<const gcControl_ButtonHint*>(gameplay->controls.Get(gcControls::kHint));
    ASSERT_NE(hint, nullptr);
    gameplay->OnMessageText("arrow::control::hint");
    EXPECT_FLOAT_EQ(arrow.tipY, hint->transform.position.y + hint->shownPosition.y);
    EXPECT_LT(arrow.tipX, hint->transform.position.x + hint->shownPosition.x);
    gameplay->OnMessageText("arrow::mistakes");
    const gcErrorPanel& panel = gameplay->view.errors;
    // Slot positions are measured from the left, so the last column's position plus one cell width
    // is the right edge of the panel, and the arrow stands beyond it.
    EXPECT_GT(arrow.tipX, panel.GetSlotPosition(panel.columns - 1).x + static_cast<float>(panel.cellWidth));
    EXPECT_EQ(arrow.from, gcArrow::From::Right);
    gameplay->OnMessageText("arrow::off");
    EXPECT_FALSE(arrow.shown);
    // A level that ends takes its arrow with it.
    gameplay->OnMessageText("arrow::row::1");
    gameplay->Unload();
    EXPECT_FALSE(arrow.shown);
}

TEST_F(TutorialTest, HintStepUndoesARightOpenAndAdvancesOnTheHint) {
    Begin({{"a.xml", StepXml("a", "<finish><action value=\"use_hint\"/></finish>")}, {"b.xml", StepXml("b", "")}});
    // The cell is right, yet it closes again: a step that waits for the hint accepts no other
    // move, unlike a level_did_complete step.
    Open({0, 0}, {0, 0}, GEElement::FILLED);
    EXPECT_FALSE(Opened(0, 0));
    EXPECT_EQ(CurrentName(), "a");
    gameplay->UseHint();
    Frames(120, 1.0f / 60.0f);
    EXPECT_EQ(CurrentName(), "b");
    EXPECT_NEAR(gameplay->process.GetProgress(), 1.0f / 6.0f, 1e-5f);  // the hinted cell stays open
}

TEST_F(TutorialTest, LevelCompleteStepIgnoresRightOpensUndoesWrongOnesAndAdvancesOnTheFinishScreen) {
    Begin({{"a.xml", StepXml("a", "<finish><action value=\"level_did_complete\"/></finish>")},
           {"b.xml", StepXml("b", "")}});
    Open({0, 0}, {0, 0}, GEElement::FILLED);
    EXPECT_TRUE(Opened(0, 0));
    Open({3, 0}, {3, 0}, GEElement::FILLED);
    EXPECT_FALSE(Opened(3, 0));
    EXPECT_EQ(CurrentName(), "a");
    // The event is posted by hand with most of the picture still closed, which shows that the step
    // waits for the finish screen and not for the progress.
    dispatcher.Post(EV_FINISH_SHOWN);
    EXPECT_EQ(CurrentName(), "b");
}

TEST_F(TutorialTest, DelayedCommandsWaitWhileTheLevelIsPaused) {
    // The delayed command stands first in the list, and the one after it still takes effect at
    // once: a delay holds back its own command and not those behind it.
    Begin({{"a.xml", StepXml("a", "<messages_start><m value=\"gameplay::max_hint::7\" delay=\"1.0\"/>"
                                  "<m value=\"gameplay::max_hint::2\"/></messages_start>")}});
    EXPECT_EQ(gameplay->maxHints, 2u);
    screenHost.SendCommand("gameplay::pause");
    Frames(120, 1.0f / 60.0f);
    EXPECT_EQ(gameplay->maxHints, 2u);
    screenHost.SendCommand("gameplay::resume");
    // Two seconds of pause have used up none of the delay. Half a second after resuming, 7 is
    // still to come; 40 more frames make about 1.17 seconds and pass the 1.0.
    Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(gameplay->maxHints, 2u);
    Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(gameplay->maxHints, 7u);
}

TEST_F(TutorialTest, DelayedCommandsStillPendingWhenTheStepClosesAreDropped) {
    Begin({{"a.xml", StepXml("a", "<messages_start><m value=\"gameplay::max_hint::7\" delay=\"1.0\"/></messages_start>"
                                  "<messages_end><m value=\"gameplay::max_hint::3\"/></messages_end>")},
           {"b.xml", StepXml("b", "")}});
    Frames(30, 1.0f / 60.0f);
    tutorial().NextStep();
    EXPECT_EQ(gameplay->maxHints, 3u);  // the end command at once
    Frames(120, 1.0f / 60.0f);
    EXPECT_EQ(gameplay->maxHints, 3u);
    // Back to the step: only its own new delay runs.
    tutorial().ShowStep("tutorial01.level01", 0);
    // A delay left over from the first showing had half a second behind it and would run out in
    // these 30 frames, so 3 here proves that the new delay started from zero.
    Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(gameplay->maxHints, 3u);
    Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(gameplay->maxHints, 7u);
}

TEST_F(TutorialTest, ShowingTheSameStepAgainResendsItsCommandsAndRearmsItsGoal) {
    Begin({{"a.xml", StepXml("a", "<messages_start><m value=\"windows::open::Hello\"/></messages_start>"
                                  "<messages_end><m value=\"windows::close::Hello\"/></messages_end>"
                                  "<finish><elements value=\"0 0|1 0|0 1\"/></finish>")},
           {"b.xml", StepXml("b", "")}});
    auto* step = dynamic_cast<gcWindow_TutorialStep*>(windows->FindWindow("a"));
    Open({0, 0}, {0, 0}, GEElement::FILLED);
    Open({2, 2}, {2, 2}, GEElement::FILLED);  // wrong: flashes
    EXPECT_EQ(step->working.size(), 2u);
    EXPECT_TRUE(step->errorImage->visible);
    // Empties the host's record, so that the next Take holds just what showing the step again
    // sends.
    screenHost.Take();
    tutorial().ShowStep("tutorial01.level01", 0);
    // The step is closed before it is shown again: its end command goes out first, then its start
    // command.
    const std::vector<std::string> resent = {"windows::close::Hello", "windows::open::Hello"};
    EXPECT_EQ(screenHost.Take(), resent);
    // The goal list is filled again from the step's file, including cell 0 0, which had been
    // struck off before.
    EXPECT_EQ(step->working.size(), 3u);
    EXPECT_FALSE(step->errorImage->visible);
    EXPECT_EQ(windows->FindOpenWindow("a"), step);
}

TEST_F(TutorialTest, StartGameStartsTheFirstRegularLevelBehindTheFadeAndLeavesNoStep) {
    KCPack& regular = MakePack("pack01", 0, 2);
    (void)regular;
    Begin({{"a.xml", StepXml("a", "")}});
    // Control 2 is the step's start-game button and control 1, used in the last test, its next
    // button.
    windows->FindOpenWindow("a")->OnControl(2);
    const std::vector<std::string> started = {"pack01.level01"};
    EXPECT_EQ(screenHost.started, started);
    EXPECT_EQ(tutorial().CurrentStep(), nullptr);
    EXPECT_TRUE(tutorial().CurrentLevel().empty());
    Frames(1, 0.0f);
    EXPECT_EQ(windows->FindOpenWindow("a"), nullptr);
}

TEST_F(TutorialTest, StartGameWithoutARegularPackGoesBackToTheTutorialList) {
    // The fixture makes tutorial01 and nothing else here, so there is no regular pack whose first
    // level could start.
    Begin({{"a.xml", StepXml("a", "")}});
    windows->FindOpenWindow("a")->OnControl(2);
    EXPECT_TRUE(screenHost.started.empty());
    EXPECT_EQ(screenHost.tutorialLists, 1);
    EXPECT_EQ(tutorial().CurrentStep(), nullptr);
}

TEST_F(TutorialTest, NextButtonShowsTheNextStep) {
    Begin({{"a.xml", StepXml("a", "")}, {"b.xml", StepXml("b", "")}});
    windows->FindOpenWindow("a")->OnControl(1);
    Frames(2, 0.0f);
    EXPECT_EQ(CurrentName(), "b");
    EXPECT_EQ(windows->FindOpenWindow("a"), nullptr);
    EXPECT_NE(windows->FindOpenWindow("b"), nullptr);
}

}  // namespace
}  // namespace PuzzleTest
