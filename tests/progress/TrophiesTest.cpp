// Trophies: condition parsing, the progress of every operator and value
// type (targets of 0 and below compare plainly), achieving, the achieved
// event posted once, and loading the document as a resource.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/resources/KCResourceManager.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCTrophyList.h"
#include "tests/support/ResourcesFolder.h"

namespace {

// NaN is unequal to everything and fails every ordered comparison, so it satisfies "!=" and must
// not complete a trophy.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Goes through Load with a real element, so the tables below test the parsing of the texts
// together with the arithmetic. No name is given, which matches a value without a name.
KS_TROPHY_CONDITION Condition(const std::string& type, const std::string& op, const std::string& target) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("condition");
    node.append_attribute("value_type").set_value(type.c_str());
    node.append_attribute("value").set_value(target.c_str());
    node.append_attribute("operator").set_value(op.c_str());
    KS_TROPHY_CONDITION c;
    // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(c.Load(node));
    return c;
}

KS_TROPHY_VALUE Value(bool b, float f, int i, unsigned u) {
    KS_TROPHY_VALUE v;
    v.valueBool = b;
    v.valueFloat = f;
    v.valueInt = i;
    v.valueUint = u;
    return v;
}

struct ProgressCase {
    const char* type;
    const char* op;
    const char* target;
    KS_TROPHY_VALUE value;
    // 1 or more means reached. The number can exceed 1, as 25 of 10 gives 2 for ints, and it can
    // be negative.
    double progress;
};

KS_TROPHY_VALUE B(bool b) { return Value(b, 0, 0, 0); }
KS_TROPHY_VALUE F(float f) { return Value(false, f, 0, 0); }
KS_TROPHY_VALUE I(int i) { return Value(false, 0, i, 0); }
KS_TROPHY_VALUE U(unsigned u) { return Value(false, 0, 0, u); }

TEST(Trophies, ProgressOfEveryOperatorAndValueType) {
    // The plain comparisons give 0 or 1. With a positive target, numeric "==" and ">=" give value
    // / target instead: float 3 / 4 = 0.75, int 9 / 10 = 0 and 25 / 10 = 2. So "==" with 25
    // against 10 also counts as reached.
    const ProgressCase cases[] = {
        // Bools compare as bytes; ">=" is equality, like "==".
        {"bool", ">", "false", B(true), 1},   {"bool", ">", "true", B(true), 0},
        {"bool", "<", "true", B(false), 1},   {"bool", "<", "true", B(true), 0},
        {"bool", "<=", "true", B(true), 1},   {"bool", "<=", "false", B(true), 0},
        {"bool", "!=", "true", B(false), 1},  {"bool", "!=", "true", B(true), 0},
        {"bool", "==", "true", B(true), 1},   {"bool", "==", "true", B(false), 0},
        {"bool", ">=", "false", B(false), 1}, {"bool", ">=", "false", B(true), 0},
        // Float: "==" and ">=" divide in single precision.
        {"float", ">", "2.5", F(2.6f), 1},    {"float", ">", "2.5", F(2.5f), 0},
        {"float", "<", "60", F(59.5f), 1},    {"float", "<", "60", F(60), 0},
        {"float", "<=", "60", F(60), 1},      {"float", "<=", "60", F(60.5f), 0},
        {"float", "!=", "1", F(1), 0},        {"float", "!=", "1", F(kNaN), 1},
        {"float", "==", "4", F(3), 0.75},     {"float", "==", "4", F(4), 1},
        {"float", ">=", "4", F(3), 0.75},     {"float", ">=", "4", F(10), 2.5},
        {"float", ">=", "3", F(1), static_cast<double>(1.0f / 3.0f)},
        // Int: truncating division.
        {"int", ">", "5", I(6), 1},           {"int", ">", "5", I(5), 0},
        {"int", "<", "5", I(4), 1},           {"int", "<", "5", I(5), 0},
        {"int", "<=", "5", I(5), 1},          {"int", "<=", "5", I(6), 0},
        {"int", "!=", "5", I(5), 0},          {"int", "!=", "5", I(-5), 1},
        {"int", ">=", "10", I(9), 0},         {"int", ">=", "10", I(10), 1},
        {"int", ">=", "10", I(25), 2},        {"int", "==", "10", I(25), 2},
        {"int", "==", "10", I(-25), -2},
        // Unsigned.
        {"uint", ">", "3", U(4), 1},          {"uint", ">", "3", U(3), 0},
        {"uint", "<", "3", U(2), 1},          {"uint", "<", "3", U(3), 0},
        {"uint", "<=", "3", U(3), 1},         {"uint", "<=", "3", U(4), 0},
        {"uint", "!=", "3", U(3), 0},         {"uint", "!=", "3", U(4), 1},
        {"uint", ">=", "10", U(9), 0},        {"uint", ">=", "10", U(4000000000u), 400000000},
        {"uint", "==", "10", U(10), 1},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.op + " " + c.target);
        // An exact comparison on purpose: 1.0f / 3.0f widened to double differs from 1.0 / 3.0, so
        // a division in double precision would be noticed.
        EXPECT_EQ(KS_TROPHY_CONDITION::Progress(Condition(c.type, c.op, c.target), c.value), c.progress);
    }
}

