/*
 * Keeps a dispatcher and its listener tables linked in both directions, even while a dispatch
 * walks the list. At depth 0 a change goes straight into m_tables; during a dispatch it waits in a
 * pending list until ApplyPending runs as the outermost scope ends. A table's m_dispatchers names
 * this dispatcher as long as m_tables or m_pendingAdds holds the table. Queued ids wait for Flush,
 * which sends them through the same Dispatch as immediate ones.
 */
#include "engine/core/KCEventDispatcher.h"

#include <algorithm>

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Erases the first occurrence; true when there was one.
template <class T>
bool EraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

KCEventDispatcher::~KCEventDispatcher() {
    for (KEL::gListener* table : m_tables) {
        if (table != nullptr) EraseFirst(table->m_dispatchers, this);
    }
    for (KEL::gListener* table : m_pendingAdds) EraseFirst(table->m_dispatchers, this);
}

void KCEventDispatcher::AddListener(KEL::gListener* table) {
    if (table == nullptr) return;
    if (m_depth == 0) {
        if (Contains(m_tables, table)) return;
        m_tables.push_back(table);
        Link(table);
        return;
    }
    if (EraseFirst(m_pendingRemoves, table)) return;  // the removal is cancelled
    if (Contains(m_tables, table) || Contains(m_pendingAdds, table)) return;
    m_pendingAdds.push_back(table);
    // Linked while still pending, so the table already knows this dispatcher if it is destroyed
    // before the dispatch ends.
    Link(table);
}

void KCEventDispatcher::RemoveListener(KEL::gListener* table) {
    if (table == nullptr) return;
    if (m_depth == 0) {
        if (EraseFirst(m_tables, table)) Unlink(table);
        return;
    }
    if (EraseFirst(m_pendingAdds, table)) {
        Unlink(table);
        return;
    }
    if (Contains(m_tables, table) && !Contains(m_pendingRemoves, table)) {
        m_pendingRemoves.push_back(table);
    }
}

void KCEventDispatcher::Post(int id, bool queued) {
    if (queued) {
        m_queue.push_back(id);
        return;
    }
    Dispatch<>(id);
}

void KCEventDispatcher::Post(int id, const std::string& text) { Dispatch<std::string>(id, text); }

void KCEventDispatcher::Post(int id, const std::string& key, const KCProperty* property) {
    Dispatch<std::string, const KCProperty*>(id, key, property);
}

void KCEventDispatcher::Flush() {
    if (m_queue.empty() || m_flushing) return;

    // Drops the delivered ids when the flush ends, also when a callback
    // throws (the undelivered ones then wait for the next flush).
    struct FlushState {
        KCEventDispatcher& owner;
        std::size_t delivered = 0;
        ~FlushState() {
            owner.m_queue.erase(owner.m_queue.begin(),
                                owner.m_queue.begin() + static_cast<std::ptrdiff_t>(delivered));
            owner.m_flushing = false;
        }
    };

    // Declared before the FlushState and so destroyed after it: the queue is trimmed before
    // pending changes apply. It also makes the whole flush one outermost dispatch, so a table
    // added by the first id's callback misses the later ids too.
    DispatchScope scope(*this, m_depth);
    FlushState state{*this};
    m_flushing = true;
    while (state.delivered < m_queue.size()) {
        // Copied and counted before the call, because a callback may grow m_queue and move its
        // storage. An id whose callback throws counts as delivered: with 3, 5, 7 queued and a
        // throw on 5, only 7 stays.
        const int id = m_queue[state.delivered++];
        Dispatch<>(id);
    }
}

void KCEventDispatcher::ApplyPending() {
    if (m_depth > 0) return;
    if (m_hasHoles) {
        std::erase(m_tables, nullptr);
        m_hasHoles = false;
    }
    // Additions and removals are disjoint: a pending addition is never in
    // m_tables, a pending removal always is.
    m_tables.insert(m_tables.end(), m_pendingAdds.begin(), m_pendingAdds.end());
    m_pendingAdds.clear();
    std::vector<KEL::gListener*> removes;
    removes.swap(m_pendingRemoves);
    for (KEL::gListener* table : removes) {
        if (EraseFirst(m_tables, table)) Unlink(table);
    }
}

void KCEventDispatcher::Forget(KEL::gListener* table) {
    EraseFirst(m_pendingAdds, table);
    EraseFirst(m_pendingRemoves, table);
    if (m_depth > 0) {
        for (KEL::gListener*& entry : m_tables) {
            if (entry == table) {
                // Erasing here would shift the list under a walk by index: with entry 1 erased
                // during its own call, entry 2 would move to 1 and be skipped.
                entry = nullptr;
                m_hasHoles = true;
            }
        }
    } else {
        std::erase(m_tables, table);
    }
    Unlink(table);
}

void KCEventDispatcher::Link(KEL::gListener* table) {
    if (!Contains(table->m_dispatchers, this)) table->m_dispatchers.push_back(this);
}

void KCEventDispatcher::Unlink(KEL::gListener* table) {
    // Callers take the table out of a list first; the link stays while the other list still holds
    // it.
    if (!Holds(table)) EraseFirst(table->m_dispatchers, this);
}

bool KCEventDispatcher::Holds(const KEL::gListener* table) const {
    return Contains(m_tables, table) || Contains(m_pendingAdds, table);
}
