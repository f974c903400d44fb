/*
 * Pins down how KCBotList walks, sorts, filters and deletes the objects it holds. Probes placed in
 * the list write the messages they get and their own deletion to one shared log, and a test runs a
 * walk, then compares that log and the remaining names with what it expects. An object's answer
 * steers the walk: "done" makes an update walk delete it, "handled" ends the walk early. The last
 * group changes the list from inside a message, where the list's own deletions have to wait until
 * the walk is over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/bots/KCBotList.h"

namespace {

using Log = std::vector<std::string>;

// Logs "u<name>" for updates, "d<name>" for draws, "m<name>" for other
// messages and "~<name>" when deleted; answers through `handler` when set,
// else from `answers` (0 by default).
struct Probe : KC_BASE {
    // Keeps only a pointer to the log, and the destructor still writes through it, so the log has
    // to outlive the probe.
    Probe(const std::string& tag, Log& sink) : log(&sink) { name = tag; }
    ~Probe() override { log->push_back("~" + name); }

    int Message(int msg, float a, float b, float c, void* param) override {
        const char* kind = msg == MSG_UPDATE ? "u" : msg == MSG_DRAW ? "d" : "m";
        log->push_back(kind + name);
        lastA = a;
        lastB = b;
        lastParam = param;
        // The handler runs last because it may delete this probe: after it returns, no member may
        // be read.
        if (handler) return handler(msg);
        auto it = answers.find(msg);
        return it == answers.end() ? 0 : it->second;
    }

    Log* log;
    std::function<int(int)> handler;
    std::map<int, int> answers;
    float lastA = 0.0f;
    float lastB = 0.0f;
    void* lastParam = nullptr;
};

class BotList : public ::testing::Test {
protected:
    // Deletes the objects still listed while the log they write to is alive.
    ~BotList() override { list.Clear(); }

    // Fills the list directly, so the owner is set by hand. The list owns the probe from here on,
    // and the returned pointer is good only until the list or a script deletes it.
    Probe* Add(const std::string& tag, float key = 0.0f) {
        auto* probe = new Probe(tag, log);
        probe->orderKey = key;
        probe->owner = &list;
        list.objects.push_back(probe);
        return probe;
    }

    // Reads each entry without a null check, unlike Named, so it is for use after a walk and not
    // from inside one.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const KC_BASE* object : list.objects) names.push_back(object->name);
        return names;
    }

    // Declared first and therefore destroyed last: the probes in `detached` still write their "~"
    // line when the fixture goes away.
    Log log;
    KCBotList list;
    std::vector<std::unique_ptr<Probe>> detached;  // taken out with Remove
};

TEST_F(BotList, DefaultsOfObjectsAndLists) {
    Probe probe("p", log);
    EXPECT_EQ(std::memcmp(&probe.id, "noid", 4), 0);
    EXPECT_EQ(probe.secondName, "nolastname");
    EXPECT_EQ((std::pair{probe.tickGroup, probe.drawGroup}), (std::pair<std::uint8_t, std::uint8_t>{1, 1}));
    // The key is compared by its bits, so a neighbouring float value would not pass. It is finite
    // and just below the largest float, which puts its holders ahead of ordinary keys.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &KC_BASE::kTopOrderKey, 4);
    EXPECT_EQ(bits, 0x7F7FC99Eu);

    probe.owner = &list;
    Probe copy(probe);  // a copy names the same owner
    EXPECT_EQ(copy.owner, &list);

    // Mode 5 with value 1 passes groups 1 and up, as the filter cases show. Objects have group 1
    // by default and are visited; group 0 is left out.
    EXPECT_EQ((std::vector<int>{list.tickValue, list.tickMode, list.drawValue, list.drawMode}),
              (std::vector<int>{1, 5, 1, 5}));
    EXPECT_EQ(list.paused, 0);
}

struct OrderCase {
    std::vector<float> keys;  // objects named "0", "1", ... in this order
    std::vector<std::string> afterTick;
};

class BotListOrder : public BotList, public ::testing::WithParamInterface<OrderCase> {};

// One complete walk is enough to sort. For keys 1, 5, 3 the objects "0", "1", "2" end up as "1",
// "2", "0", and the mark that asked for the sort is cleared again.
TEST_P(BotListOrder, CompleteTickWalkSortsByKeyGreatestFirst) {
    const OrderCase& c = GetParam();
    for (std::size_t i = 0; i < c.keys.size(); ++i) Add(std::to_string(i), c.keys[i]);
    list.Tick();
    EXPECT_EQ(Names(), c.afterTick);
    EXPECT_EQ(list.resortMark, 0);
    list.Tick();  // nothing out of order: the mark stays clear
    EXPECT_EQ(Names(), c.afterTick);
    EXPECT_EQ(list.resortMark, 0);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Besides plain orders, the cases fix two rules: a NaN key goes behind the numbers (3, 1, NaN),
// and equal keys keep their order, so the two zeros stay "0" before "1" behind the top key.
INSTANTIATE_TEST_SUITE_P(Keys, BotListOrder,
                         ::testing::Values(OrderCase{{1, 5, 3}, {"1", "2", "0"}},
                                           OrderCase{{5, 3, 1}, {"0", "1", "2"}},
                                           OrderCase{{5, 3, 4}, {"0", "2", "1"}},
                                           OrderCase{{1, kNaN, 3}, {"2", "0", "1"}},
                                           OrderCase{{0, 0, KC_BASE::kTopOrderKey}, {"2", "0", "1"}}));

// B's deletion is logged after "uC": a finished object stays allocated until the walk has passed
// the rest. `current` is left on the last object visited, here C.
TEST_F(BotList, FinishedObjectIsDeletedAndTheNextStillUpdated) {
    Add("A");
    Add("B")->answers[MSG_UPDATE] = MSG_RESULT_DONE;
    Add("C");
    list.Tick();
    EXPECT_EQ(log, (Log{"uA", "uB", "uC", "~B"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.current, list.objects.back());
}

// Keys 1, 5 are out of order, which sets the mark, but B ends the walk before C is reached, so
// nothing moves. The next walk runs to its end and sorts to 5, 3, 1.
TEST_F(BotList, HandledStopsTheWalkAndTheSortWaitsForACompleteOne) {
    Add("A", 1);
    Probe* b = Add("B", 5);
    Add("C", 3);
    b->answers[MSG_UPDATE] = MSG_RESULT_HANDLED;
    list.Tick();
    EXPECT_EQ(log, (Log{"uA", "uB"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.resortMark, 1);

    b->answers.clear();
    list.Tick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "A"}));
}

struct FilterCase {
    int mode;
    int value;
    std::vector<std::string> visited;  // of objects "g0", "g1", "g2" (group 0, 1, 2)
};

class BotListFilter : public BotList, public ::testing::WithParamInterface<FilterCase> {};

// Updates go through the list forwards and draws backwards, so the draw part of the expected log
// is built from the reversed names. Mode 2 with value 1 gives ug0, ug1, dg1, dg0.
TEST_P(BotListFilter, TickAndDrawVisitTheGroupsTheFilterPasses) {
    const FilterCase& c = GetParam();
    for (std::uint8_t group = 0; group < 3; ++group) {
        Probe* probe = Add("g" + std::to_string(group));
        probe->tickGroup = group;
        probe->drawGroup = group;
    }
    list.tickMode = list.drawMode = c.mode;
    list.tickValue = list.drawValue = c.value;
    list.Tick();
    Log expected;
    for (const auto& name : c.visited) expected.push_back("u" + name);
    for (auto it = c.visited.rbegin(); it != c.visited.rend(); ++it) expected.push_back("d" + *it);
    list.Draw();
    EXPECT_EQ(log, expected);
}

// Against value 1, mode 2 passes groups up to the value, 3 only the equal one, 5 the value and
// above, and 6 all but the value; 4 and 0 let all three through. In the last case 0x102 keeps only
// its low byte, 2, and so matches g2.
INSTANTIATE_TEST_SUITE_P(Modes, BotListFilter,
                         ::testing::Values(FilterCase{2, 1, {"g0", "g1"}}, FilterCase{3, 1, {"g1"}},
                                           FilterCase{4, 1, {"g0", "g1", "g2"}},
                                           FilterCase{5, 1, {"g1", "g2"}}, FilterCase{6, 1, {"g0", "g2"}},
                                           FilterCase{0, 1, {"g0", "g1", "g2"}},
                                           // the value is compared as a byte
                                           FilterCase{3, 0x102, {"g2"}}));

// The first draw goes D, C and ends there because C answers "handled". S is passed over for its
// draw group.
TEST_F(BotList, DrawWalksBackwardsSkipsSimpleBotsAndDeletesNothing) {
    Add("A");
    Probe* simple = Add("S", KC_BASE::kTopOrderKey);
    simple->drawGroup = 0;  // as the simple bots set it
    Probe* c = Add("C");
    Add("D");
    c->answers[MSG_DRAW] = MSG_RESULT_HANDLED;
    list.Draw();
    EXPECT_EQ(log, (Log{"dD", "dC"}));

    log.clear();
    // "Done" neither stops a draw nor deletes: A is drawn after C, and the following Tick still
    // updates C. S comes second in that Tick although it has the top key, since sorting follows
    // the walk.
    c->answers[MSG_DRAW] = MSG_RESULT_DONE;
    list.Draw();
    list.Tick();
    EXPECT_EQ(log, (Log{"dD", "dC", "dA", "uA", "uS", "uC", "uD"}));
    EXPECT_EQ(list.objects.size(), 4u);
}

// Id 0 addresses every object and the result is the answer of the last one reached. With id 42
// only A gets the message, and an id that nobody has gives 0.
TEST_F(BotList, BroadcastReachesAllOrOneIdAndAnswersTheLast) {
    Probe* a = Add("A");
    Probe* b = Add("B");
    a->answers[MSG_REFRESH] = 1;
    b->answers[MSG_REFRESH] = MSG_RESULT_DONE;  // no deletion
    b->id = 42;
    int param = 7;

    EXPECT_EQ(list.SendMessage(MSG_REFRESH, 2.0f, 3.0f, 0.0f, &param, 0), MSG_RESULT_DONE);
    EXPECT_EQ((std::tuple{b->lastA, b->lastB, b->lastParam}), (std::tuple{2.0f, 3.0f, static_cast<void*>(&param)}));
    b->id = a->id;
    a->id = 42;
    EXPECT_EQ(list.SendMessage(MSG_REFRESH, 0, 0, 0, nullptr, 42), 1);
    EXPECT_EQ(list.SendMessage(MSG_REFRESH, 0, 0, 0, nullptr, 43), 0);
    EXPECT_EQ(log, (Log{"mA", "mB", "mA"}));
    EXPECT_EQ(list.objects.size(), 2u);
}

TEST_F(BotList, PausedListKeepsItsObjectsButStillDrawsAndBroadcasts) {
    // A would be deleted by its first update, so its survival through two Ticks shows that a
    // paused list sends no updates at all.
    Add("A")->answers[MSG_UPDATE] = MSG_RESULT_DONE;
    list.paused = 1;
    list.Tick();
    list.Tick();
    list.Draw();
    list.SendMessage(MSG_FINISH, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(log, (Log{"dA", "mA"}));
    list.paused = 0;
    list.Tick();
    EXPECT_TRUE(list.objects.empty());
}

// Remove hands the object back to the caller with its owner cleared and without sending it
// anything. Null and objects that are not in the list are refused with false.
TEST_F(BotList, RemoveTakesOutWithoutDeletingAndClearDeletesInOrder) {
    Add("A");
    Probe* b = Add("B");
    Add("C");
    Probe outsider("X", log);
    EXPECT_FALSE(list.Remove(&outsider));
    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_TRUE(list.Remove(b));
    // The fixture frees B from now on; Clear no longer knows it, hence no "~B" in the log.
    detached.emplace_back(b);
    EXPECT_EQ(b->owner, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(log.empty());

    list.Clear();
    EXPECT_EQ(log, (Log{"~A", "~C"}));
    EXPECT_TRUE(list.objects.empty());
}

// Objects A, B, C; B runs a script when its walk reaches it the first time
// and answers `answer`. Nothing may be used after it is freed
// (AddressSanitizer) and nothing deleted twice.
enum class Walk { Tick, Draw, Broadcast };

// `script` gets the fixture, the list and B itself; `expected` is the whole log up to the end of
// the walk, deletions included, and `left` the names that remain.
struct ReentryCase {
    const char* name;
    Walk walk;
    int answer;
    std::function<void(BotList&, KCBotList&, Probe* self)> script;
    Log expected;
    std::vector<std::string> left;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

// The scripts and RemoveAndKeep are not members of the fixture, so the protected members they need
// are made public here.
class BotListReentry : public BotList, public ::testing::WithParamInterface<ReentryCase> {
public:
    using BotList::Add;
    using BotList::detached;
    using BotList::log;
};

TEST_P(BotListReentry, WalksSurviveHandlersThatChangeTheList) {
    const ReentryCase& c = GetParam();
    Add("A");
    Probe* b = Add("B");
    Add("C");
    bool first = true;
    b->handler = [&, b](int) {
        if (!first) return 0;
        // Cleared before the script runs: a nested Tick reaches B again, and would otherwise start
        // the script again without end.
        first = false;
        // Deleting B destroys this very lambda with its captures, so the answer is moved to the
        // stack first.
        const int answer = c.answer;
        c.script(*this, list, b);  // may delete b: use nothing of it afterwards
        return answer;
    };
    switch (c.walk) {
        case Walk::Tick: list.Tick(); break;
        case Walk::Draw: list.Draw(); break;
        case Walk::Broadcast: list.SendMessage(MSG_FINISH, 0, 0, 0, nullptr, 0); break;
    }
    EXPECT_FALSE(list.IsWalking());
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(Names(), c.left);
}

// For scripts that detach an object without deleting it: the fixture frees it after the checks, so
// its "~" line is not part of the compared log. The cast holds because these lists contain only
// Probes.
void RemoveAndKeep(BotListReentry& t, KCBotList& list, KC_BASE* object) {
    ASSERT_TRUE(list.Remove(object));
    t.detached.emplace_back(static_cast<Probe*>(object));
}

// Called in the middle of a walk, hence the null check on the entries. A name that is not found
// gives null, which Remove refuses, so RemoveAndDelete stops at its assertion.
KC_BASE* Named(KCBotList& list, const std::string& name) {
    for (KC_BASE* object : list.objects) {
        if (object != nullptr && object->name == name) return object;
    }
    return nullptr;
}

void RemoveAndDelete(KCBotList& list, const std::string& name) {
    KC_BASE* object = Named(list, name);
    ASSERT_TRUE(list.Remove(object));
    delete object;
}

// In the expected logs a "~" between two visits is a delete made by the script, while those at the
// end are the list's own, made after the walk. Clear in mid-walk also cancels the visits still to
// come: in ClearOwnList C is deleted without an update.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotListReentry,
    ::testing::Values(
        ReentryCase{"RemoveSelfAndDelete", Walk::Tick, 0,
                    [](BotList&, KCBotList& list, Probe* self) {
                        list.Remove(self);
                        delete self;
                    },
                    {"uA", "uB", "~B", "uC"}, {"A", "C"}},
        ReentryCase{"RemoveSelfAnswerDone", Walk::Tick, MSG_RESULT_DONE,
                    [](BotList& fixture, KCBotList& list, Probe* self) {
                        // B answers "done" after it has left the list, so the list must not delete
                        // it: the log has no "~B".
                        RemoveAndKeep(static_cast<BotListReentry&>(fixture), list, self);
                    },
                    {"uA", "uB", "uC"}, {"A", "C"}},
        ReentryCase{"RemoveLaterAndDelete", Walk::Tick, 0,
                    [](BotList&, KCBotList& list, Probe*) { RemoveAndDelete(list, "C"); },
                    {"uA", "uB", "~C"}, {"A", "B"}},
        ReentryCase{"RemoveEarlierAndDelete", Walk::Tick, 0,
                    [](BotList&, KCBotList& list, Probe*) { RemoveAndDelete(list, "A"); },
                    {"uA", "uB", "~A", "uC"}, {"B", "C"}},
        ReentryCase{"ClearOwnList", Walk::Tick, 0,
                    [](BotList&, KCBotList& list, Probe*) { list.Clear(); },
                    {"uA", "uB", "~A", "~B", "~C"}, {}},
        ReentryCase{"ClearOwnListAnswerDone", Walk::Tick, MSG_RESULT_DONE,
                    [](BotList&, KCBotList& list, Probe*) { list.Clear(); },
                    {"uA", "uB", "~A", "~B", "~C"}, {}},
        ReentryCase{"ClearAndReopen", Walk::Tick, MSG_RESULT_DONE,
                    [](BotList& fixture, KCBotList& list, Probe*) {
                        // D is added to the cleared list during the walk and is visited in that
                        // same walk, before the old objects are deleted. B is both cleared and
                        // "done", yet deleted once.
                        list.Clear();
                        static_cast<BotListReentry&>(fixture).Add("D");
                    },
                    {"uA", "uB", "uD", "~A", "~B", "~C"}, {"D"}},
        ReentryCase{"NestedTickFinishesALaterObject", Walk::Tick, 0,
                    [](BotList&, KCBotList& list, Probe*) {
                        // The inner Tick finishes C, but the outer walk is still under way, so C
                        // is deleted only at its end and is not updated a second time.
                        static_cast<Probe*>(Named(list, "C"))->answers[MSG_UPDATE] = MSG_RESULT_DONE;
                        list.Tick();
                    },
                    {"uA", "uB", "uA", "uB", "uC", "~C"}, {"A", "B"}},
        // The finished objects are deleted after the walk; the destructor of
        // one of them clears the list that is deleting it.
        ReentryCase{"DestructorClearsTheList", Walk::Tick, MSG_RESULT_DONE,
                    [](BotList&, KCBotList& list, Probe* self) {
                        struct Clearer : Probe {
                            using Probe::Probe;
                            // E's destructor body runs before Probe's, so clearing the list logs
                            // "~A" and "~C" ahead of "~E". B is already gone by then, and E itself
                            // must not be deleted again.
                            ~Clearer() override { owner->Clear(); }
                        };
                        auto* e = new Clearer("E", *self->log);
                        e->owner = &list;
                        e->answers[MSG_UPDATE] = MSG_RESULT_DONE;
                        list.objects.push_back(e);
                    },
                    {"uA", "uB", "uC", "uE", "~B", "~A", "~C", "~E"}, {}},
        ReentryCase{"ClearDuringDraw", Walk::Draw, 0,
                    [](BotList&, KCBotList& list, Probe*) { list.Clear(); },
                    {"dC", "dB", "~A", "~B", "~C"}, {}},
        ReentryCase{"RemoveSelfAndDeleteDuringDraw", Walk::Draw, 0,
                    [](BotList&, KCBotList& list, Probe* self) {
                        // The draw walk goes backwards, so after B has left the list it still has
                        // to find A in front of the gap.
                        list.Remove(self);
                        delete self;
                    },
                    {"dC", "dB", "~B", "dA"}, {"A", "C"}},
        ReentryCase{"ClearDuringBroadcast", Walk::Broadcast, 0,
                    [](BotList&, KCBotList& list, Probe*) { list.Clear(); },
                    {"mA", "mB", "~A", "~B", "~C"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
