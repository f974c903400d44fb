#pragma once
// The game around a running level, as the level controller and its controls
// reach it: sounds, players, packs, windows, the edition's settings, and the
// game object's own operations (saving, hearts, trophies, navigation, the
// store and the tutorial). Every pointer may be null; what it would give is
// then skipped.
#include <string>

#include "engine/core/Closure.h"

class KCPackManager;
class KCPlayerManager;
class KCPropertyMap;
class KCSoundManager;
class KCWindowManager;

// The game object's side. The defaults do nothing.
class gcGameplayHost {
public:
    virtual ~gcGameplayHost() = default;
    virtual void SaveGame() {}
    // The heart a lost level costs (the game decides whether one goes).
    virtual void LoseHeart() {}
    // The trophies a finished level may have earned.
    virtual void CheckLevelTrophies() {}
    // A statistic's new value reported for one trophy; the game grants it
    // when it is achieved.
    virtual void ReportTrophy(const std::string& /*trophy*/, int /*value*/) {}
    // The level list screen.
    virtual void ShowLevels(bool /*instant*/) {}
    // Leaves the level for the level list (the level and its windows close).
    virtual void LeaveLevelForLevels() {}
    // A store product: its price text ("" when there is no such product)
    // and its purchase (false when it cannot start).
    virtual std::wstring ProductPrice(const std::string& /*product*/) { return {}; }
    virtual bool BuyProduct(const std::string& /*product*/) { return false; }
    // The tutorial of the current level: step n shown again, the step after
    // the current one, and closing the open step and forgetting the tutorial.
    virtual void ShowTutorialStep(int /*step*/) {}
    virtual void NextTutorialStep() {}
    virtual void CloseTutorial() {}
};

struct gcGameplayServices {
    // Plays an effect of the group "sounds" by name (the game points it at
    // the sound manager); unset, nothing plays.
    Closure<void(std::string)> playSound;
    // The music group and the sounds' lengths (the win's music dip).
    KCSoundManager* sounds = nullptr;
    KCPlayerManager* players = nullptr;
    KCPackManager* packs = nullptr;
    KCWindowManager* windows = nullptr;
    const KCPropertyMap* edition = nullptr;
    gcGameplayHost* host = nullptr;
};

// Plays the named effect through the services' closure (nothing without one).
inline void gcPlaySound(const gcGameplayServices* services, const char* name) {
    if (services != nullptr && services->playSound.fn != nullptr) services->playSound.fn(services->playSound.object, name);
}
