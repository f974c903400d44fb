/*
 * Runs a sequence of bots through update, draw and broadcast passes while letting their handlers
 * change it. Tick, Draw, SendMessage and Clear each hold a WalkScope on one shared depth counter,
 * and inside it entries are nulled rather than erased, so indices stay valid. When the outermost
 * scope ends, SettleWalk erases the holes, sorts if a complete Tick asked for it, and deletes the
 * graveyard last.
 */
#include "engine/bots/KCBotList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sort key: NaN sorts below every number so the order stays strict.
float SortKey(const KC_BASE* object) {
    const float key = object->orderKey;
    return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}

// Whether a goes before b: a greater key; a null entry is never greater.
bool GoesBefore(const KC_BASE* a, const KC_BASE* b) {
    // Equal keys and two nulls answer false both ways round, as std::sort requires of its
    // comparison.
    if (a == nullptr) return false;
    if (b == nullptr) return true;
    return SortKey(a) > SortKey(b);
}

}  // namespace

bool KCBotList::PassesFilter(std::int32_t mode, std::int32_t value, std::uint8_t group) {
    // Only the low byte counts: a value of 257 compares as 1.
    const auto byte = static_cast<std::uint8_t>(value);
    switch (mode) {
        case kModeAtMost: return group <= byte;
        case kModeEqual: return group == byte;
        case kModeAtLeast: return group >= byte;
        case kModeNotEqual: return group != byte;
        default: return true;
    }
}

int KCBotList::Visit(std::size_t i, KC_BASE* object, int msg, float a, float b, float c, void* param,
                     bool& stillListed) {
    const int answer = object->Message(msg, a, b, c, param);
    // The handler may have removed the object or cleared the list, so the slot is looked up again
    // instead of relying on the earlier read.
    stillListed = i < objects.size() && objects[i] == object;
    if (!stillListed) current = nullptr;  // removed or cleared by a handler
    return answer;
}

void KCBotList::Tick() {
    if (objects.empty() || paused != 0) return;
    WalkScope walk(*this, m_depth);
    current = nullptr;
    // The size is read on each pass, so objects appended by a handler are updated in this same
    // walk.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        KC_BASE* object = objects[i];
        if (object == nullptr) continue;
        // The first object, and one following a deletion, is compared with itself and cannot raise
        // the mark. With keys 5, 3, 4 the mark is set at 4, since 4 > 3. Filtered-out objects take
        // part too.
        previous = current != nullptr ? current : object;
        current = object;
        if (GoesBefore(current, previous)) resortMark = 1;
        if (!PassesFilter(tickMode, tickValue, object->tickGroup)) continue;

        bool stillListed = false;
        const int answer = Visit(i, object, MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr, stillListed);
        // An object that removed itself has left the list's ownership, so its done answer must not
        // bury it.
        if (answer == MSG_RESULT_DONE && stillListed) {
            Bury(i);
            current = nullptr;
        } else if (answer == MSG_RESULT_HANDLED) {
            return;  // the re-sort mark waits for the next complete walk
        }
    }
    if (resortMark != 0) m_sortPending = true;
}

void KCBotList::Draw() {
    if (objects.empty()) return;
    WalkScope walk(*this, m_depth);
    // Starts from the size at entry: objects appended while drawing wait for the next draw.
    for (std::size_t i = objects.size(); i-- > 0;) {
        if (i >= objects.size()) continue;
        KC_BASE* object = objects[i];
        if (object == nullptr) continue;
        current = object;
        if (!PassesFilter(drawMode, drawValue, object->drawGroup)) continue;
        bool stillListed = false;
        if (Visit(i, object, MSG_DRAW, 0.0f, 0.0f, 0.0f, nullptr, stillListed) == MSG_RESULT_HANDLED) {
            return;
        }
    }
}

int KCBotList::SendMessage(int msg, float a, float b, float c, void* param, int id) {
    int result = 0;
    if (objects.empty()) return result;
    WalkScope walk(*this, m_depth);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        KC_BASE* object = objects[i];
        if (object == nullptr) continue;
        current = object;
        if (id != 0 && id != object->id) continue;
        bool stillListed = false;
        // Each answer overwrites the previous one and none stops the broadcast; a done answer
        // deletes nothing here.
        result = Visit(i, object, msg, a, b, c, param, stillListed);
    }
    return result;
}

bool KCBotList::Remove(KC_BASE* object) {
    if (object == nullptr) return false;
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it == objects.end()) return false;
    if (m_depth > 0) {
        *it = nullptr;
        m_hasHoles = true;
    } else {
        objects.erase(it);
    }
    object->owner = nullptr;
    if (current == object) current = nullptr;
    if (previous == object) previous = nullptr;
    return true;
}

void KCBotList::Clear() {
    {
        // The inner block ends the scope before the capacity is trimmed; when called from a
        // handler, deletion waits for the outer walk.
        WalkScope walk(*this, m_depth);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] != nullptr) Bury(i);
        }
        current = nullptr;
        previous = nullptr;
    }
    if (m_depth == 0 && objects.empty()) objects.shrink_to_fit();
}

void KCBotList::Bury(std::size_t i) {
    m_graveyard.push_back(objects[i]);
    objects[i] = nullptr;
    m_hasHoles = true;
}

void KCBotList::SettleWalk() {
    if (m_hasHoles) {
        std::erase(objects, nullptr);
        m_hasHoles = false;
    }
    if (m_sortPending) {
        m_sortPending = false;
        SortByOrderKey();
    }
    // The handlers have returned: the buried objects can go. Their
    // destructors may use the list again (it is idle now).
    while (!m_graveyard.empty()) {
        // Swapped out first, because a destructor may bury more objects; the outer loop then picks
        // those up.
        std::vector<KC_BASE*> buried;
        buried.swap(m_graveyard);
        for (KC_BASE* object : buried) {
            if (current == object) current = nullptr;
            if (previous == object) previous = nullptr;
            delete object;
        }
    }
}

void KCBotList::SortByOrderKey() {
    std::sort(objects.begin(), objects.end(), GoesBefore);
    resortMark = 0;
}
