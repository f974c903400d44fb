// Property views, map notification and the XML form of a map.
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"

namespace {

// Checks that a property keeps its integer, unsigned, float, text and vector forms in step
// whichever setter runs, and that a map of such properties reports changes, can be copied and
// survives a trip through XML. The property tests list input and expected forms in tables and
// compare them through ExpectViews, starting each row from a property that already holds other
// values. The map tests install ChangeLog as callback and user pointer, so every report lands in a
// list whose order can be compared. The callback uses the user pointer unchecked, so both must be
// set together and the log must outlive the reporting.
struct Views {
    int asInt;
    unsigned asUnsigned;
    float asFloat;
    const char* text;
    float vecX;
    float vecY;
};

void ExpectViews(const KCProperty& p, const Views& v, const std::string& what) {
    EXPECT_EQ(p.asInt, v.asInt) << what;
    EXPECT_EQ(p.asUnsigned, v.asUnsigned) << what;
    // NaN is unequal even to itself, so EXPECT_FLOAT_EQ would fail on two NaNs.
    if (std::isnan(v.asFloat)) {
        EXPECT_TRUE(std::isnan(p.asFloat)) << what;
    } else {
        EXPECT_FLOAT_EQ(p.asFloat, v.asFloat) << what;
    }
    // The property's text is a std::string, so this compares characters, not addresses.
    EXPECT_EQ(p.text, v.text) << what;
    EXPECT_FLOAT_EQ(p.vecX, v.vecX) << what;
    EXPECT_FLOAT_EQ(p.vecY, v.vecY) << what;
}

TEST(Property, TextSettersFillEveryView) {
    struct Case {
        const char* text;
        Views expected;
    };
    // The scalar views read from the start of the text, the vector view reads separate tokens.
    // "abc 7" therefore gives 0 as a number but 7 as vecY, and "2.5" leaves vecX at 0 because one
    // token makes no vector. A value too large for one view zeroes that view alone: "99999999999"
    // is 0 as an integer and 1e11 as a float.
    const Case cases[] = {
        {"3 4", {3, 3u, 3.0f, "3 4", 3.0f, 4.0f}},
        {"2.5", {2, 2u, 2.5f, "2.5", 0.0f, 0.0f}},
        {"abc 7", {0, 0u, 0.0f, "abc 7", 0.0f, 7.0f}},
        {"true", {0, 0u, 0.0f, "true", 0.0f, 0.0f}},  // only a map's XML reads "true" as a bool
        {"false", {0, 0u, 0.0f, "false", 0.0f, 0.0f}},
        {"-1", {-1, 4294967295u, -1.0f, "-1", 0.0f, 0.0f}},
        {"  42xyz", {42, 42u, 42.0f, "  42xyz", 0.0f, 0.0f}},
        {"010", {10, 10u, 10.0f, "010", 0.0f, 0.0f}},  // never octal
        {"0x10", {0, 0u, 0.0f, "0x10", 0.0f, 0.0f}},   // never hexadecimal
        {"3e9", {3, 3u, 3e9f, "3e9", 0.0f, 0.0f}},  // integers stop at the exponent
        {"99999999999", {0, 0u, 1e11f, "99999999999", 0.0f, 0.0f}},
        {"1e40", {1, 1u, 0.0f, "1e40", 0.0f, 0.0f}},  // float overflow: float stays 0
        {"nan", {0, 0u, 0.0f, "nan", 0.0f, 0.0f}},
        {"", {0, 0u, 0.0f, "", 0.0f, 0.0f}},
        {"1  2", {1, 1u, 1.0f, "1  2", 1.0f, 0.0f}},  // the empty token between two spaces reads 0
    };
    for (const auto& c : cases) {
        KCProperty p;
        // In a row like "nan", where no number is read, a setter that skipped failed reads would
        // still show 77.
        p.SetInt(77);  // stale views must not survive
        p.SetString(c.text);
        ExpectViews(p, c.expected, std::string("\"") + c.text + "\"");
    }
    KCProperty nullText;
    nullText.SetString(static_cast<const char*>(nullptr));
    ExpectViews(nullText, {0, 0u, 0.0f, "", 0.0f, 0.0f}, "null");
}

TEST(Property, NumberSettersFillEveryView) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own setter call.
        void (*set)(KCProperty&);
        Views expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A float outside the int range gives INT_MIN, while the unsigned view wraps modulo 2^32: -3e9
    // + 4294967296 = 1294967296. The text has six significant digits, so 1234567 reads
    // "1.23457e+06" although asInt stays exact.
    const Case cases[] = {
        {"float -1.5", [](KCProperty& p) { p.SetFloat(-1.5f); }, {-1, 4294967295u, -1.5f, "-1.5", 0, 0}},
        {"float 3e9", [](KCProperty& p) { p.SetFloat(3e9f); }, {INT_MIN, 3000000000u, 3e9f, "3e+09", 0, 0}},
        {"float -3e9", [](KCProperty& p) { p.SetFloat(-3e9f); }, {INT_MIN, 1294967296u, -3e9f, "-3e+09", 0, 0}},
        {"float 1e20", [](KCProperty& p) { p.SetFloat(1e20f); }, {INT_MIN, 0u, 1e20f, "1e+20", 0, 0}},
        {"float 2^31", [](KCProperty& p) { p.SetFloat(2147483648.0f); }, {INT_MIN, 2147483648u, 2147483648.0f, "2.14748e+09", 0, 0}},
        {"float -2^31", [](KCProperty& p) { p.SetFloat(-2147483648.0f); }, {INT_MIN, 2147483648u, -2147483648.0f, "-2.14748e+09", 0, 0}},
        {"float inf", [](KCProperty& p) { p.SetFloat(INFINITY); }, {INT_MIN, 0u, INFINITY, "inf", 0, 0}},
        {"float 0.1", [](KCProperty& p) { p.SetFloat(0.1f); }, {0, 0u, 0.1f, "0.1", 0, 0}},
        {"float 1234567", [](KCProperty& p) { p.SetFloat(1234567.0f); }, {1234567, 1234567u, 1234567.0f, "1.23457e+06", 0, 0}},
        {"int -5", [](KCProperty& p) { p.SetInt(-5); }, {-5, 4294967291u, -5.0f, "-5", 0, 0}},
        {"unsigned max", [](KCProperty& p) { p.SetUnsigned(4294967295u); }, {-1, 4294967295u, 4294967295.0f, "4294967295", 0, 0}},
        {"bool true", [](KCProperty& p) { p.SetBool(true); }, {1, 1u, 1.0f, "1", 0, 0}},
        {"bool false", [](KCProperty& p) { p.SetBool(false); }, {0, 0u, 0.0f, "0", 0, 0}},
    };
    for (const auto& c : cases) {
        KCProperty p;
        p.SetString("5 6");  // the vector view must be cleared
        c.set(p);
        ExpectViews(p, c.expected, c.name);
    }
    KCProperty p;
    p.SetFloat(nan);
    EXPECT_EQ(p.asInt, INT_MIN);
    EXPECT_EQ(p.asUnsigned, 0u);
    EXPECT_TRUE(std::isnan(p.asFloat));
    // Some C libraries print a sign in front of nan, so the text is searched rather than compared.
    EXPECT_NE(p.text.find("nan"), std::string::npos) << p.text;
}

