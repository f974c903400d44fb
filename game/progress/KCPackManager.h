#pragma once
// All packs of the game: the folders directly in the resources folder whose
// names begin with "tutorial" (tutorial packs, category 1) or "pack"
// (regular packs, category 0), in listing order. Knows the current pack and,
// through it, the current level; copies a player's saved progress into the
// packs and levels and back; answers the look-ups and unlocking steps of the
// gameplay and the screens.
//
// Packs are held by value in one list per category; their addresses stay
// valid while the manager is loaded. Look-ups that find no level answer
// g_EmptyLevel; NextPack answers g_EmptyPack when there is none.
#include <deque>
#include <map>
#include <string>

#include "game/progress/KCPack.h"

class KCPlayer;
class KCStringTable;

class KCPackManager {
public:
    bool loaded = false;
    KCPack* current = nullptr;  // points into packs
    std::map<int, std::deque<KCPack>> packs;  // category -> packs in listing order

    // Both categories, empty.
    KCPackManager();
    KCPackManager(const KCPackManager&) = delete;
    KCPackManager& operator=(const KCPackManager&) = delete;

    // Loads every pack folder (KCPack::Load with the pack item file name) and
    // numbers the packs 1, 2, ... per category. False when already loaded.
    bool Load(KCStringTable* table, const std::string& packItem);
    // Every pack's Unload, then no packs, no current pack, both categories
    // empty again. False when not loaded.
    bool Unload();

    // The list of a category (created empty when missing).
    std::deque<KCPack>& GetCategory(int category);
    // The pack of the category named exactly so; null when none.
    KCPack* FindPack(const std::string& name, int category);
    KCPack* GetPack(const std::string& name, int category);

    // The pack named by the text before the level name's first '.' (regular
    // packs first, then tutorial packs) becomes current, and its current
    // level the level of that name (g_EmptyLevel when none). A name whose
    // pack does not exist changes nothing; false then.
    bool SelectLevel(const std::string& levelName);
    // The current pack is in its list and not the last; false without one.
    bool HasNextPack();
    // The pack after the current one; g_EmptyPack when there is none.
    KCPack* NextPack();

    // Over the regular packs.
    unsigned GetTotalStars();
    unsigned CountThreeStarLevels();

    // The player's saved progress into every pack and level. A pack without
    // an entry, or an entry without "is_lock", takes its document's lock
    // state; a level without an entry (or a key) takes the defaults: open in
    // tutorial packs, closed in regular ones, no stars, score 0, best time
    // 9999. A pack is open exactly when one of its levels is. A null player
    // is a player without entries.
    void RestoreProgress(KCPlayer* player);
    // Every pack's "is_lock" and every level's "is_open", "stars", "score" and
    // "time" into the player (cells without a level file are left out);
    // nothing for a null player.
    void SaveProgress(KCPlayer* player);

    // The category of a pack folder name: 1 for "tutorial*", 0 for "pack*"
    // (case-sensitive, "tutorial" tested first), -1 for any other.
    static int CategoryOfFolder(const std::string& folder);
};
