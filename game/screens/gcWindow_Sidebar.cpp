/*
 * Moves the player between the menu screens and decides where the back button leads. OnControl
 * closes the screens listed in kScreens before it opens packs, trophies or tutorials, while
 * options, shop and offers open on top of what is there. Back picks its target from the current
 * pack, or goes to the title behind the fade. On mobile, closures placed on the "Levels" window
 * switch the back button on and off, so FollowLevels must have found that window first.
 */
#include "game/screens/gcWindow_Sidebar.h"

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcContext.h"
#include "game/progress/KCPack.h"
#include "game/screens/gcScreenTools.h"

namespace {
// Screens paired with their title bars. A new screen that should give way to the others has to be
// added here with its bar, as HideScreens knows no other names.
constexpr const char* kScreens[] = {"Pack_Title",     "Packs",    "Level_Title",  "Levels",
                                    "Tutorial_Title", "Tutorial", "Trophy_Title", "Trophy"};
}

gcWindow_Sidebar::gcWindow_Sidebar() { FollowLevels(); }

void gcWindow_Sidebar::FollowLevels() {
    // Installing happens once. While "Levels" cannot be found the flag stays false, and the next
    // show tries again.
    if (followingLevels_) return;
    KCWindowManager* windows = gcScreens::Windows();
    KCWindow* levels = windows != nullptr ? windows->FindWindow("Levels") : nullptr;
    if (levels == nullptr) return;
    levels->onShowStarted = KEL::MakeClosure<&gcWindow_Sidebar::OnLevelsShowStarted>(this);
    levels->onHideStarted = KEL::MakeClosure<&gcWindow_Sidebar::OnLevelsHideStarted>(this);
    followingLevels_ = true;
}

void gcWindow_Sidebar::SetBackButton(bool on) {
    KC_GUI_OBJECT* back = Widget<KC_GUI_OBJECT>(kBack);
    if (back == nullptr) return;
    back->SetEnabled(on);
    back->SetVisible(on);
}

void gcWindow_Sidebar::OnShowStarted() {
    FollowLevels();
    if (gcScreens::IsMobile()) SetBackButton(false);
}

void gcWindow_Sidebar::OnLevelsShowStarted() {
    if (gcScreens::IsMobile()) SetBackButton(true);
}

void gcWindow_Sidebar::OnLevelsHideStarted() {
    if (gcScreens::IsMobile()) SetBackButton(false);
}

void gcWindow_Sidebar::OnControl(int id) {
    gcScreenHost* host = gcScreens::Host();
    switch (id) {
        case kPacks:
            // Choosing the screen that is already open must not hide and reopen it.
            if (gcScreens::IsOpen("Packs")) return;
            HideScreens(false);
            gcScreens::Open("Packs");
            break;
        case kTrophies:
            if (gcScreens::IsOpen("Trophy")) return;
            HideScreens(false);
            if (host != nullptr) host->ShowTrophies();
            break;
        case kOptions: gcScreens::Open("Options"); break;
        case kBack: Back(); break;
        case kShop: gcScreens::Open("Shop"); break;
        case kTutorial:
            if (gcScreens::IsOpen("Tutorial")) return;
            HideScreens(false);
            if (host != nullptr) host->ShowTutorials();
            break;
        case kOffers: gcScreens::Open("Offerwall"); break;
        default: break;
    }
}

void gcWindow_Sidebar::HideScreens(bool instant) {
    for (const char* screen : kScreens) gcScreens::Hide(screen, instant);
}

void gcWindow_Sidebar::Back() {
    if (gcScreens::IsOpen("Levels")) {
        gcScreens::Hide("Levels");
        KCPack* pack = gcScreens::Context()->packs.current;
        // No current pack counts as a regular one, so back then leads to "Packs"; other categories
        // return to "Tutorial".
        const bool regular = pack == nullptr || pack->category == KCPack::kRegular;
        gcScreens::Open(regular ? "Packs" : "Tutorial");
        return;
    }
    // Reached when "Levels" is not open. On mobile, back does nothing from here.
    if (!gcScreens::IsMobile()) gcScreens::FadeThen(KEL::MakeClosure<&gcWindow_Sidebar::BackToTitle>(this));
}

void gcWindow_Sidebar::BackToTitle() {
    // The screens go at once because the fade covers the change. EndFade comes last, so the title
    // is already open when the picture returns.
    HideScreens(true);
    if (gcScreenHost* host = gcScreens::Host()) host->CloseHud();
    gcScreens::Open("Title");
    gcScreens::EndFade();
}
