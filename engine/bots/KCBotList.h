#pragma once
// An ordered sequence of message objects driven once per frame: the tick walk
// updates the objects that pass the tick filter, deletes those that report
// themselves finished and keeps the sequence sorted by order key, greatest
// first; the draw walk draws in reverse order; a broadcast sends any message.
//
// Walks may be re-entered from the objects' handlers (an object may remove
// itself or others, clear the list, append to it or walk it again). While any
// walk runs, entries removed or cleared are nulled and deleted objects are
// kept alive; the outermost walk compacts the sequence and deletes them when
// it ends. Code that reads `objects` during a walk must skip null entries.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/bots/KC_BASE.h"
#include "engine/core/KCNestingScope.h"

class KCBotList {
public:
    // Filter modes (tick and draw): the object is visited when its group is
    // <= the value (2), == (3), >= (5), != (6); any other mode visits all.
    static constexpr int kModeAtMost = 2;
    static constexpr int kModeEqual = 3;
    static constexpr int kModeAll = 4;
    static constexpr int kModeAtLeast = 5;
    static constexpr int kModeNotEqual = 6;

    KC_BASE* current = nullptr;   // visited by the last walk; null after a deletion
    std::uint8_t resortMark = 0;  // an object was met out of order
    KC_BASE* previous = nullptr;  // visited before current
    std::int32_t tickValue = 1;   // compared as a byte with each tick group
    std::int32_t tickMode = kModeAtLeast;
    std::int32_t drawValue = 1;   // compared as a byte with each draw group
    std::int32_t drawMode = kModeAtLeast;
    // In walking order. Owners append new objects at the back directly.
    std::deque<KC_BASE*> objects;
    std::uint8_t paused = 0;      // while set the tick walk does nothing

    KCBotList() = default;
    KCBotList(const KCBotList&) = delete;
    KCBotList& operator=(const KCBotList&) = delete;
    // Frees the sequence only: owners Clear their lists first.
    ~KCBotList() = default;

    // Sends MSG_UPDATE to every object passing the tick filter; deletes the
    // objects answering MSG_RESULT_DONE; stops at MSG_RESULT_HANDLED. After a
    // complete walk that met an object out of order, sorts by order key,
    // greatest first (unstable).
    void Tick();
    // Sends MSG_DRAW from the last object to the first to those passing the
    // draw filter; stops at MSG_RESULT_HANDLED. Deletes nothing.
    void Draw();
    // Sends a message to every object, or only to those with that id when
    // `id` is non-zero. Answers the last receiver's answer, 0 when none.
    int SendMessage(int msg, float a, float b, float c, void* param, int id);
    // Takes the first entry equal to `object` out without deleting it and
    // clears its owner; false when it is not in the list.
    bool Remove(KC_BASE* object);
    // Deletes every object (in sequence order) and empties the sequence.
    void Clear();

    // Whether `group` passes a filter of that mode and value.
    static bool PassesFilter(std::int32_t mode, std::int32_t value, std::uint8_t group);

    bool IsWalking() const { return m_depth > 0; }

private:
    // Sends a message to the entry at i; `stillListed` tells whether the
    // entry is still the same object afterwards (current is cleared if not).
    int Visit(std::size_t i, KC_BASE* object, int msg, float a, float b, float c, void* param,
              bool& stillListed);
    // Nulls entry i and keeps its object for deletion at the end of the walk.
    void Bury(std::size_t i);
    // After the outermost walk: compacts the sequence, sorts it when a
    // complete tick walk asked for it, then deletes the buried objects.
    void SettleWalk();
    using WalkScope = KCNestingScope<KCBotList, &KCBotList::SettleWalk>;
    void SortByOrderKey();

    int m_depth = 0;
    bool m_hasHoles = false;
    bool m_sortPending = false;
    std::vector<KC_BASE*> m_graveyard;
};
