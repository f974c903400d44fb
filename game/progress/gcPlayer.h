#pragma once
// The game's player: a profile with statistics (each "_max" key the running
// maximum of the key without that ending), the hearts and a purchase flag.
#include <string>

#include "engine/core/KCPropertyMap.h"
#include "game/progress/KCPlayer.h"
#include "game/progress/gcHealth.h"

// The range of the hearts' maximum (the item "life") the game can produce:
// a new player's count, up to the shop's highest tier.
struct gcHeartLimits {
    int lowest = 0;
    int highest = gcHealth::kMostHearts;
    // The data set's refill period in seconds, which a profile's period that
    // cannot be used (missing, not a number, not 1 .. 2^31 - 1) reads as;
    // 0 when there is none, and such a period is then held at 0 or above.
    std::int64_t period = 0;
};

class gcPlayer : public KCPlayer {
public:
    // The range profiles read from a file are held to from now on (the game
    // sets it before it reads "players.xml"); the default allows 0 to
    // gcHealth::kMostHearts.
    static void SetHeartLimits(gcHeartLimits limits);
    static gcHeartLimits HeartLimits();

    gcPlayer();
    // Copies everything; the copy's hearts belong to the copy.
    gcPlayer(const gcPlayer& other);
    gcPlayer& operator=(const gcPlayer& other);
    ~gcPlayer() override = default;

    // The profile part, then "inapp_bought", "health" and "statistic".
    void Load(pugi::xml_node player) override;
    void Save(pugi::xml_node player) const override;
    // The profile part, then the purchase flag and the hearts (statistics are
    // not part of the binary form).
    bool Read(KCBinaryReader& in) override;
    void Write(KCBinaryWriter& out) const override;

    // The statistics with their initial values (existing keys are reset).
    void InitStatistics();
    // Sets the key to 0; a "_max" companion keeps the larger of its value and 0.
    void ResetStatistic(const std::string& key);
    // Adds to the key (held at the ends of the int range); a "_max" companion
    // keeps the larger of its value and the new value.
    void AddStatistic(const std::string& key, int amount);
    // Subtracts from the key (held at the ends of the int range); the
    // companion is left alone.
    void SubtractStatistic(const std::string& key, int amount);
    // The key's integer value, 0 when it does not exist.
    int GetStatistic(const std::string& key) const;

    KCPropertyMap statistic;
    gcHealth health;
    bool inapp_bought = false;

private:
    // What was read from a file, brought into the game's ranges: the count
    // statistics not below 0 and within the int range, the best time finite
    // and not below 0 (else 9999), the hearts' maximum within HeartLimits()
    // (a missing one the lowest when that is above 0), the hearts as
    // gcHealth::KeepInvariant says.
    void KeepGameInRange();
    void RaiseMaximum(const std::string& key, int value);
};
