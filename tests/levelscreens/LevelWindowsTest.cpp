// The windows over a running level: the intro with its level number and tip,
// the pause menu with its confirmations and the heart they cost, and the
// finish screen with its labels, rating picture, stars and ways on.
#include <gtest/gtest.h>

#include "engine/bots/KCBot.h"
#include "engine/bots/KCBot_Gui.h"
#include "engine/core/KelRandom.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "game/screens/gcWindow_GameFinish.h"
#include "game/screens/gcWindow_GameMenu.h"
#include "game/screens/gcWindow_GameStart.h"
#include "tests/levelscreens/LevelScreensFixture.h"

namespace PuzzleTest {
namespace {

// Five by five with three filled cells. Positions are given as {column, row}, so {0, 0} to {1, 0}
// covers the two in the top row and {4, 4} is the one at the bottom right; opening these three as
// FILLED wins the level.
const std::vector<std::string> kPicture = {"##...", ".....", ".....", ".....", "....#"};

// `text` goes into the XML unescaped, so it must hold no quotes or markup. A key of the string
// sheet, such as "lvl", shows its translated text.
std::string Label(int id, const std::string& text) {
    return "<WLABEL ID=\"" + std::to_string(id) + "\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" TEXT=\"" + text + "\"/>";
}

std::string Image(int id) {
    return "<IMAGE ID=\"" + std::to_string(id) +
           "\" TEXTURE=\"y.png\"><ANIMATION grid=\"2 1\" frames=\"2\" fps=\"1\"/></IMAGE>";
}

std::string ButtonXml(int id) {
    return "<BUTTON5 ID=\"" + std::to_string(id) + "\" TEXTURE=\"pause.png\"><POSITION>0 0</POSITION></BUTTON5>";
}

std::string WindowXml(const char* type, const char* name, const std::string& gui, const std::string& settings) {
    return std::string("<window _type=\"") + type + "\" _name=\"" + name +
           "\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"4\"><GUI>" + gui + "</GUI><settings>" +
           settings + "</settings></window>";
}

TEST(LevelIntroTip, IsTheSteppedSeedModuloTheTipCount) {
    struct Case {
        std::uint32_t seed;
        std::size_t count;
        std::size_t index;
    };
    // Seed 0 steps to 1013904223, seed 1 to 1015568748.
    const Case cases[] = {{0, 1, 0}, {0, 2, 1}, {0, 3, 1}, {1, 2, 0}, {1, 3, 0}, {0, 7, 1013904223u % 7}};
    // The stepped seed 1013904223 is odd and leaves 1 when divided by 3, so two or three tips both
    // give index 1. 1015568748 is even and divisible by 3, so seed 1 gives index 0 for both
    // counts.
    for (const Case& c : cases) {
        EXPECT_EQ(gcWindow_GameStart::PickTip(c.seed, c.count), c.index) << c.seed << " " << c.count;
    }
    // The seed is still stored in the global state even when there is nothing to choose, which is
    // why 42 is found there afterwards.
    gcWindow_GameStart::PickTip(42, 1);
    EXPECT_EQ(KEL::g_RandomState, 42u);  // one tip: the generator is not stepped
}

class LevelWindowsTest : public LevelScreensFixture {
protected:
    void SetUp() override {
        LevelScreensFixture::SetUp();
        pugi::xml_document sheet;
        ASSERT_TRUE(sheet.load_string(
            "<T><Row><Cell><Data>lvl</Data></Cell><Cell><Data>Level %u</Data></Cell></Row>"
            "<Row><Cell><Data>tip_a</Data></Cell><Cell><Data>Tip A</Data></Cell></Row>"
            "<Row><Cell><Data>tip_b</Data></Cell><Cell><Data>Tip B</Data></Cell></Row>"
            "<Row><Cell><Data>tip_c</Data></Cell><Cell><Data>Tip C</Data></Cell></Row></T>"));
        strings.Load(sheet.document_element().first_child());
        // The second argument separates a regular pack (0) from a tutorial one (1), the third is
        // the number of levels. Level indexes start at 0, so the last levels are 2 here and 1 in
        // the tutorial pack.
        regular = &MakePack("pack01", 0, 3);
        tutorialPack = &MakePack("tutorial01", 1, 2);
    }

    KC_GUI_OBJECT* Widget(KCWindow* window, int id) { return window->gui->root->FindById(id); }
    std::wstring Text(KCWindow* window, int id) {
        auto* label = dynamic_cast<KEL::KC_GUI_WLABEL*>(Widget(window, id));
        return label != nullptr ? label->text : L"<none>";
    }

