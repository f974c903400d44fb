// Hearts over the wall clock: losses chained one period apart, refills while
// the game was closed, a clock set back, the second chance, period 0, times
// past 2038 in both stored forms.
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/headless/KCFakeClock.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

namespace {

constexpr std::int64_t kPeriod = 1800;
constexpr std::int64_t kT0 = 1700000000;         // 2023
constexpr std::int64_t kAfter2038 = 4102444800;  // 2100-01-01

class Hearts : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetWallSeconds(kT0);
        clock.Install();
        player.items["life"] = 5;
        player.health.count = 5;
        player.health.period = kPeriod;
    }
    void ExpectState(int count, bool increment, double countdown, std::deque<std::int64_t> refills) {
        EXPECT_EQ(health().count, count);
        EXPECT_EQ(health().increment, increment);
        EXPECT_DOUBLE_EQ(health().countdown, countdown);
        EXPECT_EQ(health().refills, refills);
    }
    gcHealth& health() { return player.health; }

    KEL::KCFakeClock clock;
    gcPlayer player;
};

TEST_F(Hearts, LossesChainAndReturnOnePeriodApart) {
    ASSERT_TRUE(health().LoseHeart());
    ExpectState(4, true, 1800, {kT0});
    clock.AdvanceWallSeconds(30);
    ASSERT_TRUE(health().LoseHeart());
    ExpectState(3, true, 1770, {kT0, kT0 + kPeriod});  // chained, not "now"

    clock.SetWallSeconds(kT0 + kPeriod - 1);
    EXPECT_TRUE(health().Update());
    ExpectState(3, true, 1, {kT0, kT0 + kPeriod});
    clock.SetWallSeconds(kT0 + kPeriod);
    EXPECT_TRUE(health().Update());
    ExpectState(4, true, 1800, {kT0 + kPeriod});
    clock.SetWallSeconds(kT0 + 2 * kPeriod);
    EXPECT_FALSE(health().Update());
    ExpectState(5, false, 0, {});
}

TEST_F(Hearts, HeartsDueWhileClosedReturnAtTheNextUpdateUpToTheMaximum) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(health().LoseHeart());
    ExpectState(1, true, 1800, {kT0, kT0 + kPeriod, kT0 + 2 * kPeriod, kT0 + 3 * kPeriod});
    clock.AdvanceWallSeconds(2 * kPeriod + 100);  // two and a bit periods later
    EXPECT_TRUE(health().Update());
    ExpectState(3, true, 1700, {kT0 + 2 * kPeriod, kT0 + 3 * kPeriod});
    clock.AdvanceWallSeconds(10 * kPeriod);
    EXPECT_FALSE(health().Update());
    ExpectState(5, false, 0, {});
}

TEST_F(Hearts, AClockSetBackDelaysButLosesNothing) {
    ASSERT_TRUE(health().LoseHeart());
    clock.SetWallSeconds(kT0 - 3600);  // set back an hour
    EXPECT_TRUE(health().Update());
    ExpectState(4, true, 5400, {kT0});  // longer than a period, still pending
    ASSERT_TRUE(health().LoseHeart());
    ExpectState(3, true, 5400, {kT0, kT0 + kPeriod});
    clock.SetWallSeconds(kT0 + kPeriod);  // forward again
    EXPECT_TRUE(health().Update());
    ExpectState(4, true, 1800, {kT0 + kPeriod});
}

TEST_F(Hearts, SecondChanceRemovesExactlyTheNewestEntry) {
    ASSERT_TRUE(health().LoseHeart());
    clock.AdvanceWallSeconds(600);
    ASSERT_TRUE(health().LoseHeart());
    ASSERT_TRUE(health().LoseHeart());
    ASSERT_TRUE(health().GainHeart());
    ExpectState(3, true, 1200, {kT0, kT0 + kPeriod});
    // RefillHeart instead drops the oldest.
    ASSERT_TRUE(health().RefillHeart());
    ExpectState(4, true, 3000, {kT0 + kPeriod});
}

