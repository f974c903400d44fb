#pragma once
// Counts the nesting depth of a re-entrant operation (a dispatch, a walk) for
// the scope's lifetime; when the outermost one ends, also by an exception,
// the owner's settle step runs (deferred changes are applied there).
template <class Owner, void (Owner::*Settle)()>
class KCNestingScope {
public:
    KCNestingScope(Owner& owner, int& depth) : m_owner(owner), m_depth(depth) { ++m_depth; }
    ~KCNestingScope() {
        if (--m_depth == 0) (m_owner.*Settle)();
    }
    KCNestingScope(const KCNestingScope&) = delete;
    KCNestingScope& operator=(const KCNestingScope&) = delete;

private:
    Owner& m_owner;
    int& m_depth;
};
