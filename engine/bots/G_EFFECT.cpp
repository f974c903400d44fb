/*
 * Keeps a queue of bot lists: new bots join the back and only the front is ticked. Update merely
 * reports a finished front stage; taking it off is left to PopStage.
 */
#include "engine/bots/G_EFFECT.h"

namespace KEL {

G_EFFECT_BASE::~G_EFFECT_BASE() {
    for (auto& stage : m_stages) stage->Clear();
}

// A stage that never got a bot counts as ended on its first update.
bool G_EFFECT_BASE::Update() {
    if (m_stages.empty()) return false;
    KCBotList& front = *m_stages.front();
    front.Tick();
    return front.objects.empty();
}

void G_EFFECT_BASE::AddStage() {
    m_stages.push_back(std::make_unique<KCBotList>());
}

KCBotList* G_EFFECT_BASE::LastStage() {
    return m_stages.empty() ? nullptr : m_stages.back().get();
}

void G_EFFECT_BASE::AddBot(KC_BASE* bot) {
    if (bot == nullptr) return;
    KCBotList* stage = LastStage();
    if (stage == nullptr) {
        delete bot;
        return;
    }
    bot->owner = stage;
    stage->objects.push_back(bot);
}

void G_EFFECT_BASE::PopStage() {
    if (m_stages.empty()) return;
    m_stages.front()->Clear();
    m_stages.pop_front();
}

}  // namespace KEL
