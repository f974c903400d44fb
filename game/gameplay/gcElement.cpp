#include "game/gameplay/gcElement.h"

#include "engine/platform/KCFrameTimer.h"

namespace {

// Waits `time` seconds of updates, then opens the cell. Like every delayed
// bot it starts on its first update and counts the frame time from the next.
class gcOpenTimer final : public KC_BASE {
public:
    gcOpenTimer(gcElement* cell, float time) : m_cell(cell), m_time(time) { name = "open_timer"; }

    int Message(int msg, float, float, float, void*) override {
        if (msg != MSG_UPDATE) return 0;
        if (!m_started) {
            m_started = true;
            return 0;
        }
        m_elapsed += KEL::g_FrameDelta.load();
        if (m_time > m_elapsed) return 0;
        m_cell->FinishOpen();
        return MSG_RESULT_DONE;
    }

private:
    gcElement* m_cell;
    float m_time;
    float m_elapsed = 0.0f;
    bool m_started = false;
};

}  // namespace

gcElement::gcElement(std::int32_t column_, std::int32_t row_, GEElement::Type type_, float centreX, float centreY,
                     std::int32_t width, std::int32_t height)
    : column(column_), row(row_), type(type_) {
    transform.position = KS_VECTOR3{centreX, centreY, 0.0f};
    rect.left = centreX - static_cast<float>(width) * 0.5f;
    rect.top = centreY - static_cast<float>(height) * 0.5f;
    rect.width = width;
    rect.height = height;
}

gcElement::~gcElement() {
    for (KC_BASE* bot : botQueue) delete bot;
}

bool gcElement::Open(GEElement::Type tool, void* owner, OpenCallback callback, float delay) {
    if (opened || IsBusy()) return false;
    pendingOwner = owner;
    pendingCallback = callback;
    botQueue.push_back(new gcOpenTimer(this, delay));
    correct = type == tool;
    return true;
}

void gcElement::FinishOpen() {
    opened = true;
    if (pendingCallback != nullptr) pendingCallback(pendingOwner, this, correct);
}

void gcElement::StepBots() {
    if (botQueue.empty()) return;
    KC_BASE* bot = botQueue.front();
    if (bot->Message(MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr) != MSG_RESULT_DONE) return;
    // The front may have changed meanwhile only if the bot was not the one
    // that answered; remove exactly the bot that finished.
    for (auto it = botQueue.begin(); it != botQueue.end(); ++it) {
        if (*it == bot) {
            botQueue.erase(it);
            break;
        }
    }
    delete bot;
}
