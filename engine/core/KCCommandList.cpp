/*
 * Runs each command as it is added and keeps it in the history only after it succeeded; undoing
 * takes the newest finished one out again. Removed commands go through Retire, which deletes at
 * once while m_busy is 0 and otherwise parks them until the outermost scope or hold ends.
 */
#include "engine/core/KCCommandList.h"

#include <iterator>
#include <memory>

KCCommandList::~KCCommandList() {
    Clear();
    DeleteRetired();
}

bool KCCommandList::Add(KICommandBase* command) {
    if (command == nullptr) return false;
    bool applied = false;
    {
        // Deletes the command if Execute throws; after a normal return, the history or Retire
        // takes it over.
        std::unique_ptr<KICommandBase> owned(command);
        BusyScope busy(*this, m_busy);
        applied = owned->Execute();
        owned.release();
        if (!applied) Retire(command);
    }
    if (!applied) return false;
    m_history.push_back(command);
    if (m_delegate != nullptr) m_delegate->OnCommandAdded(command);
    return true;
}

bool KCCommandList::Undo() {
    auto newest = m_history.rbegin();
    while (newest != m_history.rend() && !(*newest)->IsDone()) ++newest;
    if (newest == m_history.rend()) return false;

    // Out of the history before it runs, so a nested Undo takes the next one.
    KICommandBase* command = *newest;
    // A reverse iterator's base() lies one element later, so this erases newest itself: in A, B, C
    // with only C running, B goes.
    m_history.erase(std::next(newest).base());
    BusyScope busy(*this, m_busy);
    Retire(command);
    command->Undo();
    if (m_delegate != nullptr) m_delegate->OnCommandUndone(command);
    return true;
}

void KCCommandList::Clear() {
    std::list<KICommandBase*> commands;
    commands.swap(m_history);
    for (KICommandBase* command : commands) Retire(command);
}

void KCCommandList::Retire(KICommandBase* command) {
    if (m_busy > 0) {
        m_retired.push_back(command);
    } else {
        delete command;
    }
}

void KCCommandList::DeleteRetired() {
    while (!m_retired.empty()) {
        // A destructor may reach the list and change m_retired, so the batch is walked from a
        // local vector.
        std::vector<KICommandBase*> commands;
        commands.swap(m_retired);
        for (KICommandBase* command : commands) delete command;
    }
}