    // Label 2 carries the "Level %u" format. Label 3 starts as "x", so a test that finds it empty
    // knows the window has overwritten it.
    KCWindow* LoadIntro(const std::string& tips) {
        return LoadWindowXml("intro.xml", WindowXml("TWindow_GameStart", "GP_Start",
                                                    ButtonXml(1) + Label(2, "lvl") + Label(3, "x"), tips));
    }
    // All four confirmations are added, regular and tutorial, so that a test can tell which one
    // the menu picks. In the menu, button 1 resumes, 2 restarts and 3 leaves the level.
    KCWindow* LoadMenu() {
        AddConfirm("Confirm_Restart_Level");
        AddConfirm("Confirm_Restart_Level_Tutor");
        AddConfirm("Confirm_Close_Lvl");
        AddConfirm("Confirm_Close_Lvl_Tutor");
        return LoadWindowXml("menu.xml", WindowXml("TWindow_GameMenu", "GP_Menu",
                                                   ButtonXml(1) + ButtonXml(2) + ButtonXml(3) + ButtonXml(4) + ButtonXml(5), ""));
    }
    // The ids are shared with the settings and the tests: buttons 1 to 3 go on, restart and go
    // back, labels are 4 to 10 with the level format in 9, 11 to 13 are the stars and 21 to 23 the
    // rating pictures. The name is a parameter because regular and tutorial levels have separate
    // finish windows.
    gcWindow_GameFinish* LoadFinish(const char* name) {
        std::string gui;
        for (int id = 4; id <= 10; ++id) gui += Label(id, id == 9 ? "lvl" : "x");
        gui += ButtonXml(1) + ButtonXml(2) + ButtonXml(3);
        for (int id : {11, 12, 13, 21, 22, 23}) gui += Image(id);
        const std::string settings =
            "<param key=\"star_one\" value=\"11\"/><param key=\"star_two\" value=\"12\"/>"
            "<param key=\"star_three\" value=\"13\"/><param key=\"star_image_1\" value=\"21\"/>"
            "<param key=\"star_image_2\" value=\"22\"/><param key=\"star_image_3\" value=\"23\"/>"
            "<param key=\"star_time\" value=\"0.25\"/><param key=\"star_amplitude\" value=\"0.3\"/>"
            "<param key=\"star_frequency\" value=\"3\"/><param key=\"star_decay\" value=\"4\"/>";
        AddConfirm("Confirm_Restart_In_Finish");
        return dynamic_cast<gcWindow_GameFinish*>(
            LoadWindowXml(std::string(name) + ".xml", WindowXml("TWindow_GameFinish", name, gui, settings)));
    }
    // Button 3 accepts and 4 declines. The two frames of zero length let the windows handle the
    // answer without moving the level's clock. A failed assertion here leaves only this helper,
    // and the calling test runs on.
    void Confirm(const std::string& name, int button) {
        KCWindow* confirm = windows->FindOpenWindow(name);
        ASSERT_NE(confirm, nullptr) << name;
        confirm->OnControl(button);
        Frames(2, 0.0f);
    }
    // Every star bot of the window as "Blob d" / "Show d" with its delay.
    std::vector<std::string> StarBots(KCWindow* window) {
        // Keeps the order of the window's bot list and skips other kinds of bot, so comparing the
        // whole list also catches extra or leftover star bots.
        std::vector<std::string> seen;
        for (KC_BASE* object : window->bots.objects) {
            char line[64];
            if (auto* blob = dynamic_cast<KEL::KCBot_Blob*>(object)) {
                std::snprintf(line, sizeof line, "Blob %.2f", static_cast<double>(blob->delay));
            } else if (auto* show = dynamic_cast<KEL::KCBot_GuiShow*>(object)) {
                std::snprintf(line, sizeof line, "Show %.2f", static_cast<double>(show->delay));
            } else {
                continue;
            }
            seen.push_back(line);
        }
        return seen;
    }

