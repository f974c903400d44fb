/*
 * Keeps handlers by event id and unlinks the listener from its dispatchers on destruction.
 */
#include "engine/core/gListener.h"

#include "engine/core/KCEventDispatcher.h"

namespace KEL {

gListener::gListener(const gListener& other) : table(other.table) {}

// The target's own m_dispatchers stays as it was, so its destructor still unlinks it wherever it
// is registered.
gListener& gListener::operator=(const gListener& other) {
    table = other.table;
    return *this;
}

gListener::~gListener() {
    // Forget() unlinks the dispatcher from m_dispatchers; work on a copy.
    const std::vector<KCEventDispatcher*> holders = m_dispatchers;
    for (KCEventDispatcher* dispatcher : holders) dispatcher->Forget(this);
}

const boost::any* gListener::Find(int id) const {
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

boost::any& gListener::Slot(int id) { return table[id]; }

}  // namespace KEL
