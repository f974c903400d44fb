#pragma once
// The player's mistakes as a grid of slots: each wrong cell fills the next
// slot with a marker a short "ping" after it opened (markers of one drag
// appear one after another), an undo takes markers back (pending ones
// first), and the slots beyond the allowance show a lock.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/bots/KCBot.h"
#include "engine/core/gListener.h"
#include "engine/media/G_ANIMATION.h"

class KCEventDispatcher;
class gcElement;

class gcErrorPanel : public KEL::gListener {
public:
    using Tokens = std::deque<std::string>;

    explicit gcErrorPanel(KCEventDispatcher& dispatcher);
    ~gcErrorPanel();
    gcErrorPanel(const gcErrorPanel&) = delete;
    gcErrorPanel& operator=(const gcErrorPanel&) = delete;

    // The "error_panel" element: "pos", "grid", "interval", "ping" and the
    // children "sprite" and "sprite_lock" are required, "background" is
    // optional. False when a required item is missing.
    bool Load(const pugi::xml_node& node);
    // Takes the three animations' textures; the slot size becomes the
    // marker's. Shown markers keep their own until they are deleted.
    void Restore();
    void Release();
    // Steps the background and the markers, then the front pending tick
    // (the next one at once when it ends).
    void Update();
    void Draw();
    // Deletes every marker and pending tick; the owner then sets count 0.
    void Reset();
    // "is_visible" with a boolean; other tokens are ignored.
    void OnMessage(const Tokens& tokens);
    // The next marker appears (the end of a pending tick).
    void AddLock();
    // The top-left corner of slot k.
    KS_VECTOR2 GetSlotPosition(int k) const;

    void OnCellWrong(gcElement* cell);
    void OnOpenUndone(const std::vector<gcElement*>* cells);

    std::size_t MarkerCount() const { return m_markers.size(); }
    std::size_t PendingCount() const { return m_pending.size(); }
    const std::vector<std::unique_ptr<KEL::G_ANIMATION>>& Markers() const { return m_markers; }

    float x = 0.0f;
    float y = 0.0f;
    int allowance = 0;
    int count = 0;
    float ping = 0.0f;
    int columns = 0;
    int rows = 0;
    int intervalX = 0;
    int intervalY = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    KEL::G_ANIMATION sprite;
    KEL::G_ANIMATION background;
    KEL::G_ANIMATION spriteLock;
    bool hasBackground = false;
    bool visible = true;

private:
    static int OnTickDone(void* self);

    std::vector<std::unique_ptr<KEL::G_ANIMATION>> m_markers;
    std::deque<std::unique_ptr<KEL::KCBot_Tick>> m_pending;
};
