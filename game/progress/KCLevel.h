#pragma once
// One puzzle level of a pack: a cell of the pack's paged grid whose property
// map carries the level's identity ("name", "path", "number"), whether it may
// be played ("is_open") and the player's result on it ("stars", "score",
// "time", "play_count"). Every one of those keys always exists. A level may
// own a folder of tutorial step files, mounted as a repository from
// LoadTutorial until Unload.
#include <deque>
#include <string>

#include <pugixml.hpp>

#include "engine/pages/KCPagesItem.h"

class KCStringTable;

class KCLevel : public KEL::KCPagesItem {
public:
    // The folder of this level's tutorial steps when it held at least one
    // file and was mounted; empty otherwise.
    std::string tutorialFolder;
    // One resource name per step file: the folder, one space, the file name.
    std::deque<std::string> tutorialSteps;

    // Index -1, the defaults.
    KCLevel();
    // The cell of a grid element ("size", "GUI", "property"), then the
    // defaults, which replace same-named "property" values of the element.
    KCLevel(const pugi::xml_node& element, int index, KCStringTable* table = nullptr);
    KCLevel(const KCLevel& other) = default;
    ~KCLevel() override;

    KEL::KCPagesItem* Clone() const override;
    // Unmounts the tutorial repository when one was mounted (the folder text
    // stays); nothing otherwise.
    void Unload() override;

    // The folder (relative to the resources folder) of this level's step
    // files: nothing when it does not exist; otherwise its regular files, in
    // listing order, become the steps, and the folder is mounted when it held
    // at least one. Steps numbered "step01.xml", "step02.xml" ... with one
    // missing among them are the fatal load error naming the missing file:
    // a lesson never starts at another step than its first.
    void LoadTutorial(const std::string& folder);

    // Text views of the level's keys ("" or 0 for a key that is gone).
    std::string Name() const;
    unsigned Stars() const;
    bool IsOpen() const;
    // A level file was paired with the cell ("path" is not empty).
    bool HasFile() const;

private:
    void SetDefaults();
};

// Files named `prefix`, a number and ".xml" ("level07.xml", "step02.xml"),
// the others ignored: the first number from 1 on, up to `atLeast` or the last
// such file, that is not the next one of them in listing order (so the one
// missing where the others would shift into its place); 0 when none is.
unsigned FirstMissingNumberedFile(const std::deque<std::string>& files, const std::string& prefix,
                                  std::size_t atLeast);
// The number of such a file name; 0 when the name is not of that form.
unsigned NumberOfFile(const std::string& file, const std::string& prefix);
// The name such a file numbered `number` has in the data set ("level07.xml").
std::string NumberedFileName(const std::string& prefix, unsigned number);

// The level that look-ups answer when they find none: index -1 and the
// defaults, alive for the whole run, never unloaded.
extern KCLevel g_EmptyLevel;
