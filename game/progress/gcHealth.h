#pragma once
// The hearts of a player: the current count, and one refill entry per heart
// lost and not yet regained. An entry is the wall-clock second (since 1970,
// 64-bit) at which that heart's refill period began; the heart is due one
// period later, also while the game is closed. The maximum is the owner's
// item "life", held to 0..kMostHearts.
#include <cstdint>
#include <deque>

#include <pugixml.hpp>

#include "engine/core/KCBinaryStream.h"

class gcPlayer;

struct gcHealth {
    // The most hearts any record keeps, whatever its maximum says: every
    // loop over missing hearts stays this short.
    static constexpr int kMostHearts = 1000;

    // Takes one heart and schedules its refill one period after the newest
    // pending one (or now). False, changing nothing, with no heart left.
    bool LoseHeart();
    // Gives one heart outside the timer and drops the newest pending entry.
    // False, changing nothing, at the maximum.
    bool GainHeart();
    // Gives one heart whose period has passed and drops the oldest entry.
    // False, changing nothing, at the maximum.
    bool RefillHeart();
    // Returns every heart that is due by the wall clock (oldest first, up to
    // the maximum), then sets `increment` and `countdown` for the next one.
    // Returns `increment`.
    bool Update();
    // Brings a record that did not come from the operations above (a file,
    // a changed maximum) back to their rules: the count is held to 0..the
    // maximum, the period and countdown to finite values not below 0, and
    // there is one pending refill per missing heart: surplus entries go,
    // newest first; a missing heart without one gets an entry chained after
    // the newest (or starting now), and the record is then brought up to date.
    void KeepInvariant();

    // The "health" element and the binary part. A count that is missing or
    // not a whole number reads as the most there can be, so KeepInvariant
    // makes it the maximum (full): a damaged value never takes hearts away.
    void Load(pugi::xml_node health);
    void Save(pugi::xml_node health) const;
    bool Read(KCBinaryReader& in);
    void Write(KCBinaryWriter& out) const;

    bool increment = false;
    std::int32_t count = 0;
    std::int64_t period = 0;
    double countdown = 0.0;
    gcPlayer* owner = nullptr;
    std::deque<std::int64_t> refills;

private:
    int Maximum() const;
    // One heart back and the oldest entry dropped, without updating.
    bool TakeRefill();
};
