/*
 * Drives KCCommandList with fake commands that write what happens to them into a shared log, so
 * the order of executing, undoing and deleting can be compared as text. The list owns a command
 * from Add on and deletes it when it fails to apply, is undone or cleared, or when the list itself
 * ends. Undo picks the newest command whose IsDone is true. The last tests call the list again
 * from inside a command, where that command's deletion has to wait until its code has returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/KCCommandList.h"

namespace {

using Log = std::vector<std::string>;

// Logs "x<name>" on execute, "u<name>" on undo and "~<name>" on deletion.
struct FakeCommand : KICommandBase {
    FakeCommand(std::string id, Log& sink, bool done = true, bool applies = true)
        : log(&sink), finished(done), executes(applies) {
        // The name is a member of the base, so it cannot stand in the initializer list above.
        name = std::move(id);
    }
    ~FakeCommand() override { log->push_back("~" + name); }

    bool Execute() override {
        log->push_back("x" + name);
        // The hook runs before the result is returned, so a list call made here happens while Add
        // is still at work.
        if (onExecute) onExecute();
        return executes;
    }
    void Undo() override {
        log->push_back("u" + name);
        if (onUndo) onUndo();
    }
    bool IsDone() override { return finished; }

    // Not owned. The destructor writes to it, so the log must be declared before the list that
    // deletes the commands.
    Log* log;
    bool finished;
    bool executes;
    std::function<void()> onExecute;
    std::function<void()> onUndo;
};

std::vector<std::string> Names(const KCCommandList& list) {
    std::vector<std::string> names;
    for (const KICommandBase* command : list.History()) names.push_back(command->name);
    return names;
}

TEST(CommandList, AddExecutesAndKeepsOnlyCommandsThatApplied) {
    Log log;
    KCCommandList list;
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.Add(new FakeCommand("A", log)));
    // Execute returns false for B, so Add deletes it at once, without an undo.
    EXPECT_FALSE(list.Add(new FakeCommand("B", log, true, false)));
    EXPECT_EQ(log, (Log{"xA", "xB", "~B"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A"}));
}

// History given as "D" (done) or "R" (running) per command A, B, C...; Undo
// is called until it fails.
struct UndoCase {
    const char* states;
    Log undone;  // in the order Undo found them
    std::vector<std::string> left;
};

class CommandListUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(CommandListUndo, UndoesTheNewestFinishedCommandFirst) {
    const UndoCase& c = GetParam();
    Log log;
    KCCommandList list;
    std::string id = "A";
    // The letter moves with the position: "DDR" gives A done, B done, C running.
    for (const char* s = c.states; *s != '\0'; ++s, ++id[0]) {
        ASSERT_TRUE(list.Add(new FakeCommand(id, log, *s == 'D')));
    }
    // Drops the "x" entries, so that log[0] and log[1] below belong to the Undo.
    log.clear();
    Log undone;
    while (list.Undo()) {
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "u" + log[1].substr(1));  // undone, then deleted
        undone.push_back(log[1].substr(1));
        log.clear();
    }
    EXPECT_TRUE(log.empty());  // the failing Undo changed nothing
    EXPECT_EQ(undone, c.undone);
    EXPECT_EQ(Names(list), c.left);
}

// In "DRDR" the running D is skipped and C undone, then B is skipped and A undone, which leaves B
// and D.
INSTANTIATE_TEST_SUITE_P(History, CommandListUndo,
                         ::testing::Values(UndoCase{"", {}, {}},
                                           UndoCase{"RR", {}, {"A", "B"}},
                                           UndoCase{"DDR", {"B", "A"}, {"C"}},
                                           UndoCase{"DRDR", {"C", "A"}, {"B", "D"}},
                                           UndoCase{"DDD", {"C", "B", "A"}, {}}));

TEST(CommandList, ClearAndDestructionDeleteEveryCommand) {
    Log log;
    {
        KCCommandList list;
        list.Add(new FakeCommand("A", log));
        list.Add(new FakeCommand("B", log, false));
        // Clear also deletes the running B, oldest first and with no "u" entry: it drops the
        // history instead of undoing it.
        list.Clear();
        EXPECT_TRUE(list.History().empty());
        EXPECT_FALSE(list.Undo());
        list.Add(new FakeCommand("C", log));
    }
    EXPECT_EQ(log, (Log{"xA", "xB", "~A", "~B", "xC", "~C"}));
}

struct RecordingDelegate : KICommandListDelegate {
    void OnCommandAdded(KICommandBase* command) override { log.push_back("+" + command->name); }
    void OnCommandUndone(KICommandBase* command) override { log.push_back("-" + command->name); }
    Log log;
};

TEST(CommandList, DelegateHearsOfAddedAndUndoneCommands) {
    Log log;
    RecordingDelegate delegate;
    KCCommandList list;
    list.SetDelegate(&delegate);
    list.Add(new FakeCommand("A", log));
    // B does not apply, so the delegate hears nothing of it and the Undo below reaches A.
    list.Add(new FakeCommand("B", log, true, false));
    list.Undo();
    EXPECT_EQ(delegate.log, (Log{"+A", "-A"}));
}

// A command's own Undo or Execute reaches the list again (as an event
// listener would): nothing is undone twice and nothing is deleted while its
// code still runs (AddressSanitizer checks the latter).
class ReenteredCommandList : public ::testing::Test {
protected:
    ReenteredCommandList() {
        list.Add(new FakeCommand("A", log));
        list.Add(b);
    }

    Log log;
    KCCommandList list;
    // Set before the constructor body runs, which hands it to the list. The pointer dangles once
    // the list has deleted B.
    FakeCommand* b = new FakeCommand("B", log);
};

TEST_F(ReenteredCommandList, NestedUndoTakesTheNextFinishedCommand) {
    // B is already being undone, so the inner call takes A. Both deletions come after both undos.
    b->onUndo = [&] { list.Undo(); };
    log.clear();
    EXPECT_TRUE(list.Undo());
    EXPECT_EQ(log, (Log{"uB", "uA", "~B", "~A"}));
    EXPECT_TRUE(list.History().empty());
}

TEST_F(ReenteredCommandList, ClearFromInsideUndoOrExecuteWaitsForTheRunningCommand) {
    b->onUndo = [&] {
        list.Clear();
        log.push_back("cleared");
        b->name = "B'";  // still alive
    };
    log.clear();
    EXPECT_TRUE(list.Undo());
    EXPECT_EQ(log, (Log{"uB", "cleared", "~B'", "~A"}));

    auto* c = new FakeCommand("C", log);
    list.Add(new FakeCommand("D", log));
    // Clear removes D, but C is still executing and enters the history because it applied.
    c->onExecute = [&] { list.Clear(); };
    log.clear();
    EXPECT_TRUE(list.Add(c));
    EXPECT_EQ(log, (Log{"xC", "~D"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"C"}));
}

}  // namespace
