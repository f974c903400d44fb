#pragma once
// One pack of levels: a cell of the packs screen's paged grid that owns its
// own paged grid of KCLevel cells. A pack is a folder F directly in the
// resources folder: its level files at F's top (the i-th file, in listing
// order, belongs to the i-th grid cell), "F/main" with the pack's item
// document and "pages.xml" (the grid of its levels), "F/image" with its
// pictures, and optional tutorial step folders "F/tutorial/<level base>".
//
// Pack keys: "name", "is_open", "is_lock", "inapp", "price",
// "condition_to_pass", "number" always exist; the item document may add
// others ("background"). Look-ups that find no level answer g_EmptyLevel,
// never null.
#include <cstddef>
#include <string>

#include <pugixml.hpp>

#include "engine/pages/KCPages.h"
#include "engine/pages/KCPagesItem.h"
#include "game/progress/KCLevel.h"

class KCStringTable;

// The grid of a pack's levels: its default cell is a KCLevel.
class KCLevelGrid : public KEL::KCPages {
public:
    KCLevelGrid() = default;
    KCLevelGrid(const KCLevelGrid& other) = default;
    // The grid of the element; the levels' labels are localized through the
    // table.
    void Load(const pugi::xml_node& element, KCStringTable* table) override;
    KEL::KCPagesItem* CreateItem(const pugi::xml_node& element, int index) override;

private:
    KCStringTable* m_table = nullptr;  // only while loading
};

class KCPack : public KEL::KCPagesItem {
public:
    enum Category { kRegular = 0, kTutorial = 1 };

    int category = kRegular;
    // The level chosen for play; null until one is chosen.
    KCLevel* currentLevel = nullptr;
    // The pack's levels, in grid order (owned by the grid).
    KCLevelGrid levels;
    // "is_lock" as the item document left it: what a profile without an
    // entry for this pack gets.
    bool documentLock = false;

    // Index -1, the pack defaults.
    KCPack();
    // The base cell, category, document lock and a copy of the grid (its
    // cells cloned); the copy's current level is its own cell at the same
    // place. A pack is copied before its widget tree is loaded (a tree is
    // never copied).
    KCPack(const KCPack& other);
    ~KCPack() override;

    KEL::KCPagesItem* Clone() const override;

    // Mounts F, "F/main" and "F/image", reads the item document
    // "F/main <packItem>" (its "name" stays F) and the grid
    // "F/main pages.xml" (either missing is the fatal load error), then pairs the level files of F with the grid's
    // cells: "name" F.<base>, "path" "F <file>", "number" i + 1, "is_open"
    // for tutorial packs, and the tutorial folder "F/tutorial/<base>". Files
    // or cells beyond the shorter count are left as they are. True.
    bool Load(const std::string& folder, KCStringTable* table, int category, const std::string& packItem);
    // Every level's Unload, then unmounts "F/main", "F/image" and F.
    void Unload() override;
    // A key without '.' is the pack's own. "<level>.<key>" is the key of a
    // level, the level named by the text before the last '.' (exactly, or
    // with this pack's name and '.' before it); null when either is missing.
    KCProperty* GetProperty(const std::string& key) override;

    std::size_t LevelCount() const { return levels.cells.size(); }
    // The level at a grid index; g_EmptyLevel out of range.
    KCLevel* LevelAt(std::size_t index) const;
    // The level with a file whose "name" is exactly the text; g_EmptyLevel
    // when none (cells without a file all bear the default name).
    KCLevel* FindLevel(const std::string& levelName) const;
    // The first level; g_EmptyLevel for a pack without levels.
    KCLevel* GetFirstLevel() const;
    // The level after the current one (the cell at index "number");
    // g_EmptyLevel without a current level or past the last level.
    KCLevel* GetNextLevel() const;

    // Sum of the levels' stars.
    unsigned GetTotalStars() const;
    // Levels with stars, over all levels; 0 for a pack without levels.
    float GetStarredFraction() const;
    unsigned CountThreeStarLevels() const;
    // Below "condition_to_pass": false, nothing changes. Otherwise the pack
    // and its first level open (a pack without levels only itself); true,
    // also when the pack was open already.
    bool Unlock(unsigned value);

    std::string Name() const;
    bool IsOpen() const;
    bool IsLocked() const;

private:
    void SetDefaults();
};

// The pack that look-ups answer when they find none.
extern KCPack g_EmptyPack;
