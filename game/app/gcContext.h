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
    // The sound manager starts empty, its playlist check off, interval 1 s.
    gcContext();
    // Frees the members in reverse order; the game object is not touched
    // (the settings shutdown deletes it first).
    ~gcContext() = default;
    gcContext(const gcContext&) = delete;
    gcContext& operator=(const gcContext&) = delete;

    // The game's window factory: no game window type yet (null).
    static KCWindow* CreateGameWindow(const pugi::xml_document& description);

    // The shop's items (the edition's "store" document).
    KCStoreItemList store;
    KCStringTable strings;
    // Localises the windows' labels; the game's window factory joins with
    // the game window types (until then the engine's registered types load).
    KCWindowManager windows{&strings, &gcContext::CreateGameWindow};
    KCPackManager packs;
    KCSoundManager sounds;
    KCPlayerManager players;
    KCFontLibrary fonts;
    // The trophies (the edition's "trophies" document); their completion
    // notice goes to `events`.
    KCTrophyList trophies;
    KCLeaderboardMap leaderboards;
    gcGame* game = nullptr;  // deleted by gcConfig::Shutdown
    KCEventDispatcher events;
    KCLanguage language;
};