TEST(Trophies, NumericTargetsOfZeroAndBelowComparePlainly) {
    // A quotient fails here in several ways: a target of 0 divides by zero, the smallest int
    // divided by -1 overflows, and float -1 / -2 = 0.5 would deny that -1 is above -2. The result
    // is therefore 0 or 1.
    const ProgressCase cases[] = {
        {"int", "==", "0", I(0), 1},          {"int", "==", "0", I(7), 0},
        {"int", ">=", "0", I(0), 1},          {"int", ">=", "0", I(7), 1},  {"int", ">=", "0", I(-1), 0},
        // A quotient would call -10 "twice -5".
        {"int", ">=", "-5", I(-10), 0},       {"int", ">=", "-5", I(-5), 1}, {"int", ">=", "-5", I(3), 1},
        {"int", "==", "-5", I(-10), 0},       {"int", "==", "-5", I(-5), 1},
        {"int", ">=", "-1", I(std::numeric_limits<int>::min()), 0},
        {"uint", "==", "0", U(0), 1},         {"uint", "==", "0", U(7), 0},
        {"uint", ">=", "0", U(0), 1},         {"uint", ">=", "0", U(7), 1},
        {"float", "==", "0", F(0), 1},        {"float", "==", "0", F(0.5f), 0},
        {"float", ">=", "0", F(0), 1},        {"float", ">=", "0", F(-0.5f), 0},
        {"float", ">=", "-2", F(-1), 1},      {"float", ">=", "-2", F(-3), 0},
        {"float", "==", "-2", F(-2), 1},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.op + " " + c.target);
        EXPECT_EQ(KS_TROPHY_CONDITION::Progress(Condition(c.type, c.op, c.target), c.value), c.progress);
    }
}

