#pragma once
// What the game's screens and the tutorial reach outside themselves: the
// game object's commands and navigation (gcScreenHost), the packs, the
// players and the game's event bus. This is the screens' one way to the game
// object: the game installs its own links when it is built; tests install
// theirs. Every pointer may be null: what it would give is then skipped.
#include <string>

#include "engine/core/Closure.h"

class KCEventDispatcher;
class KCLevel;
class KCStoreItem;
class KCPack;
class KCPackManager;
class KCPlayerManager;
class gcPlayer;

// The game object's side, with the signatures of its own operations so that
// they override these; the defaults do nothing.
class gcScreenHost {
public:
    virtual ~gcScreenHost() = default;
    // Runs a "::" command at once ("gameplay::pause", "windows::open::Shop").
    virtual void SendCommand(std::string /*command*/) {}
    // The heart an abandoned level costs: at most one per level, so a level
    // that was lost (and has cost its heart) costs none more.
    virtual void LoseLevelHeart() {}
    // The level list, the pack list, the tutorial list and the trophies
    // behind the bars.
    virtual void ShowLevels(bool /*instant*/) {}
    virtual void ShowPacks() {}
    virtual void ShowTutorials() {}
    virtual void ShowTrophies() {}
    // Leaves the level for the level list: the level and the windows that
    // stand over it close and the level list shows at once (the caller runs
    // it behind the fade).
    virtual void LeaveLevelForLevels() {}
    // Hides "Back" and the bars at once.
    virtual void CloseHud() {}
    // Hides the level list and the bars at once; `then` is called once the
    // bars are gone (at once when none was open).
    virtual void CloseLevelScreens(Closure<void()> /*then*/) {}
    // Makes the level current and starts it; false when it cannot load.
    virtual bool StartLevel(const std::string& /*levelName*/) { return false; }
    // Whether a level is loaded, and whether it is paused.
    virtual bool IsLevelActive() const { return false; }
    virtual bool IsLevelPaused() const { return false; }
    // The share of the running level's picture revealed, 0..1 (0 without one).
    virtual float LevelProgress() const { return 0.0f; }
    // Whether the running level may take more hints.
    virtual bool CanRefillHints() const { return false; }
    // Writes the players and the settings.
    virtual void SaveGame() {}
    // A new player of that name (selected when it is the only one); null
    // when the name is taken.
    virtual gcPlayer* CreatePlayer(std::wstring /*name*/) { return nullptr; }
    // Deletes the profile of that name (the next one becomes current) and
    // saves; false when there is none.
    virtual bool DeletePlayer(const std::wstring& /*name*/) { return false; }
    // Makes the profile of that name current and saves; false when there is
    // none.
    virtual bool SwitchPlayer(const std::wstring& /*name*/) { return false; }
    // The store item of that name that gives more than the current player
    // owns; null when there is none.
    virtual KCStoreItem* FindNextStoreItem(std::string /*name*/) { return nullptr; }
    // Buys the item with the current player's coins: applied, paid and saved
    // together; false, changing nothing, when it cannot be.
    virtual bool BuyWithCoins(const KCStoreItem& /*item*/) { return false; }
    // Whether buying the item of that name would give the player something.
    virtual bool WouldGive(const std::string& /*name*/) const { return false; }
};

struct gcScreenLinks {
    gcScreenHost* host = nullptr;
    KCPackManager* packs = nullptr;
    KCPlayerManager* players = nullptr;
    KCEventDispatcher* events = nullptr;

    // The current pack, its current level and the current player; null when
    // there is none (or no link).
    KCPack* CurrentPack() const;
    KCLevel* CurrentLevel() const;
    gcPlayer* CurrentPlayer() const;
    // Whether the current pack is a tutorial pack.
    bool IsTutorialPack() const;
    // Sends a command through the host (nothing without one).
    void Send(const std::string& command) const;
};

namespace gcScreens {
// The links in use: one per program, replaced as a whole.
gcScreenLinks& Links();
}  // namespace gcScreens

