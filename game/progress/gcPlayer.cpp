/*
 * Adds statistics, hearts and a purchase flag to the KCPlayer profile, in XML and binary form.
 * Load lets each part read itself, then KeepGameInRange brings the values into range using the
 * heart limits shared by all players, so SetHeartLimits has to run before profiles are loaded.
 * AddStatistic and SubtractStatistic calculate in 64 bits and hold the result to the int range.
 * RaiseMaximum lifts a "_max" key where one exists.
 */
#include "game/progress/gcPlayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/KelText.h"

namespace {

// The statistics that count things (never below 0).
constexpr const char* kCountStatistics[] = {"money", "money_max", "hint_use", "without_hint_in_row_max",
                                            "without_hint_in_row", "without_error_in_row_max",
                                            "without_error_in_row", "fail_level_in_row_max",
                                            "fail_level_in_row"};

gcHeartLimits g_HeartLimits;

int Clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void gcPlayer::SetHeartLimits(gcHeartLimits limits) {
    limits.lowest = std::clamp(limits.lowest, 0, gcHealth::kMostHearts);
    // Uses the lowest value already clamped, because std::clamp needs its bounds in order. Limits
    // of 5 and 3 become 5 and 5.
    limits.highest = std::clamp(limits.highest, limits.lowest, gcHealth::kMostHearts);
    // An unusable period becomes 0, which KeepGameInRange takes as no period given.
    if (limits.period < 0 || limits.period > std::numeric_limits<std::int32_t>::max()) limits.period = 0;
    g_HeartLimits = limits;
}

gcHeartLimits gcPlayer::HeartLimits() { return g_HeartLimits; }

gcPlayer::gcPlayer() {
    health.owner = this;
    InitStatistics();
}

gcPlayer::gcPlayer(const gcPlayer& other)
    : KCPlayer(other), statistic(other.statistic), health(other.health), inapp_bought(other.inapp_bought) {
    // The copied hearts still point to the other player. Left so, their maximum would follow that
    // player's "life" item, and the pointer would dangle once that player is gone.
    health.owner = this;
}

gcPlayer& gcPlayer::operator=(const gcPlayer& other) {
    KCPlayer::operator=(other);
    statistic = other.statistic;
    health = other.health;
    health.owner = this;
    inapp_bought = other.inapp_bought;
    return *this;
}

void gcPlayer::InitStatistics() {
    for (const char* key : kCountStatistics) {
        statistic.SetInt(key, 0);
    }
    statistic.SetFloat("level_time_min", 9999.0f);
}

void gcPlayer::Load(pugi::xml_node player) {
    KCPlayer::Load(player);
    inapp_bought = KEL::ParseFlag(player.attribute("inapp_bought").value());
    health.Load(player.child("health"));
    statistic.Load(player.child("statistic"));
    // Runs after all parts are read, because the "life" item of the profile bounds the hearts.
    KeepGameInRange();
}

void gcPlayer::KeepGameInRange() {
    for (const char* key : kCountStatistics) {
        KCProperty* property = statistic.Find(key);
        if (property == nullptr) continue;
        const int value = KEL::ProfileCount(property->text);
        // A property holds its value as text and as an int, and is rewritten when either differs
        // from the accepted value, so that the two agree. The text "007" is rewritten even when
        // its int is already 7.
        if (value != property->asInt || std::to_string(value) != property->text) property->SetInt(value);
    }
    if (KCProperty* best = statistic.Find("level_time_min"); best != nullptr && !KEL::ProfileSecondsValid(best->text)) {
        best->SetFloat(9999.0f);
    }
    // The "life" item has to be settled before KeepInvariant runs, since it is the maximum the
    // heart count is clamped to.
    const gcHeartLimits limits = HeartLimits();
    if (auto life = items.find("life"); life != items.end()) {
        life->second = std::clamp(life->second, limits.lowest, limits.highest);
    } else if (limits.lowest > 0) {
        items["life"] = limits.lowest;
    }
    // A period of 0 would give every lost heart back at once.
    const bool periodUsable = health.period >= 1 && health.period <= std::numeric_limits<std::int32_t>::max();
    // With a period of 0 in the file and 1200 in the limits, the hearts get 1200. When the limits
    // have none either, the value stays, and KeepInvariant raises a negative one to 0.
    if (!periodUsable && limits.period > 0) health.period = limits.period;
    health.KeepInvariant();
}

void gcPlayer::Save(pugi::xml_node player) const {
    KCPlayer::Save(player);
    player.append_attribute("inapp_bought").set_value(KEL::ProfileBoolText(inapp_bought));
    health.Save(player.append_child("health"));
    statistic.Save(player.append_child("statistic"));
}

bool gcPlayer::Read(KCBinaryReader& in) {
    KCPlayer::Read(in);
    in.ReadBool(inapp_bought);
    health.Read(in);
    // The results of the single reads are not looked at; the answer is whether the stream is still
    // open at the end.
    return in.IsOpen();
}

void gcPlayer::Write(KCBinaryWriter& out) const {
    KCPlayer::Write(out);
    out.WriteBool(inapp_bought);
    health.Write(out);
}

int gcPlayer::GetStatistic(const std::string& key) const {
    const KCProperty* property = statistic.Find(key);
    return property != nullptr ? property->asInt : 0;
}

void gcPlayer::RaiseMaximum(const std::string& key, int value) {
    KCProperty* maximum = statistic.Find(key + "_max");
    // The key is looked up and not created, so "money" raises "money_max" while "hint_use", which
    // has no companion by default, raises nothing.
    if (maximum != nullptr) maximum->SetInt(std::max(maximum->asInt, value));
}

void gcPlayer::ResetStatistic(const std::string& key) {
    statistic.SetInt(key, 0);
    RaiseMaximum(key, 0);
}

void gcPlayer::AddStatistic(const std::string& key, int amount) {
    // Adding 1 to 2147483647 would overflow an int; the 64-bit sum is held at 2147483647 instead.
    const int value = Clamped(static_cast<std::int64_t>(GetStatistic(key)) + amount);
    statistic.SetInt(key, value);
    RaiseMaximum(key, value);
}

void gcPlayer::SubtractStatistic(const std::string& key, int amount) {
    statistic.SetInt(key, Clamped(static_cast<std::int64_t>(GetStatistic(key)) - amount));
}