TEST(Trophies, ConditionTextsAndTheirDefaults) {
    struct TypeCase {
        const char* text;
        int type;
    };
    // Texts are matched exactly. "Int" with a capital, an unknown type and an empty text all fall
    // back to 0, the number of "bool".
    for (const TypeCase c : {TypeCase{"bool", 0}, TypeCase{"float", 1}, TypeCase{"int", 2}, TypeCase{"uint", 3},
                             TypeCase{"Int", 0}, TypeCase{"double", 0}, TypeCase{"", 0}}) {
        EXPECT_EQ(Condition(c.text, ">", "1").valueType, c.type) << c.text;
    }
    struct OpCase {
        const char* text;
        int op;
    };
    // Anything not recognised becomes 4, the number of ">=". Spaces are not trimmed, so " >" is
    // also read as ">=" and not as ">".
    for (const OpCase c : {OpCase{">", 0}, OpCase{"<", 1}, OpCase{"==", 2}, OpCase{"!=", 3}, OpCase{">=", 4},
                           OpCase{"<=", 5}, OpCase{"=>", 4}, OpCase{"=", 4}, OpCase{"", 4}, OpCase{" >", 4}}) {
        EXPECT_EQ(Condition("int", c.text, "1").op, c.op) << c.text;
    }
    // Only the target of the condition's type is set.
    const KS_TROPHY_CONDITION f = Condition("float", ">", "2.5");
    EXPECT_EQ(f.targetFloat, 2.5f);
    EXPECT_EQ(f.targetInt, 0);
    EXPECT_EQ(f.targetUint, 0u);
    EXPECT_FALSE(f.targetBool);
    EXPECT_EQ(Condition("int", ">", "-7").targetInt, -7);
    // The leading digits are used and the rest is ignored; a text without digits gives 0.
    EXPECT_EQ(Condition("int", ">", "12x").targetInt, 12);
    EXPECT_EQ(Condition("int", ">", "many").targetInt, 0);
    // A number too large for an int gives 0 and is not clamped to the largest int.
    EXPECT_EQ(Condition("int", ">", "99999999999").targetInt, 0);
    // Above the int maximum of 2147483647 but within unsigned, so it must not pass through a
    // signed conversion.
    EXPECT_EQ(Condition("uint", ">", "4000000000").targetUint, 4000000000u);
    EXPECT_EQ(Condition("float", ">", "abc").targetFloat, 0.0f);
    EXPECT_TRUE(Condition("bool", ">", "Yes").targetBool);
    EXPECT_TRUE(Condition("bool", ">", "1").targetBool);
    EXPECT_FALSE(Condition("bool", ">", "no").targetBool);
    EXPECT_FALSE(Condition("bool", ">", "").targetBool);
    EXPECT_EQ(Condition("bool", ">", "true").targetInt, 0);
}

TEST(Trophies, ReportedValuesMustCarryTheConditionsName) {
    KS_TROPHY_CONDITION c = Condition("int", ">=", "1");
    KS_TROPHY_VALUE v = I(5);
    // Both names are empty and so match; 5 / 1 = 5.
    EXPECT_EQ(KS_TROPHY_CONDITION::Progress(c, v), 5);
    v.name = "stars";
    // A mismatch gives 0 whatever the value is, here because the value is named and the condition
    // is not.
    EXPECT_EQ(KS_TROPHY_CONDITION::Progress(c, v), 0);
    c.name = "stars";
    EXPECT_EQ(KS_TROPHY_CONDITION::Progress(c, v), 5);
    c.name = "Stars";
    // Names compare with case, so "Stars" does not accept a value for "stars".
    EXPECT_EQ(KS_TROPHY_CONDITION::Progress(c, v), 0);
}

// The caller supplies both objects, so the returned reference stays valid. A document may be used
// again, since load_string replaces its contents.
G_TROPHY& LoadTrophy(pugi::xml_document& doc, G_TROPHY& trophy, const char* text) {
    EXPECT_TRUE(doc.load_string(text));
    trophy.Load(doc.document_element());
    return trophy;
}

