/*
 * Runs the pause menu: showing it pauses the game, and the buttons resume, open another window or
 * ask a question. Answers arrive later through closures that hold this window, so the answer
 * handlers check again that a level is loaded before they act. Both yes answers take a heart
 * through the screen host; restart then hides the menu at once, while leaving waits for the fade.
 */
#include "game/screens/gcWindow_GameMenu.h"

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_PROGRESS_BAR.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcGame.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenLinks.h"
#include "game/screens/gcScreenTools.h"

namespace {

constexpr int kResume = 1;
constexpr int kRestart = 2;
constexpr int kLeave = 3;
constexpr int kOptions = 4;
constexpr int kShop = 5;
constexpr int kRevealedBar = 12;

const bool kRegistered = (KCWindowRegistry::Register(gcWindow_GameMenu::kType, &gcWindow_GameMenu::Create), true);

void RestartAnswer(void* self, bool yes) { static_cast<gcWindow_GameMenu*>(self)->OnRestartAnswer(yes); }
void LeaveAnswer(void* self, bool yes) { static_cast<gcWindow_GameMenu*>(self)->OnLeaveAnswer(yes); }
void LeaveBehindFade(void* self) { static_cast<gcWindow_GameMenu*>(self)->LeaveToLevels(); }

}  // namespace

KCWindow* gcWindow_GameMenu::Create() {
    (void)kRegistered;
    return new gcWindow_GameMenu();
}

void gcWindow_GameMenu::OnShowBegin() { gcScreens::Links().Send("gameplay::pause"); }

void gcWindow_GameMenu::OnShowStarted() {
    if (auto* revealed = Widget<KEL::KC_GUI_PROGRESS_BAR>(kRevealedBar)) {
        const gcScreenHost* host = gcScreens::Host();
        // With no host the bar shows no progress.
        revealed->SetFraction(host != nullptr ? host->LevelProgress() : 0.0f);
    }
    auto* restart = dynamic_cast<KEL::KC_GUI_BUTTON5*>(gui->root->FindById(kRestart));
    if (restart == nullptr) return;
    const gcScreenLinks& links = gcScreens::Links();
    const gcPlayer* player = links.CurrentPlayer();
    // Tutorial packs need no heart, so the player is looked at only outside them; a missing player
    // counts as having none.
    const bool allowed = links.IsTutorialPack() || (player != nullptr && player->health.count >= 1);
    restart->SetEnabled(allowed);
    restart->SetState(allowed ? KEL::KC_GUI_BUTTON5::kNormal : KEL::KC_GUI_BUTTON5::kDisabled);
}

void gcWindow_GameMenu::OnControl(int id) {
    switch (id) {
        case kResume: OnResume(); break;
        case kRestart: AskRestart(); break;
        case kLeave: AskLeave(); break;
        case kOptions:
            // The menu is not hidden and no resume is sent here, so this handler leaves the level
            // paused while the options are opened; the shop works the same way.
            if (manager != nullptr) manager->Open("Options", false);
            break;
        case kShop:
            if (manager != nullptr) manager->Open("Shop", false);
            break;
        default: break;
    }
}

void gcWindow_GameMenu::OnResume() {
    if (shown != 0) Hide(false);
    gcScreens::Links().Send("gameplay::resume");
}

void gcWindow_GameMenu::Ask(const char* name, void (*answer)(void*, bool)) {
    // The name picks the confirmation window; the answer function gets this window back as its
    // first argument.
    gcScreens::AskYesNo(manager, name, Closure<void(bool)>{this, answer});
}

void gcWindow_GameMenu::AskRestart() {
    Ask(gcScreens::Links().IsTutorialPack() ? "Confirm_Restart_Level_Tutor" : "Confirm_Restart_Level", &RestartAnswer);
}

void gcWindow_GameMenu::AskLeave() {
    Ask(gcScreens::Links().IsTutorialPack() ? "Confirm_Close_Lvl_Tutor" : "Confirm_Close_Lvl", &LeaveAnswer);
}

void gcWindow_GameMenu::OnRestartAnswer(bool yes) {
    // A question answered after its level was left changes nothing.
    if (!yes || !gcScreens::IsLevelActive()) return;
    const gcScreenLinks& links = gcScreens::Links();
    // The heart is taken before the restart message, so the level begins again with the loss
    // already counted.
    if (links.host != nullptr) links.host->LoseLevelHeart();
    links.Send("gameplay::restart");
    if (shown != 0) Hide(false);
}

void gcWindow_GameMenu::OnLeaveAnswer(bool yes) {
    if (!yes || !gcScreens::IsLevelActive()) return;
    const gcScreenLinks& links = gcScreens::Links();
    // The heart goes at the answer itself; LeaveToLevels, which runs later behind the fade, takes
    // none.
    if (links.host != nullptr) links.host->LoseLevelHeart();
    gcScreens::FadeThen(Closure<void()>{this, &LeaveBehindFade});
}

void gcWindow_GameMenu::LeaveToLevels() {
    // The menu goes and the level is left while the fade covers the screen. EndFade comes last, so
    // that the change is complete before the fade lifts.
    if (shown != 0) Hide(false);
    if (gcScreenHost* host = gcScreens::Host()) host->LeaveLevelForLevels();
    gcScreens::EndFade();
}
