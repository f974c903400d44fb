/*
 * Leads from the title to the packs or the options and makes sure a player exists first. With a
 * current player the choice goes straight on; otherwise AskName is given a closure that remembers
 * which button was pressed, and its answer passes through CreateAndSelect before the same step
 * follows. The way to the packs runs through a fade, with the windows exchanged in
 * ShowPacksBehindFade.
 */
#include "game/screens/gcWindow_Title.h"

#include "engine/core/KelEngine.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcContext.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

KCWindow* gcWindow_Title::Create() { return new gcWindow_Title; }

namespace {
// The comma expression runs the registration while static objects are initialised, so the class
// can be created by this name without being called from elsewhere.
const bool kRegistered = (KCWindowRegistry::Register("GG_WINDOW_TITLE", &gcWindow_Title::Create), true);
}

void gcWindow_Title::OnShowBegin() { gcScreens::Open("Title_Top"); }

void gcWindow_Title::OnHideBegin() { gcScreens::Hide("Title_Top", true); }

void gcWindow_Title::OnControl(int id) {
    switch (id) {
        case kPlay: OnPlay(); break;
        case kOptions: OnOptions(); break;
        case kExit: OnExit(); break;
        default: break;
    }
}

void gcWindow_Title::OnPlay() {
    if (gcScreens::CurrentPlayer() != nullptr) {
        FadeToPacks();
    } else {
        gcScreens::AskName(KEL::MakeClosure<&gcWindow_Title::OnNameForPlay>(this));
    }
}

void gcWindow_Title::OnOptions() {
    if (gcScreens::CurrentPlayer() != nullptr) {
        gcScreens::Open("Options");
    } else {
        gcScreens::AskName(KEL::MakeClosure<&gcWindow_Title::OnNameForOptions>(this));
    }
}

void gcWindow_Title::OnExit() {
    gcScreens::AskYesNo(gcScreens::Windows(), "Confirm_Exit", KEL::MakeClosure<&gcWindow_Title::OnExitAnswer>(this));
}

bool gcWindow_Title::CreateAndSelect(const std::wstring& name) {
    gcScreenHost* host = gcScreens::Host();
    if (host == nullptr) return false;
    gcPlayer* player = host->CreatePlayer(name);
    if (player == nullptr) return false;
    // Selection comes before saving, so the save is made with the new player already current.
    gcScreens::Context()->players.SelectPlayer(player);
    host->SaveGame();
    return true;
}

void gcWindow_Title::OnNameForPlay(int ok, std::wstring name) {
    // The test for ok comes first: a cancelled prompt must not create a player. A refused name
    // ends here as well, leaving the title open.
    if (ok == 0 || !CreateAndSelect(name)) return;
    FadeToPacks();
}

void gcWindow_Title::OnNameForOptions(int ok, std::wstring name) {
    if (ok == 0 || !CreateAndSelect(name)) return;
    gcScreens::Open("Options");
}

void gcWindow_Title::FadeToPacks() { gcScreens::FadeThen(KEL::MakeClosure<&gcWindow_Title::ShowPacksBehindFade>(this)); }

void gcWindow_Title::ShowPacksBehindFade() {
    // Hiding at once, without a transition, works because the fade covers it. It also takes
    // "Title_Top" away through OnHideBegin.
    Hide(true);
    if (gcScreenHost* host = gcScreens::Host()) host->ShowPacks();
    gcScreens::EndFade();
}

void gcWindow_Title::OnExitAnswer(bool yes) {
    if (yes && KEL::g_AppSettings != nullptr) KEL::g_AppSettings->running = false;
}