TEST(Trophies, ATrophyElementAndItsConditions) {
    pugi::xml_document doc;
    G_TROPHY t;
    LoadTrophy(doc, t, R"(<trophy name="achievements_txt_hints01_name" gc_id="hints01" desc="hints_desc" bonus="75"
          image_open="open.png" image_close="closed.png">
        <image_open TEXTURE="open_anim.png"><ANIMATION grid="2 2" frames="4" fps="8"/></image_open>
        <note value_type="int" value="1" operator=">"/>
        <condition name="a" value_type="int" value="10" operator=">="/>
        <condition value="1" operator=">"/>
        <condition value_type="int" operator=">"/>
        <condition value_type="int" value="1"/>
        <extra name="b" value_type="uint" value="3" operator="&lt;"/>
      </trophy>)");
    EXPECT_EQ(t.name, "achievements_txt_hints01_name");
    EXPECT_EQ(t.gc_id, "hints01");
    EXPECT_EQ(t.desc, "hints_desc");
    EXPECT_EQ(t.bonus, 75);
    EXPECT_FALSE(t.achieved);
    // The child description comes after the attribute and names its own file.
    EXPECT_EQ(t.imageOpen.file, "open_anim.png");
    // From the child ANIMATION element, whose frames attribute is 4; the image_open attribute
    // alone describes no animation.
    EXPECT_EQ(t.imageOpen.frameCount, 4);
    EXPECT_EQ(t.imageClose.file, "closed.png");
    // From the first "condition" on, whatever the name; nodes lacking an
    // attribute are skipped.
    ASSERT_EQ(t.conditions.size(), 2u);
    // The note has all three attributes but stands before the first condition, so it is not read.
    // The three nodes between "a" and "b" lack the type, the operator and the value in some order,
    // one each, which leaves two conditions.
    EXPECT_EQ(t.conditions[0].name, "a");
    EXPECT_EQ(t.conditions[1].name, "b");
    // The parser turns the escaped text back into "<" before the condition sees it.
    EXPECT_EQ(t.conditions[1].op, KS_TROPHY_CONDITION::kLess);

    // A bonus that is empty or not a number reads as 0, and missing attributes and children leave
    // the name and the conditions empty.
    for (const char* bonus : {"", "x"}) {
        G_TROPHY b;
        pugi::xml_document d;
        LoadTrophy(d, b, (std::string("<t bonus=\"") + bonus + "\"/>").c_str());
        EXPECT_EQ(b.bonus, 0) << bonus;
        EXPECT_TRUE(b.name.empty());
        EXPECT_TRUE(b.conditions.empty());
    }
    G_TROPHY negative;
    LoadTrophy(doc, negative, R"(<t bonus="-20"/>)");
    // A negative bonus is kept, not clamped to 0.
    EXPECT_EQ(negative.bonus, -20);
}

// Records the trophies of EV_TROPHY_ACHIEVED.
struct TrophyListener : KEL::gListener {
    explicit TrophyListener(KCEventDispatcher& dispatcher) {
        // The closure is bound to this object's address, so the listener must stay where it was
        // built while events can reach it. The slot is filled before registration so that the
        // listener is complete when the dispatcher learns of it.
        Slot(EV_TROPHY_ACHIEVED) = KEL::MakeClosure<&TrophyListener::OnAchieved>(this);
        dispatcher.AddListener(this);
    }
    void OnAchieved(G_TROPHY* trophy) { achieved.push_back(trophy); }
    std::vector<G_TROPHY*> achieved;
};

// The name "ten" occurs twice with different targets, "two" has two conditions and "none" has
// none; these are the cases Report has to tell apart.
const char* const kTrophies = R"(<trophies>
  <trophy name="ten"><condition value_type="uint" value="10" operator="&gt;="/></trophy>
  <trophy name="two"><condition value_type="uint" value="1" operator="&gt;="/><condition value_type="uint" value="1" operator="&gt;="/></trophy>
  <trophy name="none"/>
  <trophy name="fast"><condition value_type="float" value="60" operator="&gt;="/></trophy>
  <trophy name="ten"><condition value_type="uint" value="1" operator="&gt;="/></trophy>
</trophies>)";

