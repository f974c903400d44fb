#pragma once
// Staged effect sequencers: a queue of stages, each a list of bots that run
// together; a stage ends when its last bot has finished and the next stage
// starts at the next update. The typed sequencer calls an end callback with
// a target of its type when each stage ends.
#include <deque>
#include <memory>

#include "engine/bots/KCBotList.h"

namespace KEL {

class G_EFFECT_BASE {
public:
    G_EFFECT_BASE() = default;
    G_EFFECT_BASE(const G_EFFECT_BASE&) = delete;
    G_EFFECT_BASE& operator=(const G_EFFECT_BASE&) = delete;
    // Deletes the bots of every stage without running them further.
    virtual ~G_EFFECT_BASE();

    // Ticks the front stage. False without a stage; true when the front
    // stage has no bots left.
    virtual bool Update();
    // Appends an empty stage.
    virtual void AddStage();

    // The last stage, where new bots go; null without a stage.
    KCBotList* LastStage();
    // Appends a bot to the last stage (the list owns it); deleted at once
    // when there is no stage.
    void AddBot(KC_BASE* bot);
    std::size_t StageCount() const { return m_stages.size(); }

protected:
    void PopStage();

private:
    std::deque<std::unique_ptr<KCBotList>> m_stages;
};

// A sequencer whose stages end with a callback of (object, target).
template <class Target>
class G_EFFECT_T : public G_EFFECT_BASE {
public:
    using Callback = void (*)(void* object, Target target);

    // Appends a stage with its end callback (may be null) and target.
    void AddStage(Target target, void* object, Callback callback) {
        G_EFFECT_BASE::AddStage();
        m_ends.push_back({target, object, callback});
    }
    void AddStage() override { AddStage(Target{}, nullptr, nullptr); }

    // True when the last stage has ended. The callback of a stage that ends
    // runs after the stage was taken off, so it may add stages.
    bool Update() override {
        if (!G_EFFECT_BASE::Update()) return false;
        const End end = m_ends.front();
        m_ends.pop_front();
        PopStage();
        if (end.callback != nullptr) end.callback(end.object, end.target);
        return StageCount() == 0;
    }

private:
    struct End {
        Target target;
        void* object;
        Callback callback;
    };
    std::deque<End> m_ends;
};

}  // namespace KEL

using KEL::G_EFFECT_BASE;
using KEL::G_EFFECT_T;