TEST_F(Hearts, LimitsChangeNothing) {
    // At the maximum: no gain, no refill; the list is not trimmed.
    health().refills = {kT0 + 999999};
    EXPECT_FALSE(health().GainHeart());
    EXPECT_FALSE(health().RefillHeart());
    ExpectState(5, false, 0, {kT0 + 999999});
    // No heart left: no loss.
    health().count = 0;
    health().refills.clear();
    health().increment = true;
    health().countdown = 77;
    EXPECT_FALSE(health().LoseHeart());
    ExpectState(0, true, 77, {});
    // Below the maximum without entries (the maximum was raised): Update keeps
    // the flag and the countdown.
    EXPECT_TRUE(health().Update());
    ExpectState(0, true, 77, {});
    // No "life" item: the maximum is 0, so the record counts as full.
    player.items.erase("life");
    EXPECT_FALSE(health().Update());
    ExpectState(0, false, 0, {});
}

TEST_F(Hearts, PeriodZeroReturnsEveryPendingHeartAtTheNextUpdate) {
    health().period = 0;
    health().count = 1;
    health().refills = {kT0, kT0, kT0};
    EXPECT_FALSE(health().Update());
    ExpectState(4, false, 0, {});  // no entry left for the fifth heart
    EXPECT_TRUE(health().LoseHeart());  // due at once, but the loss stands
    ExpectState(4, false, 0, {});
}

TEST_F(Hearts, TimesFromFilesAtTheEndsOfTheRangeDoNotOverflow) {
    health().count = 1;
    health().period = std::numeric_limits<std::int64_t>::max();
    health().refills = {std::numeric_limits<std::int64_t>::max() - 5};
    EXPECT_TRUE(health().Update());
    EXPECT_GT(health().countdown, 0.0);
    EXPECT_TRUE(health().LoseHeart());
    EXPECT_EQ(health().refills.back(), std::numeric_limits<std::int64_t>::max());
    health().period = -kPeriod;
    health().refills = {std::numeric_limits<std::int64_t>::min()};
    EXPECT_TRUE(health().Update());  // long due: one heart back, none pending
    EXPECT_EQ(health().count, 1);
}

TEST_F(Hearts, TimesPast2038SurviveBothStoredForms) {
    clock.SetWallSeconds(kAfter2038);
    ASSERT_TRUE(health().LoseHeart());
    ASSERT_TRUE(health().LoseHeart());
    const std::deque<std::int64_t> refills = {kAfter2038, kAfter2038 + kPeriod};
    health().period = 5000000000;  // a period that needs 64 bits as well

    KCPlayerManager saved;
    saved.AddPlayer(std::make_unique<gcPlayer>(player));
    const std::string xml = saved.SaveDocument();
    EXPECT_NE(xml.find("<lost_name value=\"4102444800\" />"), std::string::npos);
    KCPlayerManager loaded;
    ASSERT_TRUE(loaded.LoadDocument(xml));
    const gcHealth& fromXml = static_cast<gcPlayer&>(*loaded.players[0]).health;
    EXPECT_EQ(fromXml.refills, refills);
    EXPECT_EQ(fromXml.period, 5000000000);

    KCBinaryWriter out;
    player.Write(out);
    gcPlayer fromBinary;
    KCBinaryReader in(out.Bytes().data(), out.Bytes().size());
    ASSERT_TRUE(fromBinary.Read(in));
    EXPECT_EQ(fromBinary.health.refills, refills);
    EXPECT_EQ(fromBinary.health.period, 5000000000);
}

TEST(HeartsXml, OlderAndOddValuesRead) {
    struct Case {
        const char* value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"-2147483648", -2147483648LL},  // a 32-bit value of an older file
        {"1700000000", 1700000000},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999", 0},  // out of range
        {"1.7e9", 1700000000},         // truncated toward zero
        {"-2.9", -2},
        {"junk", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        pugi::xml_document document;
        pugi::xml_node health = document.append_child("health");
        health.append_attribute("time_refill_heart").set_value(c.value);
        health.append_child("lost_name").append_attribute("value").set_value(c.value);
        health.append_child("anything");  // any child counts; a missing value reads 0
        gcHealth h;
        h.Load(health);
        EXPECT_EQ(h.period, c.expected);
        EXPECT_EQ(h.refills, (std::deque<std::int64_t>{c.expected, 0}));
    }
}

}  // namespace
