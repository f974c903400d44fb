// The game's "::" commands and its navigation between the menu screens.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/gListener.h"
#include "game/gameplay/gcGameEvents.h"
#include "tests/screens/MenusFixture.h"

namespace {

using KELTest::MenusFixture;

// Checks how a text command such as "gameplay::buy::error" is split and delivered, and which menu
// windows are open after the game moves between screens. Commands enter through SendCommand and
// end in the gameplay state and the EV_BUY event, which the listener records, or in the window
// manager. The window tests first load plain windows under the names the game asks for, then run
// Frames() after a request so the manager can carry it out before they look.
class BuyListener : public KEL::gListener {
public:
    BuyListener() { Slot(EV_BUY) = KEL::MakeClosure<&BuyListener::OnBuy>(this); }
    void OnBuy(std::string item) { bought.push_back(item); }
    std::vector<std::string> bought;
};

class Commands : public MenusFixture {};

TEST_F(Commands, TheFirstTokenChoosesTheReceiverAndTheRestGoesOn) {
    struct Case {
        const char* command;
        const char* receiver;
        std::deque<std::string> tokens;
    };
    const Case cases[] = {
        {"", "", {}},
        {"gameplay", "gameplay", {}},
        {"gameplay::", "gameplay", {}},  // no token after a final delimiter
        {"gameplay::buy::error", "gameplay", {"buy", "error"}},
        {"Gameplay::pause", "Gameplay", {"pause"}},
        {"windows", "windows", {}},
        {"windows::open::X", "windows", {"open", "X"}},
        {"windows::close::X", "windows", {"close", "X"}},
        {"windows::toggle::X", "windows", {"toggle", "X"}},
        {"windows::::X", "windows", {"", "X"}},  // empty tokens stay
    };
    for (const Case& c : cases) {
        // A preset value shows that the receiver is written even for an empty command, which must
        // leave "" here.
        std::string receiver = "unchanged";
        EXPECT_EQ(gcGame::SplitCommand(c.command, &receiver), c.tokens) << c.command;
        EXPECT_EQ(receiver, c.receiver) << c.command;
    }
}

TEST_F(Commands, GameplayCommandsReachTheLevelControllerOnlyUnderTheirExactName) {
    BuyListener listener;
    context->events.AddListener(&listener);
    // Only the flag is raised, no level is loaded; it is lowered again before the fixture tears
    // the game down.
    game->gameplay.active = true;
    game->SendCommand("Gameplay::pause");
    game->SendCommand("Gameplay::buy::error");
    EXPECT_FALSE(game->gameplay.paused);
    EXPECT_TRUE(listener.bought.empty());
    game->SendCommand("gameplay");    // an empty list: nothing
    game->SendCommand("gameplay::");
    game->SendCommand("");
    EXPECT_FALSE(game->gameplay.paused);
    game->SendCommand("gameplay::buy::error");
    // Exactly one entry: the capitalised and the empty commands delivered nothing, and "buy"
    // itself was used up as the event's choice, leaving "error" as the item.
    EXPECT_EQ(listener.bought, std::vector<std::string>{"error"});
    game->SendCommand("gameplay::pause");
    EXPECT_TRUE(game->gameplay.paused);  // done before SendCommand returned
    game->gameplay.active = false;
    // The listener lives on this test's stack, so it must leave the dispatcher before it goes out
    // of scope.
    context->events.RemoveListener(&listener);
}

TEST_F(Commands, WindowCommandsOpenAndCloseByName) {
    AddSimple("Shop", 6);
    struct Step {
        const char* command;
        bool shopOpen;
    };
    // The rows share one window and build on each other, so their order matters: toggle is tried
    // once while Shop is closed and once while it is open, and changes neither.
    const Step steps[] = {
        {"windows::close::Shop", false},  // not open: nothing
        {"windows", false},
        {"windows::open", false},         // no window name
        {"windows::toggle::Shop", false},
        {"windows::open::Shop", true},
        {"windows::open::Nowhere", true},
        {"windows::toggle::Shop", true},
        {"windows::close::Shop", false},
    };
    for (const Step& step : steps) {
        game->SendCommand(step.command);
        Frames();
        EXPECT_EQ(IsOpen("Shop"), step.shopOpen) << step.command;
    }
    // One opening and one closing in the whole run: the toggles and the unknown name caused no
    // hidden open or close.
    EXPECT_EQ(texts, (std::vector<std::string>{"open.Shop", "close.Shop"}));
}

class Navigation : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // Tutorial_Title and Trophy_Title are loaded too, so their absence from the expected names
        // below means they were not opened, not that they could not be found.
        for (const char* name : {"Pack_Title", "Level_Title", "Tutorial_Title", "Trophy_Title"}) AddSimple(name, 2);
        for (const char* name : {"Packs", "Levels", "Tutorial", "Trophy"}) AddSimple(name, 1);
        for (const char* name : {"Back", "Sidebar", "Sumie", "Stars", "Heart"}) AddSimple(name, 3);
    }
};

TEST_F(Navigation, EachScreenGroupHidesTheOthersAndBringsTheBars) {
    game->ShowPacks();
    Frames();
    EXPECT_EQ(OpenNames(), "Back Heart Pack_Title Packs Sidebar Stars Sumie");
    game->ShowLevels(true);
    Frames();
    EXPECT_EQ(OpenNames(), "Back Heart Level_Title Levels Sidebar Stars Sumie");
    game->ShowTutorials();
    Frames();
    EXPECT_EQ(OpenNames(), "Back Heart Sidebar Stars Sumie Tutorial");
    game->ShowTrophies();
    Frames();
    EXPECT_EQ(OpenNames(), "Back Heart Sidebar Stars Sumie Trophy");
    // Takes away the five bars but leaves the screen itself.
    game->CloseHud();
    Frames();
    EXPECT_EQ(OpenNames(), "Trophy");
}

// Showing the menus over a running level: MenusWalk.ShowingTheMenusClosesARunningLevel
// (a real level of the data set).

TEST_F(Navigation, ClosingTheLevelScreensCallsBackOnceWhenTheFirstOpenBarHasClosed) {
    struct Counter {
        void Count() { ++calls; }
        int calls = 0;
    };
    Counter counter;
    game->ShowLevels(true);
    Frames();
    game->CloseLevelScreens(KEL::MakeClosure<&Counter::Count>(&counter));
    // ShowLevels left seven windows open, so the default three frames would be too few; twelve
    // leave some to spare.
    Frames(12);  // one closed window leaves the stack per frame
    EXPECT_EQ(OpenNames(), "");
    EXPECT_EQ(counter.calls, 1);
    // With no bar open nobody would call back: the call comes at once.
    game->CloseLevelScreens(KEL::MakeClosure<&Counter::Count>(&counter));
    // Checked before any frame runs, to prove the call is immediate; the frames after it would
    // reveal a second, late one.
    EXPECT_EQ(counter.calls, 2);
    Frames();
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(Navigation, StartingALevelThatIsNotThereChangesNoWindow) {
    game->ShowLevels(true);
    Frames();
    const std::string before = OpenNames();
    // The fixture loads no packs, so this path finds no level, just as the empty one does.
    EXPECT_FALSE(game->StartLevel("nopack.level01"));
    EXPECT_FALSE(game->StartLevel(""));
    Frames();
    EXPECT_EQ(OpenNames(), before);
    EXPECT_FALSE(game->ShouldOfferTutorial());  // no pack at all
}

}  // namespace
