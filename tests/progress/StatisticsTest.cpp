// Statistics and their "_max" companions, and the change callback that the
// game hangs on them.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/gcPlayer.h"

namespace {

// level_time_min is the exception because it holds a minimum: starting from 0, no real time could
// ever be lower.
TEST(Statistics, StartValues) {
    gcPlayer player;
    EXPECT_EQ(player.statistic.entries.size(), 10u);
    for (const auto& [key, property] : player.statistic.entries) {
        if (key == "level_time_min") {
            EXPECT_EQ(property.asFloat, 9999.0f);
        } else {
            EXPECT_EQ(property.asInt, 0) << key;
            EXPECT_EQ(property.text, "0") << key;
        }
    }
}

TEST(Statistics, CompanionsTrackTheRunningMaximum) {
    enum Op { Add, Subtract, Reset };
    struct Step {
        Op op;
        const char* key;
        int amount;
        int value;
        int maximum;  // the "_max" companion after the step (-1: none)
    };
    // The rows run on one player, so each starts from the values the earlier ones left, and their
    // order matters. The last rows probe the int range: subtracting INT_MIN would add 2^31, so
    // money stays at INT_MAX. From 0, subtracting INT_MAX gives -INT_MAX, one above INT_MIN, and
    // taking 5 more stops at INT_MIN.
    const Step steps[] = {
        {Add, "money", 50, 50, 50},
        {Subtract, "money", 30, 20, 50},  // spending leaves the maximum
        {Add, "money", 10, 30, 50},
        {Add, "money", 40, 70, 70},
        {Reset, "money", 0, 0, 70},
        {Add, "without_error_in_row", 1, 1, 1},
        {Add, "without_error_in_row", 1, 2, 2},
        {Reset, "without_error_in_row", 0, 0, 2},
        {Add, "without_error_in_row", 1, 1, 2},
        {Subtract, "fail_level_in_row", 5, -5, 0},  // below zero; the companion stays
        {Add, "fail_level_in_row", 2, -3, 0},       // a new value below the maximum
        {Add, "hint_use", 3, 3, -1},                // no companion
        {Add, "money", INT_MAX, INT_MAX, INT_MAX},  // held at the end of the range
        {Subtract, "money", INT_MIN, INT_MAX, INT_MAX},
        {Reset, "money", 0, 0, INT_MAX},
        {Subtract, "money", INT_MAX, -INT_MAX, INT_MAX},
        {Subtract, "money", 5, INT_MIN, INT_MAX},
    };
    gcPlayer player;
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        if (s.op == Add) player.AddStatistic(s.key, s.amount);
        if (s.op == Subtract) player.SubtractStatistic(s.key, s.amount);
        if (s.op == Reset) player.ResetStatistic(s.key);
        EXPECT_EQ(player.GetStatistic(s.key), s.value);
        const KCProperty* maximum = player.statistic.Find(std::string(s.key) + "_max");
        // -1 is free to mean "none" because companions start at 0 and never fall in these steps.
        if (s.maximum == -1) {
            EXPECT_EQ(maximum, nullptr);
        } else {
            ASSERT_NE(maximum, nullptr);
            EXPECT_EQ(maximum->asInt, s.maximum);
        }
    }
}

TEST(Statistics, EveryChangeReachesTheCallbackWithItsKey) {
    gcPlayer player;
    std::vector<std::string> keys;
    // Hooked up after construction, so the start values aren't recorded. The callback captures
    // nothing and reaches the list through user.
    player.statistic.user = &keys;
    player.statistic.changed = [](void* user, const std::string* key, KCProperty*) {
        static_cast<std::vector<std::string>*>(user)->push_back(*key);
    };
    player.AddStatistic("money", 5);
    player.SubtractStatistic("money", 1);
    player.ResetStatistic("hint_use");
    // Three calls give four entries. Adding 5 reports money and then money_max, which rises from 0
    // to 5. Subtracting 1 leaves the maximum at 5, so only money is reported. The reset is
    // reported although hint_use was already 0.
    EXPECT_EQ(keys, (std::vector<std::string>{"money", "money_max", "money", "hint_use"}));
}

TEST(Statistics, AnUnknownKeyStartsAtZero) {
    gcPlayer player;
    player.AddStatistic("new_count", 4);
    // The missing statistic counts as 0, so taking 2 away leaves -2.
    player.SubtractStatistic("other", 2);
    EXPECT_EQ(player.GetStatistic("new_count"), 4);
    EXPECT_EQ(player.GetStatistic("other"), -2);
    EXPECT_EQ(player.GetStatistic("missing"), 0);
}

}  // namespace
