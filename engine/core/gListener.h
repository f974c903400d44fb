#pragma once
// The base of every object that listens for dispatcher events: a table from
// event id to the closure that handles it.
#include <map>
#include <vector>

#include <boost/any.hpp>

#include "engine/core/Closure.h"

class KCEventDispatcher;

namespace KEL {

class gListener {
public:
    // Event id -> one Closure of the signature the id is posted with.
    std::map<int, boost::any> table;

    gListener() = default;
    // A copy gets the table but no registration.
    gListener(const gListener& other);
    gListener& operator=(const gListener& other);
    // Unregisters the table from every dispatcher that holds it, so a
    // listener destroyed during a dispatch is not called afterwards.
    ~gListener();

    // The slot of an id, or null when the table has none.
    const boost::any* Find(int id) const;
    // The slot of an id, inserting an empty one when missing.
    boost::any& Slot(int id);

private:
    friend class ::KCEventDispatcher;
    // The dispatchers whose tables or pending additions hold this listener.
    std::vector<KCEventDispatcher*> m_dispatchers;
};

}  // namespace KEL
