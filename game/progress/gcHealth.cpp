/*
 * Keeps a player's hearts against the wall clock. refills is a queue with the oldest period start
 * at the front: a loss pushes at the back, a heart that is due leaves from the front, and a gift
 * removes from the back. Update does the catching up and derives increment and countdown, so the
 * operations that change the count end in it. Load and Read store what they find; KeepInvariant
 * then restores one entry per missing heart. The maximum comes from owner, and is 0 without one.
 */
#include "game/progress/gcHealth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/KelText.h"
#include "engine/platform/KIClock.h"
#include "game/progress/gcPlayer.h"

namespace {

// a + b, held at the ends of the 64-bit range instead of overflowing (times
// and periods come from files).
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// A decimal integer of up to 64 bits; a number with a fraction or exponent is
// truncated toward zero. 0 when missing, not a number or out of range.
std::int64_t ParseSeconds(const char* text) {
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (*begin == '+') ++begin;
    const char* end = begin + std::char_traits<char>::length(begin);
    std::int64_t whole = 0;
    auto [rest, ec] = std::from_chars(begin, end, whole);
    // Whole numbers return here without losing digits to a double. "1.5e3" stops at the point with
    // 1 read, so it goes on to the floating-point parse and gives 1500.
    if (ec == std::errc() && (rest == end || (*rest != '.' && *rest != 'e' && *rest != 'E'))) return whole;
    double real = 0.0;
    auto [realRest, realEc] = std::from_chars(begin, end, real);
    (void)realRest;
    if (realEc != std::errc() || !std::isfinite(real)) return 0;
    real = std::trunc(real);
    // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because 2^63
    // does not fit, and casting a double outside the range is undefined.
    if (real < -9223372036854775808.0 || real >= 9223372036854775808.0) return 0;
    return static_cast<std::int64_t>(real);
}

std::string SecondsText(std::int64_t value) { return std::to_string(value); }

// The saved heart count: a whole decimal number, held to the int range; the
// largest int when it is missing or anything else.
std::int32_t ParseHeartCount(const char* text) {
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    // from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    const char* end = begin + std::char_traits<char>::length(begin);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
    std::int64_t value = 0;
    auto [rest, ec] = std::from_chars(begin, end, value);
    // A number too far below zero must not count as damaged, which would mean full hearts; the
    // smallest int is later clamped to 0. One too far above falls through to the largest int.
    if (ec == std::errc::result_out_of_range && *begin == '-') return std::numeric_limits<std::int32_t>::min();
    if (ec != std::errc() || rest != end || begin == end) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int gcHealth::Maximum() const {
    return owner != nullptr ? std::clamp(owner->GetItemCount("life"), 0, kMostHearts) : 0;
}

// Leaves the update to the caller, because Update itself calls this from its loop.
bool gcHealth::TakeRefill() {
    if (count >= Maximum()) return false;
    ++count;
    if (!refills.empty()) refills.pop_front();
    return true;
}

bool gcHealth::LoseHeart() {
    if (count <= 0) return false;
    --count;
    // Periods are chained, so hearts come back one at a time. With a period of 600, losses at 1000
    // and 1100 give entries 1000 and 1600, due at 1600 and 2200.
    refills.push_back(refills.empty() ? KEL::WallSeconds() : SaturatingAdd(refills.back(), period));
    Update();
    return true;
}

bool gcHealth::GainHeart() {
    if (count >= Maximum()) return false;
    ++count;
    // Dropping the newest entry leaves the oldest, and the countdown already running for it,
    // untouched.
    if (!refills.empty()) refills.pop_back();
    Update();
    return true;
}

bool gcHealth::RefillHeart() {
    if (!TakeRefill()) return false;
    Update();
    return true;
}

bool gcHealth::Update() {
    const std::int64_t now = KEL::WallSeconds();
    // A pass either returns or gives back one heart and drops one entry, so the loop ends. With a
    // period of 600, entries 1000 and 1600 and the time 1700, the first heart is given back and
    // the second leaves a countdown of 500.
    for (;;) {
        if (count >= Maximum()) {
            increment = false;
            countdown = 0.0;
            return false;
        }
        if (refills.empty()) return increment;
        const std::int64_t due = SaturatingAdd(refills.front(), period);
        if (now >= due) {
            TakeRefill();
            continue;
        }
        increment = true;
        // Both are in range and due > now, so the difference is positive; it
        // may exceed the period when the clock was set back.
        countdown = static_cast<double>(due) - static_cast<double>(now);
        return true;
    }
}

void gcHealth::KeepInvariant() {
    const int maximum = Maximum();
    count = std::clamp(count, 0, maximum);
    if (period < 0) period = 0;
    if (!std::isfinite(countdown) || countdown < 0.0) countdown = 0.0;
    if (count == maximum) {
        increment = false;
        countdown = 0.0;
    }
    // The clamp above keeps this difference from being negative, which the unsigned type would
    // turn into a huge count.
    const std::size_t missing = static_cast<std::size_t>(maximum - count);
    while (refills.size() > missing) refills.pop_back();
    // When the sizes already match, nothing is recalculated here; hearts that are due wait for the
    // next Update.
    if (refills.size() == missing) return;
    while (refills.size() < missing) {
        refills.push_back(refills.empty() ? KEL::WallSeconds() : SaturatingAdd(refills.back(), period));
    }
    Update();
}

void gcHealth::Load(pugi::xml_node health) {
    increment = KEL::ParseFlag(health.attribute("increment").value());
    count = ParseHeartCount(health.attribute("count").value());
    countdown = static_cast<double>(KEL::ProfileFloat(health.attribute("countdown")));
    period = ParseSeconds(health.attribute("time_refill_heart").value());
    for (pugi::xml_node entry : health.children()) {
        if (entry.type() != pugi::node_element) continue;
        // Child elements are taken whatever their name, and appended to what refills already
        // holds, so loading expects an empty queue.
        refills.push_back(ParseSeconds(entry.attribute("value").value()));
    }
}

void gcHealth::Save(pugi::xml_node health) const {
    health.append_attribute("increment").set_value(KEL::ProfileBoolText(increment));
    health.append_attribute("count").set_value(KEL::IntToString(count).c_str());
    health.append_attribute("countdown").set_value(KEL::ProfileNumberText(countdown).c_str());
    health.append_attribute("time_refill_heart").set_value(SecondsText(period).c_str());
    for (std::int64_t entry : refills) {
        health.append_child("lost_name").append_attribute("value").set_value(SecondsText(entry).c_str());
    }
}

bool gcHealth::Read(KCBinaryReader& in) {
    // The fields must keep the order and types of Write, since the binary form carries no names.
    // ReadCounted pairs with the 32-bit size written before the entries.
    in.ReadBool(increment);
    in.Read(count);
    in.Read(countdown);
    in.Read(period);
    return in.ReadCounted([&] {
        std::int64_t entry = 0;
        if (in.Read(entry)) refills.push_back(entry);
    });
}

void gcHealth::Write(KCBinaryWriter& out) const {
    out.WriteBool(increment);
    out.Write(count);
    out.Write(countdown);
    out.Write(period);
    out.Write(static_cast<std::uint32_t>(refills.size()));
    for (std::int64_t entry : refills) out.Write(entry);
}
