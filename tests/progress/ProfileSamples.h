/*
 * Builds a player with its fields set to awkward values, and compares two players piece by piece.
 * ExpectSamePlayer runs ExpectSameBinaryFields first and then goes on to levels, packs and
 * statistics through ExpectSameMaps, so a test of the smaller form calls the inner function alone.
 * Differences are reported as gtest failures and nothing is returned. RecordingDelegate is
 * separate from these: it turns notifications into strings, so that a test can compare a whole
 * sequence of calls at once.
 */
#pragma once
// Players with every field set, and a field-by-field comparison.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

namespace KELTest {

// Names that stress the XML and UTF-8 paths.
inline const std::wstring kOddNames[] = {
    L"Ann",
    L"\"quoted\" & 'single' <tag>",
    L"AT&T &amp; &#65;",
    L"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432",  // Cyrillic
    L"\u5c71\u7530 \u592a\u90ce",                                        // CJK
    L"\U0001F9E9 puzzle \U0001F600",                                     // emoji outside the BMP
    L"  spaced  ",
    L"tab\tnew\nline\r",
    L"",
};

inline gcPlayer MakeRichPlayer(const std::wstring& name, std::int64_t firstRefill) {
    gcPlayer player;
    player.name = name;
    // Exact in binary floating point, like 61.5, 42.25 and 1200.0 below, so a lossless round trip
    // can be checked with EXPECT_EQ and no tolerance.
    player.sound_volume = 0.125f;
    player.music_volume = 0.0f;
    player.passed_tutorial = true;
    player.game_cursor = false;
    player.inapp_bought = true;
    // A negative count, the largest 32-bit int and a key made of markup characters share one map.
    player.items = {{"life", 5}, {"error", 3}, {"hint_start", -2}, {"odd \"&<>\" item", 2147483647}};
    KCPropertyMap level;
    level.SetInt("stars", 3);
    level.SetFloat("time", 61.5f);
    level.SetString("note", "a & \"b\" \xF0\x9F\x8E\xB2");
    player.SetLevelProgress("pack01/level01", level);
    KCPropertyMap pack;
    pack.SetString("locked", "0");
    player.SetPackProgress("pack01", pack);
    player.AddStatistic("money", 120);
    player.statistic.SetFloat("level_time_min", 42.25f);
    player.health.count = 3;
    player.health.period = 1800;
    player.health.increment = true;
    player.health.countdown = 1200.0;
    // The second refill follows the first by 1800, the same number as the period above.
    player.health.refills = {firstRefill, firstRefill + 1800};
    return player;
}

// Equal sizes and every key of a found in b together prove that the key sets match. Only the text
// of each property is compared, not its numeric readings. A failed ASSERT leaves this function
// alone; the caller carries on.
inline void ExpectSameMaps(const KCPropertyMap& a, const KCPropertyMap& b, const std::string& what) {
    ASSERT_EQ(a.entries.size(), b.entries.size()) << what;
    for (const auto& [key, property] : a.entries) {
        const KCProperty* other = b.Find(key);
        ASSERT_NE(other, nullptr) << what << " key " << key;
        EXPECT_EQ(property.text, other->text) << what << " key " << key;
    }
}

// Everything the binary form carries.
inline void ExpectSameBinaryFields(const gcPlayer& a, const gcPlayer& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.sound_volume, b.sound_volume);
    EXPECT_EQ(a.music_volume, b.music_volume);
    EXPECT_EQ(a.passed_tutorial, b.passed_tutorial);
    EXPECT_EQ(a.game_cursor, b.game_cursor);
    EXPECT_EQ(a.inapp_bought, b.inapp_bought);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.health.increment, b.health.increment);
    EXPECT_EQ(a.health.count, b.health.count);
    EXPECT_EQ(a.health.period, b.health.period);
    EXPECT_EQ(a.health.countdown, b.health.countdown);
    EXPECT_EQ(a.health.refills, b.health.refills);
}

// Everything the XML form carries: the binary fields, progress, statistics.
inline void ExpectSamePlayer(const gcPlayer& a, const gcPlayer& b) {
    ExpectSameBinaryFields(a, b);
    ASSERT_EQ(a.levels.size(), b.levels.size());
    for (const auto& [key, map] : a.levels) ExpectSameMaps(map, b.levels.at(key), "level " + key);
    ASSERT_EQ(a.packs.size(), b.packs.size());
    for (const auto& [key, map] : a.packs) ExpectSameMaps(map, b.packs.at(key), "pack " + key);
    ExpectSameMaps(a.statistic, b.statistic, "statistic");
}

// Records the manager's calls in order.
struct RecordingDelegate : KIPlayerManagerDelegate {
    void OnCurrentPlayerChanged(KCPlayerManager*, KCPlayer* player) override {
        // The name is copied into the entry, so renaming the player later doesn't alter the
        // record.
        calls.push_back(L"changed:" + player->name);
    }
    void OnPlayersLoaded(KCPlayerManager*) override { calls.push_back(L"loaded"); }
    void OnCurrentPlayerRemoved(KCPlayerManager*) override { calls.push_back(L"removed"); }
    std::vector<std::wstring> calls;
};

}  // namespace KELTest
