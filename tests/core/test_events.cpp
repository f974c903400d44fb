/*
 * Checks how KCEventDispatcher delivers events to listener tables, using recorders that log each
 * call and can run an action in the middle of it. An event posted at once walks the tables in
 * registration order, while a queued one waits for Flush. Tables added or removed during a
 * dispatch change only when the outermost dispatch or flush ends, but a destroyed listener is
 * skipped immediately. The later tests cover typed arguments and the state left behind when a
 * closure's signature does not match the post.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"

namespace {

constexpr int kEvA = 1;
constexpr int kEvB = 2;
constexpr int kEvC = 3;

using Log = std::vector<std::string>;

// A listener that logs "<tag><id>" for the events it listens to and then runs
// the action set for that id, if any.
struct Recorder : KEL::gListener {
    Recorder(std::string tagName, Log& sink) : tag(std::move(tagName)), log(&sink) {
        // A closure is called without its event id, so each slot is bound to its own instantiation
        // of On, which knows the id at compile time.
        Slot(kEvA) = KEL::MakeClosure<&Recorder::On<kEvA>>(this);
        Slot(kEvB) = KEL::MakeClosure<&Recorder::On<kEvB>>(this);
        Slot(kEvC) = KEL::MakeClosure<&Recorder::On<kEvC>>(this);
    }

    template <int Id>
    void On() {
        // Logged before the action runs, so events nested by the action appear after this entry.
        // The action is the last step: On touches no member afterwards, which matters when the
        // action destroys the recorder.
        log->push_back(tag + std::to_string(Id));
        auto it = actions.find(Id);
        if (it != actions.end() && it->second) it->second();
    }

    std::string tag;
    Log* log;
    std::map<int, std::function<void()>> actions;
};

struct Fixture {
    // The log and the dispatcher come before the recorders, so they are still alive when the
    // recorders are destroyed and unregister.
    Log log;
    KCEventDispatcher events;
    Recorder a{"a", log};
    Recorder b{"b", log};
    Recorder n{"n", log};  // not registered at first

    Fixture() {
        events.AddListener(&a);
        events.AddListener(&b);
    }
};

TEST(EventDispatcher, ImmediateEventReachesTablesInRegistrationOrder) {
    Fixture f;
    f.events.Post(kEvB);
    f.events.Post(99);  // no table has it
    EXPECT_EQ(f.log, (Log{"a2", "b2"}));

    KCEventDispatcher empty;
    // With no tables, posting does nothing, and Flush still has to empty the queue.
    empty.Post(kEvA);
    empty.Post(kEvA, true);
    empty.Flush();
    EXPECT_TRUE(empty.Queue().empty());
}

TEST(EventDispatcher, RegisteringTwiceOrRemovingAnUnknownTableChangesNothing) {
    Fixture f;
    f.events.AddListener(&f.a);
    f.events.RemoveListener(&f.n);
    f.events.Post(kEvA);
    EXPECT_EQ(f.log, (Log{"a1", "b1"}));
}

// Table changes made by listener a while it handles kEvA; the event is then
// posted once more after the dispatch (or flush) has ended.
struct MidDispatchCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool queued;  // kEvA posted queued and flushed, or at once
    std::function<void(Fixture&)> script;
    Log expected;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const MidDispatchCase& c, std::ostream* os) { *os << c.name; }

class EventsMidDispatch : public ::testing::TestWithParam<MidDispatchCase> {};

TEST_P(EventsMidDispatch, TableChangesApplyWhenTheOutermostDispatchEnds) {
    const MidDispatchCase& c = GetParam();
    Fixture f;
    // The script runs at the first kEvA only, so the later deliveries show its effect without
    // repeating it.
    bool once = true;
    f.a.actions[kEvA] = [&] {
        if (once) {
            once = false;
            c.script(f);
        }
    };
    if (c.queued) {
        // Two events in one flush show that a change waits for the end of the flush, not just of
        // the event: an added n is missing from both and appears after the "|".
        f.events.Post(kEvA, true);
        f.events.Post(kEvA, true);
        f.events.Flush();
    } else {
        f.events.Post(kEvA);
    }
    f.log.push_back("|");
    f.events.Post(kEvA);
    EXPECT_EQ(f.log, c.expected);
    EXPECT_FALSE(f.events.IsDispatching());
}

// A removed table that is still alive keeps receiving until the dispatch ends: in
// RemoveLaterTableDuringImmediate, b1 is logged although a removed b first.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventsMidDispatch,
    ::testing::Values(
        MidDispatchCase{"AddDuringImmediate", false, [](Fixture& f) { f.events.AddListener(&f.n); },
                        {"a1", "b1", "|", "a1", "b1", "n1"}},
        MidDispatchCase{"AddDuringFlush", true, [](Fixture& f) { f.events.AddListener(&f.n); },
                        {"a1", "b1", "a1", "b1", "|", "a1", "b1", "n1"}},
        MidDispatchCase{"RemoveSelfDuringFlush", true, [](Fixture& f) { f.events.RemoveListener(&f.a); },
                        {"a1", "b1", "a1", "b1", "|", "b1"}},
        MidDispatchCase{"RemoveLaterTableDuringImmediate", false,
                        [](Fixture& f) { f.events.RemoveListener(&f.b); }, {"a1", "b1", "|", "a1"}},
        MidDispatchCase{"AddThenRemovePending", false,
                        [](Fixture& f) {
                            // The pending removal cancels the pending addition, so n never
                            // receives anything.
                            f.events.AddListener(&f.n);
                            f.events.RemoveListener(&f.n);
                        },
                        {"a1", "b1", "|", "a1", "b1"}},
        MidDispatchCase{"RemoveThenAddAgain", false,
                        [](Fixture& f) {
                            // The reverse pair leaves b registered, with no gap and no double
                            // call.
                            f.events.RemoveListener(&f.b);
                            f.events.AddListener(&f.b);
                        },
                        {"a1", "b1", "|", "a1", "b1"}},
        MidDispatchCase{"AddTwice", true,
                        [](Fixture& f) {
                            // The second request must see the pending first one, or n1 would
                            // appear twice after the "|".
                            f.events.AddListener(&f.n);
                            f.events.AddListener(&f.n);
                        },
                        {"a1", "b1", "a1", "b1", "|", "a1", "b1", "n1"}},
        // The nested dispatch ends first: its end must not apply the pending
        // addition while the outer one still walks the tables.
        MidDispatchCase{"AddThenNestedPost", false,
                        [](Fixture& f) {
                            f.events.AddListener(&f.n);
                            f.events.Post(kEvB);
                        },
                        {"a1", "a2", "b2", "b1", "|", "a1", "b1", "n1"}},
        MidDispatchCase{"NestedPostRemovesTable", false,
                        [](Fixture& f) {
                            // b asks for its removal inside the nested kEvB, yet the outer kEvA
                            // still reaches it, hence b1 after b2. Only the post after the "|"
                            // misses it.
                            f.b.actions[kEvB] = [&f] { f.events.RemoveListener(&f.b); };
                            f.events.Post(kEvB);
                        },
                        {"a1", "a2", "b2", "b1", "|", "a1"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EventDispatcher, QueuedEventsArriveInOrderAtTheFlushWithThosePostedDuringIt) {
    Fixture f;
    // The queue holds kEvA and kEvB when this runs. The nested kEvB gives the first a2 b2, the
    // queued one the second, and kEvC, appended behind it, comes last.
    f.b.actions[kEvA] = [&] {
        f.events.Post(kEvC, true);  // delivered in this flush, after the others
        f.events.Post(kEvB);        // immediate: nests
    };
    f.events.Post(kEvA, true);
    f.events.Post(kEvB, true);
    EXPECT_TRUE(f.log.empty());
    f.events.Flush();
    EXPECT_EQ(f.log, (Log{"a1", "b1", "a2", "b2", "a2", "b2", "a3", "b3"}));
    EXPECT_TRUE(f.events.Queue().empty());

    f.log.clear();
    f.events.Flush();
    EXPECT_TRUE(f.log.empty());
}

TEST(EventDispatcher, FlushFromACallbackDoesNotDeliverTwice) {
    Fixture f;
    // The inner Flush returns without delivering. If it took kEvB itself, the log would read a1,
    // a2, b2, b1.
    f.a.actions[kEvA] = [&] { f.events.Flush(); };
    f.events.Post(kEvA, true);
    f.events.Post(kEvB, true);
    f.events.Flush();
    EXPECT_EQ(f.log, (Log{"a1", "b1", "a2", "b2"}));
    EXPECT_TRUE(f.events.Queue().empty());
}

TEST(EventDispatcher, QueuedEventDuringImmediateDispatchWaitsForTheFlush) {
    Fixture f;
    // The end of an immediate dispatch does not drain the queue; only Flush does.
    f.a.actions[kEvA] = [&] { f.events.Post(kEvB, true); };
    f.events.Post(kEvA);
    EXPECT_EQ(f.log, (Log{"a1", "b1"}));
    f.events.Flush();
    EXPECT_EQ(f.log, (Log{"a1", "b1", "a2", "b2"}));
}

// Listeners destroyed while a dispatch runs are not called afterwards and
// leave no dangling entry (AddressSanitizer checks the use).
TEST(EventDispatcher, ListenerDestroyedDuringDispatchIsNotCalledAgain) {
    Log log;
    KCEventDispatcher events;
    auto first = std::make_unique<Recorder>("a", log);
    auto second = std::make_unique<Recorder>("b", log);
    auto third = std::make_unique<Recorder>("c", log);
    events.AddListener(first.get());
    events.AddListener(second.get());
    events.AddListener(third.get());
    // b is gone before the walk reaches it, so b1 never appears, unlike a table that was merely
    // removed. At the second event the reset finds an empty pointer and does nothing.
    first->actions[kEvA] = [&] { second.reset(); };
    third->actions[kEvA] = [&] { third.reset(); };  // destroys itself

    events.Post(kEvA, true);
    events.Post(kEvA, true);
    events.Flush();
    EXPECT_EQ(log, (Log{"a1", "c1", "a1"}));
    // The entries of both destroyed listeners are gone once the flush has ended.
    EXPECT_EQ(events.Tables(), (std::vector<KEL::gListener*>{first.get()}));

    // Destroyed while its registration or its removal is still pending.
    auto pendingAdd = std::make_unique<Recorder>("p", log);
    auto pendingRemove = std::make_unique<Recorder>("q", log);
    events.AddListener(pendingRemove.get());
    // At the second post both pointers are already empty, so null is handed to AddListener and
    // RemoveListener, and the tables must stay unchanged.
    first->actions[kEvA] = [&] {
        events.AddListener(pendingAdd.get());
        events.RemoveListener(pendingRemove.get());
        pendingAdd.reset();
        pendingRemove.reset();
    };
    log.clear();
    events.Post(kEvA);
    events.Post(kEvA);
    EXPECT_EQ(log, (Log{"a1", "a1"}));
    EXPECT_EQ(events.Tables(), (std::vector<KEL::gListener*>{first.get()}));
}

TEST(EventDispatcher, ListenerAndDispatcherMayBeDestroyedInEitherOrder) {
    Log log;
    auto events = std::make_unique<KCEventDispatcher>();
    Recorder kept("k", log);
    {
        Recorder gone("g", log);
        events->AddListener(&gone);
        events->AddListener(&kept);
    }  // unregisters itself
    events->Post(kEvA);
    EXPECT_EQ(log, (Log{"k1"}));
    // Without this reset, reverse order of destruction would end `kept` first and the second order
    // would go untested.
    events.reset();  // `kept` outlives it and must not reach back on destruction
}

// Arguments: every closure gets its own copy of a text; pointers and
// enumeration values pass through unchanged.
enum class Tool { Fill = 100, Cross = 101 };
struct Cell {
    int col = 0;
};

struct ArgumentListener : KEL::gListener {
    explicit ArgumentListener(Log& sink) : log(&sink) {
        Slot(kEvA) = KEL::MakeClosure<&ArgumentListener::OnText>(this);
        Slot(kEvB) = KEL::MakeClosure<&ArgumentListener::OnProperty>(this);
        Slot(kEvC) = KEL::MakeClosure<&ArgumentListener::OnCell>(this);
    }
    void OnText(std::string text) {
        log->push_back(text);
        // Changes only this closure's copy. If the text were shared, the second listener would log
        // "changed" instead of "open.Title".
        text = "changed";
    }
    // The key is posted as a literal and the property as a non-const pointer, yet both must arrive
    // as these parameter types.
    void OnProperty(const std::string& key, const KCProperty* property) {
        log->push_back(key + "=" + (property != nullptr ? property->text : "null"));
    }
    void OnCell(Cell* cell, Tool tool) {
        log->push_back(std::to_string(cell->col) + "/" + std::to_string(static_cast<int>(tool)));
    }
    Log* log;
};

TEST(EventDispatcher, ArgumentsReachEveryClosure) {
    Log log;
    KCEventDispatcher events;
    ArgumentListener first(log);
    ArgumentListener second(log);
    events.AddListener(&first);
    events.AddListener(&second);

    const std::string text = "open.Title";
    events.Post(kEvA, text);
    KCProperty property;
    property.SetString("7");
    events.Post(kEvB, "money", &property);
    Cell cell{4};
    events.Post(kEvC, &cell, Tool::Cross);
    EXPECT_EQ(log, (Log{"open.Title", "open.Title", "money=7", "money=7", "4/101", "4/101"}));
}

TEST(EventDispatcher, SignatureMismatchThrowsAndLeavesTheDispatcherUsable) {
    Log log;
    KCEventDispatcher events;
    Recorder first("a", log);
    ArgumentListener typed(log);  // takes a text with kEvA
    Recorder late("n", log);
    events.AddListener(&first);
    events.AddListener(&typed);
    // Asking for the slot creates it without a closure, and the post below must pass over it
    // without throwing.
    first.Slot(99);  // an empty slot is no handler
    events.Post(99);

    // kEvA is posted without a text: the first recorder accepts that and requests the addition,
    // then the typed listener throws.
    first.actions[kEvA] = [&] { events.AddListener(&late); };
    EXPECT_THROW(events.Post(kEvA), boost::bad_any_cast);
    EXPECT_FALSE(events.IsDispatching());
    // The addition made before the throw was applied on the way out.
    EXPECT_EQ(events.Tables(), (std::vector<KEL::gListener*>{&first, &typed, &late}));

    // A throw in the middle of a flush keeps the undelivered ids queued.
    first.actions.clear();
    // The actions were cleared first, since otherwise the next kEvA would register `late` again.
    events.RemoveListener(&late);
    events.Post(kEvA, true);
    events.Post(kEvB, true);
    log.clear();
    EXPECT_THROW(events.Flush(), boost::bad_any_cast);
    // kEvA left the queue before its delivery threw, so it is not retried; kEvB waits for the next
    // Flush.
    EXPECT_EQ(events.Queue(), (std::vector<int>{kEvB}));
    EXPECT_EQ(log, (Log{"a1"}));
}

}  // namespace
