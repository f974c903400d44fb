#pragma once
// What the in-level windows and the tutorial reach outside themselves: the
// game object's commands and navigation (gcScreenHost), the packs, the
// players and the game's event bus. The game object installs its own links
// when it is built; tests install theirs. Every pointer may be null: what it
// would give is then skipped.
#include <string>

class KCEventDispatcher;
class KCLevel;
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
    // The level list, the pack list and the tutorial list behind the bars.
    virtual void ShowLevels(bool /*instant*/) {}
    virtual void ShowPacks() {}
    virtual void ShowTutorials() {}
    // Makes the level current and starts it; false when it cannot load.
    virtual bool StartLevel(const std::string& /*levelName*/) { return false; }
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

// The links in use: one per program, replaced as a whole.
gcScreenLinks& gcLevelLinks();

