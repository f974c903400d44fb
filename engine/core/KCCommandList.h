#pragma once
// Runs commands and keeps those that executed as a history from which the
// newest finished one can be undone. The list owns its commands.
//
// A command's Execute or Undo may reach the list again (through events): a
// nested Undo or Clear never deletes a command whose code is still running;
// such deletions wait until the outermost Add or Undo returns.
#include <list>
#include <vector>

#include "engine/core/KCNestingScope.h"
#include "engine/core/KICommandBase.h"

// Told of each added and each undone command.
class KICommandListDelegate {
public:
    virtual ~KICommandListDelegate() = default;
    virtual void OnCommandAdded(KICommandBase* command) = 0;
    // Called after the command's Undo, before it is deleted.
    virtual void OnCommandUndone(KICommandBase* command) = 0;
};

class KCCommandList {
public:
    KCCommandList() = default;
    KCCommandList(const KCCommandList&) = delete;
    KCCommandList& operator=(const KCCommandList&) = delete;
    ~KCCommandList();

    // Executes the command at once. False for null, or when Execute fails
    // (the command is then deleted); otherwise the command joins the history.
    bool Add(KICommandBase* command);
    // Undoes, removes and deletes the newest finished command; newer
    // commands still running stay. False when no command has finished.
    bool Undo();
    // Deletes every command of the history.
    void Clear();

    // While held (nesting), commands undone or cleared are deleted only when
    // the last hold ends: an owner holds the list while code of its commands
    // may still be running (a command's event listener undoing it).
    void Hold() { ++m_busy; }
    void Unhold() {
        if (--m_busy == 0) DeleteRetired();
    }

    // Oldest first.
    const std::list<KICommandBase*>& History() const { return m_history; }
    void SetDelegate(KICommandListDelegate* delegate) { m_delegate = delegate; }

private:
    // Deletes the command now, or when the outermost Add or Undo ends.
    void Retire(KICommandBase* command);
    void DeleteRetired();

    // Counts the running Execute and Undo calls; the outermost one deletes
    // the commands retired meanwhile when it ends.
    using BusyScope = KCNestingScope<KCCommandList, &KCCommandList::DeleteRetired>;

    std::list<KICommandBase*> m_history;
    KICommandListDelegate* m_delegate = nullptr;
    int m_busy = 0;
    std::vector<KICommandBase*> m_retired;
};
