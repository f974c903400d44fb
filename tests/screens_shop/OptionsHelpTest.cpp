// Options, help and the offer wall in the whole game.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/gui/KC_GUI_SIMPLE_SLIDER.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcWindow_Help.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Options.h"
#include "tests/screens_shop/ShopWalk.h"

namespace {

using KELTest::ShopWalk;

class Options : public ShopWalk {
protected:
    void TearDown() override {
        KEL::KCHeadlessWindow::SetDefaultDesktopSize(1920, 1080);
        ShopWalk::TearDown();
    }
    KC_GUI_OBJECT* Widget(int id) { return OpenWindow("Options")->gui->root->FindById(id); }
    float MusicGroup() { return Context()->sounds.FindGroup("music")->volume; }
    // Drags a slider's runner from its place to x, holding the button.
    void DragRunnerTo(int id, float x) {
        auto* slider = dynamic_cast<KEL::KC_GUI_SIMPLE_SLIDER*>(Widget(id));
        const KS_TRANSFORM3 runner = slider->runnerTransform->GetWorld();
        MoveTo(runner.position.x, runner.position.y);
        Press();
        MoveTo(x, runner.position.y);
    }
};

TEST_F(Options, OnASmallDesktopTheFullScreenOptionIsHidden) {
    KEL::KCHeadlessWindow::SetDefaultDesktopSize(1280, 720);
    StartWithPlayer(0);
    ASSERT_TRUE(OpenAndWait("Options"));
    EXPECT_FALSE(Widget(gcWindow_Options::kFullscreen)->visible);
    EXPECT_FALSE(Widget(gcWindow_Options::kFullscreen)->enabled);
    EXPECT_FALSE(Widget(gcWindow_Options::kFullscreenLabel)->visible);
    EXPECT_TRUE(Widget(gcWindow_Options::kGameCursor)->visible);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Options, OnALargeDesktopTheFullScreenOptionShowsTheSetting) {
    KEL::KCHeadlessWindow::SetDefaultDesktopSize(1920, 1080);
    StartWithPlayer(0);
    gcConfig::Instance()->game.SetBool("fullscreen", true);
    ASSERT_TRUE(OpenAndWait("Options"));
    auto* box = dynamic_cast<KEL::KC_GUI_CHECKBOX_INTERFACE*>(Widget(gcWindow_Options::kFullscreen));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->visible);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(Widget(gcWindow_Options::kFullscreenLabel)->visible);
    // Unchecking it switches the setting and the display mode at once.
    ASSERT_TRUE(Click("Options", gcWindow_Options::kFullscreen));
    EXPECT_FALSE(box->IsChecked());
    Run(0.1f);
    EXPECT_EQ(gcConfig::Instance()->game.Find("fullscreen")->asInt, 0);
    // Cancel puts the setting back. (The check box that was left takes
    // the first move after its click; the pointer moves on as a hand does.)
    MoveTo(512.0f, 500.0f);
    ASSERT_TRUE(Click("Options", gcWindow_Options::kCancel));
    EXPECT_NE(gcConfig::Instance()->game.Find("fullscreen")->asInt, 0);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Options, AFullScreenTheDesktopRefusesLeavesTheBoxClearAndTellsThePlayer) {
    KEL::KCHeadlessWindow::SetDefaultDesktopSize(1920, 1080);
    StartWithPlayer(0);
    ASSERT_TRUE(OpenAndWait("Options"));
    auto* box = dynamic_cast<KEL::KC_GUI_CHECKBOX_INTERFACE*>(Widget(gcWindow_Options::kFullscreen));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->IsChecked());
    KEL::KCHeadlessWindow::Current()->SetRefuseFullscreen(true);
    ASSERT_TRUE(Click("Options", gcWindow_Options::kFullscreen));
    // The game stays in a window: the box says so, the setting is saved so,
    // and the player hears why in the game.
    ASSERT_TRUE(RunUntilOpen(gcGame::kFullscreenRefusedNotice, 5.0f));
    Run(0.1f);
    EXPECT_FALSE(KEL::KCHeadlessWindow::Current()->Fullscreen());
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(gcConfig::Instance()->game.Find("fullscreen")->asInt, 0);
    std::ifstream file(userFolder + "game.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string saved = text.str();
    const std::size_t at = saved.find("key=\"fullscreen\" value=\"");
    ASSERT_NE(at, std::string::npos) << saved;
    const char first = saved[at + std::char_traits<char>::length("key=\"fullscreen\" value=\"")];
    EXPECT_TRUE(first == '0' || first == 'f') << saved;
    EXPECT_TRUE(IsOpen("Options"));
    // Its OK closes it and leaves the options as they stand.
    ASSERT_TRUE(RunUntil([this] { return !OpenWindow(gcGame::kFullscreenRefusedNotice)->inTransition; }, 2.0f));
    MoveTo(512.0f, 300.0f);
    ASSERT_TRUE(Click(gcGame::kFullscreenRefusedNotice, 3));
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(gcGame::kFullscreenRefusedNotice); }, 3.0f));
    EXPECT_TRUE(IsOpen("Options"));
    EXPECT_FALSE(box->IsChecked());
    KEL::KCHeadlessWindow::Current()->SetRefuseFullscreen(false);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// The saved "fullscreen" value's first character ('0' or 'f' for off).
