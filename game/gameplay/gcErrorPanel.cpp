/*
 * Keeps the count of mistakes and shows them as a grid. A wrong cell raises count and queues a
 * tick; Update runs the ticks from the front, and one that ends adds a marker in the next slot.
 * Undo and Reset take from the same two lists, pending ticks and shown markers. The allowance
 * limits the count and decides which slots Draw locks.
 */
#include "game/gameplay/gcErrorPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/bots/KC_BASE.h"
#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelText.h"
#include "engine/render/KC_MESH.h"
#include "game/gameplay/gcElement.h"
#include "game/gameplay/gcGameEvents.h"

gcErrorPanel::gcErrorPanel(KCEventDispatcher& dispatcher) {
    Slot(EV_CELL_WRONG) = KEL::MakeClosure<&gcErrorPanel::OnCellWrong>(this);
    Slot(EV_OPEN_UNDONE) = KEL::MakeClosure<&gcErrorPanel::OnOpenUndone>(this);
    dispatcher.AddListener(this);
}

gcErrorPanel::~gcErrorPanel() = default;

bool gcErrorPanel::Load(const pugi::xml_node& node) {
    if (!node) return false;
    // These items are checked before a field is written, so a node lacking one leaves the panel's
    // layout untouched.
    for (const char* required : {"pos", "grid", "interval", "ping"}) {
        if (!node.attribute(required)) return false;
    }
    if (!node.child("sprite") || !node.child("sprite_lock")) return false;
    KS_VECTOR2 position{x, y};
    KEL::ParseVector2(&position, node.attribute("pos").as_string());
    x = position.x;
    y = position.y;
    int grid[2] = {columns, rows};
    KEL::ParseIntPair(grid, node.attribute("grid").as_string());
    columns = grid[0];
    rows = grid[1];
    int gap[2] = {intervalX, intervalY};
    KEL::ParseIntPair(gap, node.attribute("interval").as_string());
    intervalX = gap[0];
    intervalY = gap[1];
    KEL::ParseFloat(&ping, node.attribute("ping").as_string());
    if (!sprite.Load(node.child("sprite")) || !spriteLock.Load(node.child("sprite_lock"))) return false;
    hasBackground = false;
    if (const pugi::xml_node back = node.child("background")) hasBackground = background.Load(back);
    return true;
}

void gcErrorPanel::Restore() {
    sprite.Restore();
    spriteLock.Restore();
    if (hasBackground) background.Restore();
    cellWidth = static_cast<int>(std::trunc(sprite.width));
    cellHeight = static_cast<int>(std::trunc(sprite.height));
}

void gcErrorPanel::Release() {
    sprite.Release();
    spriteLock.Release();
    background.Release();
}

KS_VECTOR2 gcErrorPanel::GetSlotPosition(int k) const {
    // Without columns the remainder and the division below would be by zero.
    if (columns <= 0) return {x, y};
    // Slots run left to right, then down: with 5 columns, cells of 30 and gaps of 2, slot 7 is
    // column 2 of row 1, at x + 64 and y + 32.
    return {x + static_cast<float>((k % columns) * (cellWidth + intervalX)),
            y + static_cast<float>((k / columns) * (cellHeight + intervalY))};
}

void gcErrorPanel::OnCellWrong(gcElement*) {
    // count includes the markers still pending, so the limit holds before they appear; with
    // allowance 3 a fourth mistake adds nothing.
    if (count + 1 > allowance) return;
    count += 1;
    auto tick = std::make_unique<KEL::KCBot_Tick>(ping, 0.0f);
    tick->completionUser = this;
    tick->completionFn = &gcErrorPanel::OnTickDone;
    m_pending.push_back(std::move(tick));
}

int gcErrorPanel::OnTickDone(void* self) {
    static_cast<gcErrorPanel*>(self)->AddLock();
    return 0;
}

void gcErrorPanel::AddLock() {
    // The number of shown markers is the index of the next free slot, because markers are added
    // and taken back at the end.
    const KS_VECTOR2 slot = GetSlotPosition(static_cast<int>(m_markers.size()));
    auto marker = std::make_unique<KEL::G_ANIMATION>(sprite);
    if (marker->mesh.transform != nullptr) marker->mesh.transform->position = KS_VECTOR3{slot.x, slot.y, 0.0f};
    marker->Start();
    m_markers.push_back(std::move(marker));
}

void gcErrorPanel::OnOpenUndone(const std::vector<gcElement*>* cells) {
    if (cells == nullptr) return;
    for (const gcElement* cell : *cells) {
        if (cell == nullptr || cell->correct) continue;
        // The newest mark goes first, and a tick not yet ended is newer than a shown marker. A
        // wrong cell with nothing left to take does not lower the count.
        if (!m_pending.empty()) {
            m_pending.pop_back();
        } else if (!m_markers.empty()) {
            m_markers.pop_back();
        } else {
            continue;
        }
        count = std::max(count - 1, 0);
    }
}

void gcErrorPanel::Reset() {
    m_markers.clear();
    m_pending.clear();
}

void gcErrorPanel::Update() {
    if (hasBackground) background.Update();
    for (auto& marker : m_markers) marker->Update();
    while (!m_pending.empty()) {
        // The tick's callback adds a marker; the tick itself leaves after.
        KEL::KCBot_Tick* front = m_pending.front().get();
        if (front->Message(MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr) != MSG_RESULT_DONE) break;
        // The callback ran inside Message, so the front is removed only if it is still the tick
        // that ended.
        if (!m_pending.empty() && m_pending.front().get() == front) m_pending.pop_front();
    }
}

void gcErrorPanel::OnMessage(const Tokens& tokens) {
    if (tokens.size() >= 2 && tokens[0] == "is_visible") visible = KEL::StringToBool(tokens[1]);
}

void gcErrorPanel::Draw() {
    if (!visible) return;
    if (hasBackground) background.Draw();
    for (auto& marker : m_markers) marker->Draw();
    const int last = columns * rows - 1;
    // With 5 columns, 2 rows and allowance 3, slots 9 down to 3 show a lock; an allowance of 10 or
    // more draws none.
    for (int k = last; k >= std::max(allowance, 0); --k) {
        const KS_VECTOR2 slot = GetSlotPosition(k);
        KEL::DrawMeshAt(&spriteLock.mesh, slot.x, slot.y, 0.0f, 1.0f, 1.0f);
    }
}
