#pragma once
// One player's profile: name, volumes, two flags, owned items with counts and
// the saved progress of every level and pack. Stored as a "player" element of
// "players.xml" and in a binary form (which carries no progress).
#include <cstdint>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KCBinaryStream.h"
#include "engine/core/KCPropertyMap.h"

// A number that no other player object of this process bears: a new or
// copied player gets the next one, an assignment keeps the target's. The game
// remembers players by it where an address could be reused by a later one.
class KCPlayerSerial {
public:
    KCPlayerSerial() : value(Next()) {}
    KCPlayerSerial(const KCPlayerSerial& /*other*/) : value(Next()) {}
    KCPlayerSerial& operator=(const KCPlayerSerial& /*other*/) { return *this; }

    std::uint64_t value;

private:
    // 1, 2, ... (0 is never given, so it can stand for no player).
    static std::uint64_t Next();
};

class KCPlayer {
public:
    KCPlayer() = default;
    KCPlayer(const KCPlayer&) = default;
    KCPlayer& operator=(const KCPlayer&) = default;
    virtual ~KCPlayer() = default;

    // Reads a "player" element over the current values (nothing is cleared
    // first). Missing attributes read as 0, false or empty.
    virtual void Load(pugi::xml_node player);
    // Fills a "player" element: attributes, "playeritems", then "levels" and
    // "packs" when they are not empty.
    virtual void Save(pugi::xml_node player) const;
    // The binary form. Read returns false when the record ended early or a
    // length did not fit the bytes left; the profile is then incomplete and
    // must not be used.
    virtual bool Read(KCBinaryReader& in);
    virtual void Write(KCBinaryWriter& out) const;

    std::string GetNameUtf8() const;
    // 0 when the player has no such item.
    int GetItemCount(const std::string& item) const;
    // Stores a copy of the map under the name (an existing entry is assigned).
    void SetPackProgress(const std::string& pack, const KCPropertyMap& progress);
    void SetLevelProgress(const std::string& level, const KCPropertyMap& progress);

    // Level and pack progress that the game itself can produce, for values
    // read from files: "stars" 0..3, "score" a count not below 0, "time" a
    // finite number of seconds not below 0 (else the default 9999, no time).
    static void KeepProgressInRange(KCPropertyMap& progress);

    std::map<std::string, std::int32_t> items;
    std::map<std::string, KCPropertyMap> packs;
    std::map<std::string, KCPropertyMap> levels;
    std::wstring name;
    float sound_volume = 50.0f;
    float music_volume = 50.0f;
    bool passed_tutorial = false;
    bool game_cursor = true;
    KCPlayerSerial serial;

protected:
    // What was read from a file, brought into the game's ranges: volumes
    // 0..1 (not a number gives 1) and every level's and pack's progress.
    void KeepProfileInRange();
};

namespace KEL {

// Attribute readers and writers shared by the profile elements.
// Booleans are written "true"/"false" and read with KEL::ParseFlag.
const char* ProfileBoolText(bool value);
// printf "%g" in the C locale.
std::string ProfileNumberText(double value);
// A decimal number (0 when missing or not a number).
float ProfileFloat(pugi::xml_attribute attribute);
int ProfileInt(pugi::xml_attribute attribute);
// A count read from a file (a property's text): not a number or below 0
// gives 0, beyond the int range (or infinite) the largest int.
int ProfileCount(const std::string& text);
// Whether seconds read from a file are finite, not below 0 and fit a float.
bool ProfileSecondsValid(const std::string& text);

}  // namespace KEL