    KCPack* regular = nullptr;
    KCPack* tutorialPack = nullptr;
};

TEST_F(LevelWindowsTest, IntroPausesShowsTheLevelNumberAndATipAndResumesWhenItGoes) {
    KCWindow* intro = LoadIntro("<param key=\"0\" value=\"tip_a\"/><param key=\"1\" value=\"tip_b\"/>"
                                "<param key=\"2\" value=\"tip_c\"/>");
    // Index 1 is shown as "Level 2", since the label counts from 1.
    ASSERT_TRUE(Start(kPicture, *regular, 1));
    windows->Open("GP_Start", false);
    EXPECT_TRUE(gameplay->paused);
    EXPECT_EQ(Text(intro, 2), L"Level 2");
    const std::wstring tip = Text(intro, 3);
    // The tip is drawn at random, so any of the three is accepted.
    EXPECT_TRUE(tip == L"Tip A" || tip == L"Tip B" || tip == L"Tip C") << std::string(tip.begin(), tip.end());
    Frames(2, 0.0f);
    intro->OnControl(1);
    Frames(2, 0.0f);
    EXPECT_EQ(windows->FindOpenWindow("GP_Start"), nullptr);
    EXPECT_FALSE(gameplay->paused);
    // The label keeps its format for the next level.
    gameplay->Unload();
    // Had the first opening replaced the "%u" with its number, the label would still read "Level
    // 2" here.
    ASSERT_TRUE(Start(kPicture, *regular, 2));
    windows->Open("GP_Start", false);
    EXPECT_EQ(Text(intro, 2), L"Level 3");
}

TEST_F(LevelWindowsTest, IntroWithoutTipsLeavesTheTipEmpty) {
    KCWindow* intro = LoadIntro("");
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    windows->Open("GP_Start", false);
    EXPECT_EQ(Text(intro, 3), L"");
}

TEST_F(LevelWindowsTest, PauseMenuRestartIsDisabledWithoutHeartsOutsideTutorials) {
    KCWindow* menu = LoadMenu();
    auto* restart = dynamic_cast<KEL::KC_GUI_BUTTON5*>(Widget(menu, 2));
    ASSERT_NE(restart, nullptr);
    struct Case {
        KCPack* pack;
        int hearts;
        int state;
    };
    // State 0 is the normal button and 4 the disabled one. The tutorial case comes straight after
    // the disabled one and uses the same button, so it also proves that opening the menu sets the
    // state back to 0.
    for (const Case& c : {Case{regular, 1, 0}, Case{regular, 0, 4}, Case{tutorialPack, 0, 0}}) {
        player->health.count = c.hearts;
        ASSERT_TRUE(Start(kPicture, *c.pack, 0));
        windows->Open("GP_Menu", false);
        EXPECT_TRUE(gameplay->paused);
        EXPECT_EQ(restart->state, c.state) << c.pack->Name() << " " << c.hearts;
        menu->OnControl(1);
        Frames(2, 0.0f);
        EXPECT_FALSE(gameplay->paused);
    }
}

TEST_F(LevelWindowsTest, PauseMenuRestartAndLeaveEachCostAHeartButNoneAfterALoss) {
    KCWindow* menu = LoadMenu();
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    // An opened cell makes the restart visible: after declining it would remain, after accepting
    // it is closed again.
    Open({0, 0}, {0, 0}, GEElement::FILLED);
    windows->Open("GP_Menu", false);
    menu->OnControl(2);
    Confirm("Confirm_Restart_Level", 4);  // no: nothing
    EXPECT_EQ(host.heartsLost, 0);
    menu->OnControl(2);
    Confirm("Confirm_Restart_Level", 3);
    EXPECT_EQ(host.heartsLost, 1);
    EXPECT_FALSE(gameplay->process.GetCell(0, 0)->opened);  // restarted
    EXPECT_EQ(windows->FindOpenWindow("GP_Menu"), nullptr);

    windows->Open("GP_Menu", false);
    menu->OnControl(3);
    Confirm("Confirm_Close_Lvl", 3);
    // The restart began a new run, so leaving it costs a second heart even though the first run
    // was already charged.
    EXPECT_EQ(host.heartsLost, 2);
    EXPECT_EQ(screenHost.levelLists, 1);  // no fade window: at once

    // A lost level has cost its heart already.
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    // The middle row of the picture is empty, so all three cells are mistakes. The loss itself
    // takes the third heart, and leaving afterwards must keep the count at 3 while still going to
    // the level list.
    Open({2, 2}, {4, 2}, GEElement::FILLED);  // three wrong cells: the allowance
    EXPECT_EQ(host.heartsLost, 3);
    windows->Open("GP_Menu", false);
    menu->OnControl(3);
    Confirm("Confirm_Close_Lvl", 3);
    EXPECT_EQ(host.heartsLost, 3);
    EXPECT_EQ(screenHost.levelLists, 2);
}

TEST_F(LevelWindowsTest, PauseMenuAsksTheTutorialConfirmationsInATutorialPack) {
    KCWindow* menu = LoadMenu();
    ASSERT_TRUE(Start(kPicture, *tutorialPack, 0));
    windows->Open("GP_Menu", false);
    menu->OnControl(2);
    Frames(1, 0.0f);
    EXPECT_NE(windows->FindOpenWindow("Confirm_Restart_Level_Tutor"), nullptr);
    // Declining leaves the pause menu usable, so the same menu can be asked for its second
    // confirmation.
    Confirm("Confirm_Restart_Level_Tutor", 4);
    menu->OnControl(3);
    Frames(1, 0.0f);
    EXPECT_NE(windows->FindOpenWindow("Confirm_Close_Lvl_Tutor"), nullptr);
}

TEST_F(LevelWindowsTest, WonLevelFillsTheFinishLabelsAndPopsThreeStarsOneAfterAnother) {
    gcWindow_GameFinish* finish = LoadFinish("GP_Finish");
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    // The labels show whole seconds, so 1.5 s reads as 00:01.
    Frames(90, 1.0f / 60.0f);  // 1.5 s of play
    Open({0, 0}, {1, 0}, GEElement::FILLED);
    Open({4, 4}, {4, 4}, GEElement::FILLED);
    // The labels are filled at the moment of the win, before the finish window opens, so they can
    // be checked without running any frames.
    EXPECT_EQ(Text(finish, 6), L"0");
    EXPECT_EQ(Text(finish, 5), L"0");
    EXPECT_EQ(Text(finish, 7), L"6");   // three filled cells at 2 each
    EXPECT_EQ(Text(finish, 10), L"6");  // the player's money after the win
    EXPECT_EQ(Text(finish, 4), L"00:01");
    EXPECT_EQ(Text(finish, 8), L"00:01");  // the best time is this one
    EXPECT_EQ(Text(finish, 9), L"Level 1");
    // No mistakes select picture 23. The stars stay hidden until their Show bots run.
    EXPECT_TRUE(Widget(finish, 23)->visible);
    EXPECT_FALSE(Widget(finish, 22)->visible);
    EXPECT_FALSE(Widget(finish, 21)->visible);
    EXPECT_FALSE(Widget(finish, 11)->visible);
    // The finish screen opens as the win's sweep ends, 1 s and one play of
    // its sparkle (0.1 s) after the win; its stars start when it is shown.
    int frames = 0;
    // The limit of 360 frames, six seconds of play, ends the loop if the stars never start; the
    // time check below then fails instead of the test hanging.
    while (StarBots(finish).empty() && frames < 6 * 60) {
        Frames(1, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.1, 0.1);
    ASSERT_NE(windows->FindOpenWindow("GP_Finish"), nullptr);
    EXPECT_TRUE(gameplay->paused);
    // Each star has a Blob and a Show bot with the same delay, and star_time spaces the stars: 0,
    // 0.25 and 0.50 s.
    const std::vector<std::string> bots = {"Blob 0.00", "Show 0.00", "Blob 0.25", "Show 0.25", "Blob 0.50",
                                           "Show 0.50"};
    EXPECT_EQ(StarBots(finish), bots);
    // One second is well past the last delay of 0.50 s, so all three stars must be showing.
    Frames(60, 1.0f / 60.0f);
    for (int id : {11, 12, 13}) EXPECT_TRUE(Widget(finish, id)->visible) << id;
}

// A player who already owns coins: the level's coin counter starts at 0 and
// shows what this level earns; the finish screen shows that amount as earned
// and the player's new total as owned.
TEST_F(LevelWindowsTest, LevelCounterAndFinishEarnedShowTheLevelsCoinsOwnedShowsTheTotal) {
    gcWindow_GameFinish* finish = LoadFinish("GP_Finish");
    ASSERT_NE(finish, nullptr);
    // The 50 coins are owned before the level starts. Two cells at 2 coins bring the counter to 4,
    // the third to 6, and the total to 56.
    player->AddStatistic("money", 50);
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    EXPECT_EQ(gameplay->view.money.money, 0);
    Open({0, 0}, {1, 0}, GEElement::FILLED);
    EXPECT_EQ(gameplay->view.money.money, 4);
    Open({4, 4}, {4, 4}, GEElement::FILLED);
    EXPECT_EQ(gameplay->view.money.money, 6);
    EXPECT_EQ(Text(finish, 7), L"6");
    EXPECT_EQ(Text(finish, 10), L"56");
}

TEST_F(LevelWindowsTest, FinishRatingAndStarsFollowTheMistakes) {
    gcWindow_GameFinish* finish = LoadFinish("GP_Finish");
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    struct Case {
        int mistakes;
        int image;
        std::vector<std::string> bots;
    };
    // One mistake gives picture 22 and two stars, five give picture 21 and one star. The case
    // without mistakes is covered by the won level above.
    const Case cases[] = {{1, 22, {"Blob 0.00", "Show 0.00", "Blob 0.25", "Show 0.25"}},
                          {5, 21, {"Blob 0.00", "Show 0.00"}}};
    for (const Case& c : cases) {
        gcLevelResults results;
        results.mistakes = c.mistakes;
        // The window gets a pointer to a local, which lives until the end of this pass and so
        // outlasts the Hide below.
        finish->SetResults(&results);
        for (int id : {21, 22, 23}) EXPECT_EQ(Widget(finish, id)->visible, id == c.image) << c.mistakes;
        windows->Open("GP_Finish", false);
        Frames(1, 0.0f);
        EXPECT_EQ(StarBots(finish), c.bots);
        // The window has to be closed before the next case opens it again, as its stars start on
        // being shown.
        finish->Hide(true);
        Frames(2, 0.0f);
    }
}

TEST_F(LevelWindowsTest, FinishNextStartsTheNextLevelOrLeavesThePackAfterItsLast) {
    gcWindow_GameFinish* finish = LoadFinish("GP_Finish");
    ASSERT_TRUE(Start(kPicture, *regular, 1));
    windows->Open("GP_Finish", false);
    Frames(1, 0.0f);
    finish->OnControl(1);
    // Index 1 was played, so the next level is index 2, whose name counts from 1 as "level03".
    const std::vector<std::string> started = {"pack01.level03"};
    EXPECT_EQ(screenHost.started, started);
    Frames(2, 0.0f);
    EXPECT_EQ(windows->FindOpenWindow("GP_Finish"), nullptr);

    ASSERT_TRUE(Start(kPicture, *regular, 2));  // the last level
    windows->Open("GP_Finish", false);
    Frames(1, 0.0f);
    finish->OnControl(1);
    // The count is still 1 from the first half: after the last level nothing is started and the
    // pack list is asked for instead.
    EXPECT_EQ(screenHost.started.size(), 1u);
    EXPECT_EQ(screenHost.packLists, 1);

    gcWindow_GameFinish* tutorialFinish = LoadFinish("Tutorial_Finish");
    // Index 1 is the last of the tutorial pack's two levels, which leads to the tutorial list and
    // not to the packs.
    ASSERT_TRUE(Start(kPicture, *tutorialPack, 1));
    windows->Open("Tutorial_Finish", false);
    Frames(1, 0.0f);
    tutorialFinish->OnControl(1);
    EXPECT_EQ(screenHost.tutorialLists, 1);
}

TEST_F(LevelWindowsTest, FinishRestartIsAskedAndCostsNoHeartAndBackGoesToTheLevels) {
    gcWindow_GameFinish* finish = LoadFinish("GP_Finish");
    ASSERT_TRUE(Start(kPicture, *regular, 0));
    // One of three filled cells leaves the level unfinished; it is there only so that the restart
    // can be seen to close it.
    Open({0, 0}, {0, 0}, GEElement::FILLED);
    windows->Open("GP_Finish", false);
    Frames(1, 0.0f);
    finish->OnControl(2);
    Confirm("Confirm_Restart_In_Finish", 3);
    EXPECT_FALSE(gameplay->process.GetCell(0, 0)->opened);
    EXPECT_EQ(host.heartsLost, 0);
    // Both counters are checked: levelHearts counts what the windows ask of the screen host,
    // heartsLost what the level reports as lost.
    EXPECT_EQ(screenHost.levelHearts, 0);
    EXPECT_EQ(windows->FindOpenWindow("GP_Finish"), nullptr);
    windows->Open("GP_Finish", false);
    Frames(1, 0.0f);
    finish->OnControl(3);
    EXPECT_EQ(screenHost.levelLists, 1);
}

}  // namespace
}  // namespace PuzzleTest