struct ChangeLog {
    std::vector<std::pair<std::string, std::string>> seen;  // key, text at the time
    // Both strings are copied during the call, so the log stays valid when the map later changes
    // or is destroyed. The text is already the new one at this point: setting "a" to 2 logs "2".
    static void Record(void* user, const std::string* key, KCProperty* property) {
        static_cast<ChangeLog*>(user)->seen.emplace_back(*key, property->text);
    }
};

TEST(PropertyMap, ChangesOfExistingValuesNotifyExceptBools) {
    ChangeLog log;
    KCPropertyMap map;
    map.user = &log;
    map.changed = &ChangeLog::Record;

    map.SetInt("a", 1);
    map.SetBool("b", true);
    map.SetString("c", "x");
    EXPECT_TRUE(log.seen.empty()) << "inserting never notifies";

    // Changing the kind of value makes no difference to reporting: "a" goes from integer to float,
    // "c" from text to unsigned and back.
    map.SetInt("a", 2);
    map.SetFloat("a", 2.5f);
    map.SetUnsigned("c", 9u);
    map.SetString("c", std::string("y"));
    map.SetBool("a", false);  // bools never notify
    map.SetBool("b", false);
    // The stored property reaches the callback through its owner, the map that holds it.
    map.Find("c")->SetInt(4);  // a setter on the stored property notifies too
    using Seen = std::vector<std::pair<std::string, std::string>>;
    // Seven changes were made above, and the two bool ones are missing here. The bool still took
    // effect, as the text "0" of "a" shows.
    EXPECT_EQ(log.seen, (Seen{{"a", "2"}, {"a", "2.5"}, {"c", "9"}, {"c", "y"}, {"c", "4"}}));
    EXPECT_EQ(map.Find("a")->text, "0");
    EXPECT_EQ(map.Find("missing"), nullptr);

    KCProperty freeStanding = *map.Find("a");
    // Without an owner the property has no map whose callback it could call.
    freeStanding.owner = nullptr;
    freeStanding.SetInt(8);  // not in the map: nothing reported
    EXPECT_EQ(log.seen.size(), 5u);
    map.changed = nullptr;
    map.SetInt("a", 3);  // no callback: nothing to call
    EXPECT_EQ(log.seen.size(), 5u);
}