char SavedFullscreen(const std::string& userFolder) {
    std::ifstream file(userFolder + "game.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string saved = text.str();
    const std::string key = "key=\"fullscreen\" value=\"";
    const std::size_t at = saved.find(key);
    return at == std::string::npos ? '?' : saved[at + key.size()];
}

TEST_F(Options, AWindowManagersOwnFullScreenSwitchCountsAsThePlayersChoice) {
    KEL::KCHeadlessWindow::SetDefaultDesktopSize(1920, 1080);
    StartWithPlayer(0);
    gcConfig::Instance()->SetFullscreen(true);
    gcConfig::Instance()->ApplyDisplayMode();
    ASSERT_TRUE(OpenAndWait("Options"));
    auto* box = dynamic_cast<KEL::KC_GUI_CHECKBOX_INTERFACE*>(Widget(gcWindow_Options::kFullscreen));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsChecked());
    // Out of full screen by the window manager's key: the box, the setting,
    // the saved file and the engine's mode all say windowed, and nothing
    // tells the player of a refusal.
    KEL::KCHeadlessWindow::Current()->PushModeSwitch(false, 1024, 768);
    ASSERT_TRUE(RunUntil([&] { return !box->IsChecked(); }, 2.0f));
    Run(0.1f);
    EXPECT_EQ(gcConfig::Instance()->game.Find("fullscreen")->asInt, 0);
    EXPECT_TRUE(SavedFullscreen(userFolder) == '0' || SavedFullscreen(userFolder) == 'f');
    EXPECT_FALSE(KEL::g_AppSettings->fullscreen);
    EXPECT_FALSE(KEL::KCHeadlessWindow::Current()->Fullscreen());
    EXPECT_FALSE(IsOpen(gcGame::kFullscreenRefusedNotice));
    // And back into full screen the same way.
    KEL::KCHeadlessWindow::Current()->PushModeSwitch(true, 1024, 768);
    ASSERT_TRUE(RunUntil([&] { return box->IsChecked(); }, 2.0f));
    EXPECT_NE(gcConfig::Instance()->game.Find("fullscreen")->asInt, 0);
    EXPECT_TRUE(SavedFullscreen(userFolder) == '1' || SavedFullscreen(userFolder) == 't');
    EXPECT_TRUE(KEL::g_AppSettings->fullscreen);
    EXPECT_TRUE(KEL::KCHeadlessWindow::Current()->Fullscreen());
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Options, TheMusicFollowsTheSliderWhileDraggingCancelRestoresItAndOkSavesIt) {
    StartWithPlayer(0);
    const float stored = Player()->music_volume;
    ASSERT_TRUE(OpenAndWait("Options"));
    auto* slider = dynamic_cast<KEL::KC_GUI_SIMPLE_SLIDER*>(Widget(gcWindow_Options::kMusicVolume));
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->value, stored, 0.01f);  // whole pixels of the track
    // Far to the left: the volume follows before the button is released.
    DragRunnerTo(gcWindow_Options::kMusicVolume, 100.0f);
    EXPECT_LT(Player()->music_volume, stored);
    EXPECT_FLOAT_EQ(MusicGroup(), Player()->music_volume);
    Release();
    ASSERT_TRUE(Click("Options", gcWindow_Options::kCancel));
    EXPECT_FLOAT_EQ(Player()->music_volume, stored);
    EXPECT_FLOAT_EQ(MusicGroup(), stored);  // applied again
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Options") == nullptr; }, 2.0f));

    ASSERT_TRUE(OpenAndWait("Options"));
    DragRunnerTo(gcWindow_Options::kMusicVolume, 100.0f);
    Release();
    const float lowered = Player()->music_volume;
    ASSERT_LT(lowered, stored);
    ASSERT_TRUE(Click("Options", gcWindow_Options::kOk));
    std::ifstream file(userFolder + "players.xml");
    std::stringstream text;
    text << file.rdbuf();
    char expected[64];
    std::snprintf(expected, sizeof expected, "music_volume=\"%g\"", static_cast<double>(lowered));
    EXPECT_NE(text.str().find(expected), std::string::npos) << expected << "\n" << text.str();
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Options, HelpTabsSwitchWindowsAndASolvingPageLeadsToTheTutorial) {
    StartWithPlayer(0);
    ASSERT_TRUE(OpenAndWait("Options"));
    ASSERT_TRUE(Click("Options", gcWindow_Options::kHelp));
    ASSERT_TRUE(RunUntilOpen("Help"));
    ASSERT_TRUE(RunUntil([this] { return !IsOpen("Options") && !OpenWindow("Help")->inTransition; }, 2.0f));
    // Every help window has the same row of tabs, its own one disabled.
    for (const char* help : {"Help", "Help_Solving", "Help_Gameplay", "Help_TipsTricks"}) {
        KCWindow* window = Windows().FindWindow(help);
        ASSERT_NE(window, nullptr) << help;
        for (int tab : {31, 32, 33, 34, 35}) EXPECT_NE(window->gui->root->FindById(tab), nullptr) << help << " " << tab;
    }
    ASSERT_NE(OpenWindow("Help")->gui->root->FindById(35), nullptr);
    EXPECT_FALSE(OpenWindow("Help")->gui->root->FindById(35)->enabled);
    const std::pair<int, const char*> walk[] = {{31, "Help_Solving"}, {32, "Help_Gameplay"}, {33, "Help_TipsTricks"},
                                                {35, "Help"},         {34, "Options"}};
    std::string from = "Help";
    for (const auto& [tab, to] : walk) {
        ASSERT_TRUE(Click(from, tab)) << from << " " << tab;
        ASSERT_TRUE(RunUntil([&] { return IsOpen(to) && !OpenWindow(to)->inTransition && !IsOpen(from); }, 2.0f))
            << from << " -> " << to;
        from = to;
    }
    // A tab naming its own window is ignored.
    ASSERT_TRUE(OpenAndWait("Help_Gameplay"));
    auto* gameplayHelp = dynamic_cast<gcWindow_HelpEx*>(OpenWindow("Help_Gameplay"));
    ASSERT_NE(gameplayHelp, nullptr);
    gameplayHelp->OnControl(32);
    EXPECT_FALSE(gameplayHelp->IsHiding());
    // A page click there does nothing; in "Help_Solving" it leads through
    // the fade to the tutorial.
    ClickAt(512.0f, 300.0f);
    Run(0.5f);
    EXPECT_TRUE(IsOpen("Help_Gameplay"));
    EXPECT_FALSE(IsOpen("Fade_Transition"));
    ASSERT_TRUE(Click("Help_Gameplay", 31));
    ASSERT_TRUE(RunUntil([this] { return IsOpen("Help_Solving") && !OpenWindow("Help_Solving")->inTransition; }, 2.0f));
    TakeEvents();
    ClickAt(512.0f, 300.0f);
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Help_Solving") == nullptr; }, 3.0f));
    const std::vector<std::string> events = TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "open.Fade_Transition"), events.end());
    // Behind the fade the tutorial screen opened with the menu bars.
    EXPECT_TRUE(RunUntil([this] { return IsOpen("Tutorial") && IsOpen("Sidebar"); }, 2.0f));
    EXPECT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Fade_Transition") == nullptr; }, 2.0f));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(Options, TheOfferWallsRedeemButtonFollowsThePendingOffers) {
    StartWithPlayer(0);
    auto* wall = dynamic_cast<gcWindow_Offerwall*>(Windows().FindWindow("Offerwall"));
    ASSERT_NE(wall, nullptr);
    auto redeem = [wall] { return dynamic_cast<KEL::KC_GUI_BUTTON5*>(wall->gui->root->FindById(gcWindow_Offerwall::kRedeem)); };
    ASSERT_TRUE(OpenAndWait("Offerwall"));
    EXPECT_EQ(redeem()->state, KEL::KC_GUI_BUTTON5::kDisabled);  // empty on this desktop
    ASSERT_TRUE(Click("Offerwall", 1));                           // any control closes it
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Offerwall") == nullptr; }, 2.0f));

    wall->AddOffer(3);
    wall->AddOffer(9);
    for (int expectedLeft : {1, 0}) {
        ASSERT_TRUE(OpenAndWait("Offerwall"));
        EXPECT_NE(redeem()->state, KEL::KC_GUI_BUTTON5::kDisabled);
        ASSERT_TRUE(Click("Offerwall", gcWindow_Offerwall::kRedeem));
        ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Offerwall") == nullptr; }, 2.0f));
        EXPECT_EQ(wall->pending.size(), static_cast<std::size_t>(expectedLeft));
        if (expectedLeft == 1) EXPECT_EQ(wall->pending.front(), 3);  // the newest went first
    }
    ASSERT_TRUE(OpenAndWait("Offerwall"));
    EXPECT_EQ(redeem()->state, KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace

namespace {

// The frame (the first nine-part panel) of an open window; null.
KEL::KC_GUI_PANEL9* Frame(KCWindow* window, int id) {
    return window != nullptr && window->gui != nullptr ? dynamic_cast<KEL::KC_GUI_PANEL9*>(window->gui->root->FindById(id))
                                                       : nullptr;
}

}  // namespace

// A menu opened from another (the options from the pause menu, the credits
// from the options) covers the one below whole and dims what lies below it:
// no empty, undimmed frame of the lower menu peeks out around it.
TEST_F(Options, AMenuOpenedOverAnotherCoversAndDimsIt) {
    StartWithPlayer(0);
    ASSERT_TRUE(StartFirstLevel());
    ASSERT_TRUE(OpenAndWait("GP_Menu"));
    ASSERT_TRUE(Click("GP_Menu", 4));
    ASSERT_TRUE(RunUntil([&] { KCWindow* w = OpenWindow("Options"); return w != nullptr && !w->inTransition; }, 3.0f));
    ASSERT_TRUE(Click("Options", 6));
    ASSERT_TRUE(RunUntil([&] { KCWindow* w = OpenWindow("Credits"); return w != nullptr && !w->inTransition; }, 3.0f));
    struct Pair {
        const char* lower;
        int lowerFrame;
        const char* upper;
        int upperFrame;
    };
    for (const Pair p : {Pair{"GP_Menu", 10, "Options", 20}, Pair{"Options", 20, "Credits", 20}}) {
        SCOPED_TRACE(p.upper);
        KEL::KC_GUI_PANEL9* lower = Frame(OpenWindow(p.lower), p.lowerFrame);
        KEL::KC_GUI_PANEL9* upper = Frame(OpenWindow(p.upper), p.upperFrame);
        ASSERT_NE(lower, nullptr);
        ASSERT_NE(upper, nullptr);
        const KS_TRANSFORM3 l = lower->transform->GetWorld();
        const KS_TRANSFORM3 u = upper->transform->GetWorld();
        EXPECT_LE(u.position.x - upper->width / 2.0f, l.position.x - lower->width / 2.0f);
        EXPECT_GE(u.position.x + upper->width / 2.0f, l.position.x + lower->width / 2.0f);
        EXPECT_LE(u.position.y - upper->height / 2.0f, l.position.y - lower->height / 2.0f);
        EXPECT_GE(u.position.y + upper->height / 2.0f, l.position.y + lower->height / 2.0f);
        EXPECT_NE(OpenWindow(p.upper)->background, nullptr) << "no dim over the menu below";
    }
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}
