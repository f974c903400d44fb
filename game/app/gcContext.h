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
#include "engine/windows/KCWindowManager.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/KCStoreItem.h"
#include "game/progress/KCTrophyList.h"

class gcGame;

class gcContext {
public:
    // The sound manager starts empty, its playlist check off, interval 1 s;
    // the trophies post on the context's dispatcher.
    gcContext();
    // Frees the members in reverse order; the game object is not touched
    // (the settings shutdown deletes it first).
    ~gcContext() = default;
    gcContext(const gcContext&) = delete;
    gcContext& operator=(const gcContext&) = delete;

    KCStoreItemList storeItems;
    KCStringTable strings;
    // Localises the windows' labels and makes the game's window types
    // (gcApp::CreateWindow); its play-sound closure is the settings'.
    KCWindowManager windows;
    KCPackManager packs;
    KCSoundManager sounds;
    KCPlayerManager players;
    KCFontLibrary fonts;
    KCTrophyList trophies;  // posts on `events`
    KCLeaderboardMap leaderboards;
    gcGame* game = nullptr;  // deleted by gcConfig::Shutdown
    KCEventDispatcher events;
    KCLanguage language;
};