TEST(PropertyMap, CopiesOwnTheirEntries) {
    ChangeLog log;
    // Held by pointer so that it can be destroyed while its copies live on.
    auto source = std::make_unique<KCPropertyMap>();
    source->user = &log;
    source->changed = &ChangeLog::Record;
    source->SetInt("k", 1);

    KCPropertyMap copy(*source);
    KCPropertyMap assigned;
    assigned = *source;
    // An assignment that cleared its own entries first would lose "k" here, and the lookup below
    // would return null.
    assigned = assigned;  // self-assignment keeps the entries owned
    source.reset();  // the copies must not refer to the source any more

    // One copy is changed through the map and the other through its stored property, so both
    // routes to the callback are covered.
    copy.SetInt("k", 2);
    assigned.Find("k")->SetString("3");
    for (const KCPropertyMap* map : {&copy, &assigned}) {
        const KCProperty* p = map->Find("k");
        ASSERT_NE(p, nullptr);
        // Each entry must point at the map that now holds it; an owner copied as it was would
        // point at the destroyed source.
        EXPECT_EQ(p->owner, map);
    }
    using Seen = std::vector<std::pair<std::string, std::string>>;
    // Both changes reach the same log, so copying takes over the callback and its user pointer as
    // well.
    EXPECT_EQ(log.seen, (Seen{{"k", "2"}, {"k", "3"}}));
    EXPECT_EQ(copy.Find("k")->asInt, 2);
    EXPECT_EQ(assigned.Find("k")->asInt, 3);
}

TEST(PropertyMap, LoadsAnyChildAndSavesParams) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<settings>"
        "<param key=\"sound\" value=\"true\"/>"
        "<item key=\"music\" value=\"false\"/>"
        "<!-- a comment is no entry -->"
        "<param key=\"size\" value=\"640 480\"/>"
        "<param value=\"orphan\"/>"
        "<param key=\"blank\"/>"
        "<param key=\"kept\" value=\"new\"/>"
        "</settings>"));
    ChangeLog log;
    KCPropertyMap map;
    // These three entries cover a text that is replaced, an entry the XML does not name, and a
    // number that is replaced by a bool.
    map.SetString("kept", "old");
    map.SetString("untouched", "u");
    map.SetInt("sound", 5);
    map.user = &log;
    map.changed = &ChangeLog::Record;
    map.Load(doc.child("settings"));

    // Loading merges: the three entries set above stay, and music, size, blank and the param
    // without a key are added.
    EXPECT_EQ(map.entries.size(), 7u);
    EXPECT_EQ(map.Find("sound")->text, "1");  // "true" became a bool
    EXPECT_EQ(map.Find("music")->asInt, 0);
    EXPECT_EQ(map.Find("music")->text, "0");
    EXPECT_FLOAT_EQ(map.Find("size")->vecY, 480.0f);
    EXPECT_EQ(map.Find("")->text, "orphan");
    EXPECT_EQ(map.Find("blank")->text, "");
    EXPECT_EQ(map.Find("kept")->text, "new");
    EXPECT_EQ(map.Find("untouched")->text, "u");
    using Seen = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(log.seen, (Seen{{"kept", "new"}})) << "the bool assignment is silent";

    pugi::xml_document out;
    map.Save(out.append_child("saved"));
    KCPropertyMap reread;
    reread.Load(out.child("saved"));
    // With equal sizes, finding every original key in the reread map proves that both hold the
    // same keys.
    ASSERT_EQ(reread.entries.size(), map.entries.size());
    for (const auto& [key, property] : map.entries) {
        const KCProperty* back = reread.Find(key);
        ASSERT_NE(back, nullptr) << key;
        // A bool was saved as its text, so it comes back through the text setter and must still
        // give the same number.
        EXPECT_EQ(back->text, property.text) << key;
        EXPECT_EQ(back->asInt, property.asInt) << key;
        EXPECT_FLOAT_EQ(back->vecX, property.vecX) << key;
    }
    // Params are written in key order, key before value.
    pugi::xml_node first = out.child("saved").first_child();
    EXPECT_STREQ(first.name(), "param");
    // Walking the attributes by position checks their order, which a lookup by name would not
    // notice.
    EXPECT_STREQ(first.first_attribute().name(), "key");
    EXPECT_STREQ(first.first_attribute().value(), "");
    EXPECT_STREQ(first.first_attribute().next_attribute().name(), "value");
    EXPECT_STREQ(first.next_sibling().attribute("key").value(), "blank");
}

}  // namespace
