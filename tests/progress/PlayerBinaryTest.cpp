// The binary profile form: exact layout, round trips with odd names, and
// truncated or lying records that must stop cleanly.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KCBinaryStream.h"
#include "game/progress/gcPlayer.h"
#include "tests/progress/ProfileSamples.h"

namespace {

// Checks the binary record of one gcPlayer in both directions: players are written and compared
// with bytes joined by hand, and whole, shortened or hand-made records are read back. Bytes
// returns what the writer produced, while Raw supplies the numeric fields of the expected or
// faulty records. The tests share no state, and each read starts from a fresh player and reader.
std::string Bytes(const gcPlayer& player) {
    KCBinaryWriter out;
    player.Write(out);
    return out.Bytes();
}

template <typename T>
std::string Raw(T value) {
    // Copies the value's memory as it is, with no byte-order conversion. The type sets the field
    // width, so callers name it where a literal would give another one: Raw<std::int64_t>(1800) is
    // eight bytes.
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

TEST(PlayerBinary, Layout) {
    gcPlayer player;
    player.name = L"\u00e9";  // two UTF-8 bytes
    // The record lists items by key, not in the order given here, so "a" with 7 comes out before
    // "b" with -1.
    player.items = {{"b", -1}, {"a", 7}};
    player.health.count = 2;
    player.health.period = 1800;
    player.health.countdown = 0.5;
    player.health.refills = {4102444800};
    // 72 bytes in all: 16 before the item count, 22 for the count and two items, 2 flags, 24 for
    // the health numbers and the refill count, 8 for the one refill.
    const std::string expected = Raw<std::uint32_t>(2) + "\xC3\xA9" + Raw(50.0f) + Raw(50.0f) + '\0' + '\1' +
                                 Raw<std::uint32_t>(2) + Raw<std::uint32_t>(1) + "a" + Raw<std::int32_t>(7) +
                                 Raw<std::uint32_t>(1) + "b" + Raw<std::int32_t>(-1) + '\0' + '\0' +
                                 Raw<std::int32_t>(2) + Raw(0.5) + Raw<std::int64_t>(1800) + Raw<std::uint32_t>(1) +
                                 Raw<std::int64_t>(4102444800);
    EXPECT_EQ(Bytes(player), expected);
}

TEST(PlayerBinary, RoundTripWithOddNames) {
    for (const std::wstring& name : KELTest::kOddNames) {
        const gcPlayer original = KELTest::MakeRichPlayer(name, 4102444800);
        const std::string bytes = Bytes(original);
        gcPlayer copy;
        KCBinaryReader in(bytes.data(), bytes.size());
        ASSERT_TRUE(copy.Read(in));
        // A rest here would mean that the writer put out a field the reader does not take.
        EXPECT_EQ(in.BytesLeft(), 0u);
        KELTest::ExpectSameBinaryFields(copy, original);
        // Progress and statistics are not part of this form.
        EXPECT_TRUE(copy.levels.empty());
        EXPECT_EQ(copy.GetStatistic("money"), 0);
    }
}

TEST(PlayerBinary, EveryTruncationStopsCleanly) {
    const std::string bytes = Bytes(KELTest::MakeRichPlayer(L"\U0001F9E9 trunc", 1700000000));
    // The full size is left out, since only the whole record may read. Size 0 covers an empty
    // buffer.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        gcPlayer player;
        KCBinaryReader in(bytes.data(), size);
        EXPECT_FALSE(player.Read(in)) << size;
        EXPECT_FALSE(in.IsOpen()) << size;
    }
}

TEST(PlayerBinary, LyingLengthsAndCountsStopCleanly) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string head = Raw<std::uint32_t>(1) + "n" + Raw(1.0f) + Raw(2.0f) + '\1' + '\1';
    // Starts from a std::string because '\0' + '\1' alone would add two numbers instead of joining
    // two bytes.
    const std::string healthHead = std::string(1, '\0') + '\1' + Raw<std::int32_t>(1) + Raw(0.0) + Raw<std::int64_t>(60);
    const Case cases[] = {
        {"name longer than the record", Raw<std::uint32_t>(0xFFFFFFFFu) + "abc"},
        {"name one byte too long", Raw<std::uint32_t>(2) + "a"},
        {"item count far too large", head + Raw<std::uint32_t>(0x7FFFFFFFu) + Raw<std::uint32_t>(1) + "k" +
                                         Raw<std::int32_t>(3)},
        {"item key longer than the record", head + Raw<std::uint32_t>(1) + Raw<std::uint32_t>(0xFFFFFFF0u) + "k"},
        {"refill count far too large", head + Raw<std::uint32_t>(0) + healthHead + Raw<std::uint32_t>(0xFFFFFFFFu) +
                                           Raw<std::int64_t>(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcPlayer player;
        KCBinaryReader in(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(player.Read(in));
    }
    // A record that is whole reads, with a later duplicate item winning.
    const std::string dup = head + Raw<std::uint32_t>(2) + Raw<std::uint32_t>(1) + "k" + Raw<std::int32_t>(3) +
                            Raw<std::uint32_t>(1) + "k" + Raw<std::int32_t>(4) + healthHead + Raw<std::uint32_t>(0);
    gcPlayer player;
    KCBinaryReader in(dup.data(), dup.size());
    ASSERT_TRUE(player.Read(in));
    EXPECT_EQ(player.GetItemCount("k"), 4);
    EXPECT_EQ(player.name, L"n");
    // The two flag bytes differ here (0, then 1), so reading them in the wrong order would show.
    // In Layout both are 0.
    EXPECT_TRUE(player.inapp_bought == false && player.health.increment && player.health.period == 60);
}

}  // namespace
