#pragma once
// Integer events delivered to listener tables, at once or queued to the end
// of the frame's update.
//
// Dispatches nest (a callback may post an immediate event). The table list
// never changes while any dispatch walks it: registrations and removals made
// during a dispatch take effect when the outermost one ends, and a listener
// destroyed during a dispatch is skipped for the rest of it.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/any.hpp>

#include "engine/core/Closure.h"
#include "engine/core/KCNestingScope.h"
#include "engine/core/gListener.h"

struct KCProperty;

class KCEventDispatcher {
public:
    KCEventDispatcher() = default;
    KCEventDispatcher(const KCEventDispatcher&) = delete;
    KCEventDispatcher& operator=(const KCEventDispatcher&) = delete;
    // Unlinks every listener still registered.
    ~KCEventDispatcher();

    // Registers a table (after it is filled). During a dispatch the table
    // receives nothing until the outermost dispatch ends. A table already
    // registered or pending stays registered once; registering a table whose
    // removal is pending cancels the removal.
    void AddListener(KEL::gListener* table);
    // Unregisters a table. During a dispatch it still receives the rest of
    // that dispatch and is removed when the outermost one ends; a table whose
    // registration is still pending is simply dropped from the pending list.
    void RemoveListener(KEL::gListener* table);

    // Queued: the id is delivered by the next Flush. Otherwise it is
    // dispatched at once to the closures taking no arguments.
    void Post(int id, bool queued = false);
    // Immediate events with arguments. Each closure gets its own copy of a
    // text argument.
    void Post(int id, const std::string& text);
    void Post(int id, const std::string& key, const KCProperty* property);
    // Immediate events whose arguments are pointers or enumeration values;
    // the closures take exactly these types.
    template <class... Args>
        requires(sizeof...(Args) > 0 && (... && (std::is_pointer_v<Args> || std::is_enum_v<Args>)) &&
                 (... && !std::is_convertible_v<Args, std::string>))
    void Post(int id, Args... args) {
        Dispatch<Args...>(id, args...);
    }

    // Delivers the queued ids in order, including ids queued by the
    // callbacks of this flush, then empties the queue. A flush started by a
    // callback of a running flush does nothing (the running one delivers).
    void Flush();
    // Applies the pending registrations and removals; nothing while a
    // dispatch runs (the outermost dispatch applies them when it ends).
    void ApplyPending();

    bool IsDispatching() const { return m_depth > 0; }
    const std::vector<int>& Queue() const { return m_queue; }
    // Registered tables in registration order (a destroyed listener's entry
    // is null until the running dispatch ends).
    const std::vector<KEL::gListener*>& Tables() const { return m_tables; }

private:
    friend class KEL::gListener;

    // The outermost dispatch applies the pending changes when it ends.
    using DispatchScope = KCNestingScope<KCEventDispatcher, &KCEventDispatcher::ApplyPending>;

    // Calls the closure of `id` of every table in order. A closure of
    // another signature than Params throws boost::bad_any_cast.
    template <class... Params, class... Args>
    void Dispatch(int id, Args&&... args) {
        DispatchScope scope(*this, m_depth);
        for (std::size_t i = 0; i < m_tables.size(); ++i) {
            const KEL::gListener* listener = m_tables[i];
            if (listener == nullptr) continue;
            const boost::any* slot = listener->Find(id);
            if (slot == nullptr || slot->empty()) continue;
            const auto closure = boost::any_cast<Closure<void(Params...)>>(*slot);
            if (closure.fn != nullptr) closure.fn(closure.object, args...);
        }
    }

    // A listener is being destroyed: it leaves every list at once (its
    // entry in m_tables is nulled while a dispatch walks it).
    void Forget(KEL::gListener* table);
    void Link(KEL::gListener* table);
    void Unlink(KEL::gListener* table);
    bool Holds(const KEL::gListener* table) const;

    std::vector<int> m_queue;
    std::vector<KEL::gListener*> m_tables;
    int m_depth = 0;
    bool m_flushing = false;
    bool m_hasHoles = false;
    std::vector<KEL::gListener*> m_pendingAdds;
    std::vector<KEL::gListener*> m_pendingRemoves;
};