TEST(Trophies, AnAchievedTrophyIsPostedOnceAndNeverReportedAgain) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kTrophies));
    KCEventDispatcher dispatcher;
    TrophyListener listener(dispatcher);
    KCTrophyList list;
    list.dispatcher = &dispatcher;
    ASSERT_TRUE(list.LoadTrophies(doc.child("trophies")));
    ASSERT_EQ(list.trophies.size(), 5u);
    G_TROPHY* ten = list.FindTrophy("ten");
    ASSERT_EQ(ten, list.trophies[0].get());  // the first of that name

    // 9 / 10 truncates to 0. The second "ten" has a target of 1 and would complete here, so this
    // also shows that Report uses the first.
    EXPECT_FALSE(list.Report("ten", U(9)));
    EXPECT_FALSE(ten->achieved);
    // 25 / 10 = 2, and any progress of at least 1 completes the trophy, not just exactly 1.
    EXPECT_TRUE(list.Report("ten", U(25)));
    EXPECT_TRUE(ten->achieved);
    ASSERT_EQ(listener.achieved.size(), 1u);
    EXPECT_EQ(listener.achieved[0], ten);
    // The achieved flag stops the trophy before a second event, even for values that meet the
    // target.
    for (unsigned v : {10u, 25u, 1000u}) EXPECT_FALSE(list.Report("ten", U(v)));
    EXPECT_EQ(listener.achieved.size(), 1u);

    // Clearing the flag (a new current player) lets the trophy complete again.
    ten->achieved = false;
    EXPECT_TRUE(list.Report("ten", U(10)));
    EXPECT_EQ(listener.achieved.size(), 2u);

    // Trophies without exactly one condition never complete; unknown names
    // and NaN values report nothing.
    EXPECT_FALSE(list.Report("two", U(100)));
    EXPECT_FALSE(list.Report("none", U(100)));
    EXPECT_FALSE(list.Report("Ten", U(100)));
    // NaN / 60 is NaN, which is not at least 1, so the flag stays clear and the valid 60 below can
    // still complete the trophy.
    EXPECT_FALSE(list.Report("fast", F(kNaN)));
    EXPECT_FALSE(list.FindTrophy("fast")->achieved);
    EXPECT_EQ(listener.achieved.size(), 2u);

    // Without a dispatcher the trophy still completes.
    list.dispatcher = nullptr;
    EXPECT_TRUE(list.Report("fast", F(60)));
    EXPECT_EQ(listener.achieved.size(), 2u);

    // Pointers obtained from the list, such as ten and those the listener recorded, must not be
    // used after this.
    list.Clear();
    EXPECT_TRUE(list.trophies.empty());
    EXPECT_EQ(list.FindTrophy("ten"), nullptr);
}

TEST(Trophies, TheDocumentIsReadAsAResource) {
    KELTest::ResourcesFolder folder;
    folder.Write("data/share/main/other/trophies.xml", kTrophies);
    folder.Write("data/share/main/other/other_root.xml", "<achievements><trophy name=\"a\"/></achievements>");
    // The inner trophy element is never closed, so the text is not well-formed XML.
    folder.Write("data/share/main/other/broken.xml", "<trophies><trophy></trophies>");
    KCResourceManager manager;
    // KCTrophyList::Load receives just a name, so the manager has to be reachable through the
    // global. The old one is kept because the global is shared by the whole process.
    KCResourceManager* previous = KEL::g_ResourceManager;
    KEL::g_ResourceManager = &manager;
    ASSERT_EQ(manager.LoadRepository("data/share/main/other"), 1);

    struct Case {
        const char* name;
        bool loaded;
        size_t trophies;
    };
    // A resource is named by its folder, a space and the file name. "other_root.xml" parses and
    // even contains a trophy, but it is refused because its root is not "trophies".
    for (const Case c : {Case{"data/share/main/other trophies.xml", true, 5},
                         Case{"data/share/main/other missing.xml", false, 0},
                         Case{"data/share/main/other other_root.xml", false, 0},
                         Case{"data/share/main/other broken.xml", false, 0}}) {
        SCOPED_TRACE(c.name);
        KCTrophyList list;
        EXPECT_EQ(list.Load(c.name), c.loaded);
        EXPECT_EQ(list.trophies.size(), c.trophies);
    }
    // The document's reference was dropped.
    EXPECT_EQ(manager.Find("data/share/main/other trophies.xml")->refCount, 0);
    // The manager is local to this test; the global would point at a destroyed object if it were
    // not put back.
    KEL::g_ResourceManager = previous;
}

}  // namespace
