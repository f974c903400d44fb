#pragma once
// The game's long-lived services, built when the settings singleton is built
// and deleted by its shutdown. Members are constructed in this order and
// destroyed in the reverse one.
#include "engine/core/KCEventDispatcher.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/media/KCLeaderboardMap.h"
#include "engine/resources/KCLanguage.h"
#include "engine/resources/KCStringTable.h"
#include "engine/sound/KCSoundManager.h"
#include "game/progress/KCPlayerManager.h"

class gcGame;

class gcContext {
public:
    // The sound manager starts empty, its playlist check off, interval 1 s.
    gcContext();
    // Frees the members in reverse order; the game object is not touched
    // (the settings shutdown deletes it first).
    ~gcContext() = default;
    gcContext(const gcContext&) = delete;
    gcContext& operator=(const gcContext&) = delete;

    // Members 1 (store items), 3 (window manager), 4 (pack manager) and 8
    // (trophies, with its dispatcher pointer set to `events`) join here, in
    // this order, as their classes arrive.
    KCStringTable strings;
    KCSoundManager sounds;
    KCPlayerManager players;
    KCFontLibrary fonts;
    KCLeaderboardMap leaderboards;
    gcGame* game = nullptr;  // deleted by gcConfig::Shutdown
    KCEventDispatcher events;
    KCLanguage language;
};
