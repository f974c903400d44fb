// The game object's command dispatcher and its navigation between the menu
// screens, the bars and a running level.
#include <cstdio>

#include "engine/core/KelText.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcEventLog.h"
#include "game/app/gcGame.h"
#include "game/progress/KCPack.h"

namespace {

struct ScreenGroup {
    const char* key;
    const char* title;
    const char* screen;
};
constexpr ScreenGroup kGroups[] = {
    {"Packs", "Pack_Title", "Packs"},
    {"Levels", "Level_Title", "Levels"},
    {"Tutorial", "Tutorial_Title", "Tutorial"},
    {"Trophy", "Trophy_Title", "Trophy"},
};

// The bars in the order they are shown, hidden and asked for their closing.
constexpr const char* kBars[] = {"Sumie", "Stars", "Heart", "Sidebar"};

// The windows that stand over a level and leave with it: the questions of the
// pause menu and of the finish screen, the offer wall, shop and options
// opened from them, the pause menu and the finish screens.
constexpr const char* kLevelWindows[] = {
    "Confirm_Restart_Level", "Confirm_Restart_Level_Tutor", "Confirm_Close_Lvl", "Confirm_Close_Lvl_Tutor",
    "Confirm_Restart_In_Finish", "Offerwall", "Shop", "Options", "GP_Menu", "GP_Finish", "Tutorial_Finish",
};

void Open(KCWindowManager& windows, const char* name, bool instant) {
    if (windows.FindWindow(name) != nullptr) windows.Open(name, instant);
}

// Hides the window when it is on the open stack; whether it was.
bool HideOpen(KCWindowManager& windows, const char* name, bool instant) {
    KCWindow* window = windows.FindOpenWindow(name);
    if (window == nullptr) return false;
    window->Hide(instant);
    return true;
}

}  // namespace

std::deque<std::string> gcGame::SplitCommand(const std::string& command, std::string* receiver) {
    receiver->clear();
    if (command.empty()) return {};
    std::deque<std::string> tokens = KEL::SplitByString(command, "::", true);
    if (tokens.empty()) return {};
    *receiver = tokens.front();
    tokens.pop_front();
    return tokens;
}

void gcGame::SendCommand(std::string command) {
    std::string receiver;
    std::deque<std::string> tokens = SplitCommand(command, &receiver);
    if (receiver == "gameplay") {
        gameplay.OnMessage(tokens);
    } else if (receiver == "windows") {
        RunWindowsCommand(tokens);
    }
}

void gcGame::RunWindowsCommand(std::deque<std::string> tokens) {
    if (tokens.size() < 2) return;
    KCWindowManager& windows = context->windows;
    if (tokens[0] == "open") {
        Open(windows, tokens[1].c_str(), false);
    } else if (tokens[0] == "close") {
        HideOpen(windows, tokens[1].c_str(), false);
    }
}

void gcGame::HideOtherScreens(const std::string& groupKey) {
    for (const ScreenGroup& group : kGroups) {
        if (groupKey == group.key) continue;
        HideOpen(context->windows, group.title, false);
        HideOpen(context->windows, group.screen, false);
    }
}

void gcGame::ShowMenuBars() {
    CloseLevel();
    // The advertising banner joins here (none on the desktop).
    KCWindowManager& windows = context->windows;
    Open(windows, "Back", true);
    Open(windows, "Sidebar", true);
    for (const char* bar : {"Sumie", "Stars", "Heart"}) Open(windows, bar, true);
}

void gcGame::ShowPacks() {
    // The "start_game" interstitial joins here (none on the desktop).
    HideOtherScreens("Packs");
    ShowMenuBars();
    Open(context->windows, "Pack_Title", true);
    Open(context->windows, "Packs", true);
}

void gcGame::ShowLevels(bool instant) {
    HideOtherScreens("Levels");
    ShowMenuBars();
    Open(context->windows, "Level_Title", instant);
    Open(context->windows, "Levels", instant);
}

void gcGame::LeaveLevelForLevels() { ShowLevels(true); }

void gcGame::CloseLevel() {
    if (!gameplay.active) return;
    SendCommand("gameplay::close");
    gameplay.Hide();
    // After the level: a window hidden now sees no level to resume.
    for (const char* name : kLevelWindows) HideOpen(context->windows, name, true);
    // What the level showed (its questions, menus, finish screens, popups)
    // gives its pictures back now; a window still closing keeps them until
    // its closing ends. The menus coming next load theirs as they open.
    for (KCWindow* window : context->windows.loaded) {
        if (window->resourcesLoaded && (!window->shown || window->IsHiding())) window->ReleaseResources();
    }
}

void gcGame::ShowTrophies() {
    HideOtherScreens("Trophy");
    ShowMenuBars();
    Open(context->windows, "Trophy", false);
}

void gcGame::ShowTutorials() {
    HideOtherScreens("Tutorial");
    ShowMenuBars();
    Open(context->windows, "Tutorial", false);
}

void gcGame::CloseHud() {
    for (const char* name : {"Back", "Sumie", "Stars", "Heart", "Sidebar"}) HideOpen(context->windows, name, true);
}

void gcGame::CloseLevelScreens(Closure<void()> then) {
    KCWindowManager& windows = context->windows;
    for (const char* name : {"Back", "Level_Title", "Levels"}) HideOpen(windows, name, true);
    KCWindow* first = nullptr;
    for (const char* bar : kBars) {
        KCWindow* window = windows.FindOpenWindow(bar);
        // A bar whose closing has ended already (still waiting to leave the
        // stack) would never call back.
        if (window == nullptr || !window->shown) continue;
        if (first == nullptr) {
            first = window;
            // Set before the hide: an instant hide may end within it.
            first->onHidden = then;
        }
        window->Hide(true);
    }
    // No bar was open: nobody would call back, so the caller goes on now.
    if (first == nullptr && then.fn != nullptr) then.fn(then.object);
}

bool gcGame::StartLevel(const std::string& levelName) {
    KCPackManager& packs = context->packs;
    if (!packs.SelectLevel(levelName)) return false;
    KCPack* pack = packs.current;
    KCLevel* level = pack != nullptr ? pack->currentLevel : nullptr;
    const KCProperty* path = level != nullptr ? level->GetProperty("path") : nullptr;
    // A cell without a level file has no path: nothing to load.
    if (path == nullptr || path->text.empty() || !gameplay.LoadLevel(path->text)) return false;
    gameplay.Show();
    // A script driving the real window learns which level runs.
    gcEventLog::Instance().Write("level." + levelName);
    // Hiding the advertising (edition "gameplay_ad" 0) joins here.
    KCWindowManager& windows = context->windows;
    windows.queue.clear();
    if (ShouldOfferTutorial() && windows.FindWindow("GP_Tutorial_Question") != nullptr) {
        SendCommand("gameplay::pause");
        windows.OpenConfirm("GP_Tutorial_Question", this,
                            [](void* self, int answer) { static_cast<gcGame*>(self)->OnTutorialQuestion(answer); });
        return true;
    }
    if (pack->category == KCPack::kTutorial) {
        ShowTutorialStep(0);
    } else {
        windows.Queue("GP_Start");
    }
    context->sounds.PlaySound("levelshow");
    return true;
}

bool gcGame::ShouldOfferTutorial() {
    KCPackManager& packs = context->packs;
    KCPack* pack = packs.current;
    if (pack == nullptr || pack->category == KCPack::kTutorial) return false;
    std::deque<KCPack>& tutorials = packs.GetCategory(KCPack::kTutorial);
    // Without tutorial packs there is nothing to offer.
    if (tutorials.empty()) return false;
    std::deque<KCPack>& regular = packs.GetCategory(KCPack::kRegular);
    if (regular.empty() || &regular.front() != pack) return false;
    if (pack->currentLevel == nullptr || pack->currentLevel != pack->GetFirstLevel()) return false;
    for (const KCPack& tutorial : tutorials) {
        if (tutorial.GetStarredFraction() != 0.0f) return false;
    }
    return true;
}

void gcGame::OnTutorialQuestion(int answer) {
    if (answer == 1) {
        ShowTutorials();
        return;
    }
    context->windows.Queue("GP_Start");
    context->sounds.PlaySound("levelshow");
}
