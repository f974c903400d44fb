/*
 * Runs bots that move or scale a transform, or just wait, after a start delay. A new bot ticks
 * only its children, among them a timer whose callback, OnDelayElapsed, switches tickStep to
 * TickRunning and calls Start. From then on each update ticks the children and then the class's
 * own Tick, which returns MSG_RESULT_DONE at the end. The move loop is built from child moves,
 * each of which queues the next through its completion callback.
 */
#include "engine/bots/KCBot.h"

#include <cmath>
#include <cstdio>

#include "engine/bots/KCTimer.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelText.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

// The delay is a child timer even when it is zero. Start is left to its callback, since a virtual
// call made here would not reach the derived class.
KCBot::KCBot(float delay_) : tickStep(&KCBot::TickDelay), delay(delay_) {
    auto* timer = new KCTimer(delay, &KCBot::OnDelayElapsed, this);
    timer->owner = &children;
    children.objects.push_back(timer);
}

KCBot::~KCBot() { children.Clear(); }

int KCBot::Message(int msg, float, float, float, void*) {
    switch (msg) {
        case MSG_UPDATE: return (this->*tickStep)(g_FrameDelta.load(std::memory_order_relaxed));
        case MSG_FINISH: Finish(); return 0;
        default: return 0;
    }
}

void KCBot::CallCompletion() {
    if (completionFn != nullptr) completionFn(completionUser);
}

// Returns 0 even on the update in which the timer fires, so the derived Tick first runs on the
// following update.
int KCBot::TickDelay(float) {
    children.Tick();
    return 0;
}

int KCBot::TickRunning(float dt) {
    children.Tick();
    return Tick(dt);
}

int KCBot::OnDelayElapsed(void* self) {
    auto* bot = static_cast<KCBot*>(self);
    bot->tickStep = &KCBot::TickRunning;
    bot->Start();
    return 0;
}

namespace {

// Three numbers; a missing or short value keeps `fallback`.
KS_VECTOR3 ReadVector3(const KCPropertyMap& properties, const char* key, const KS_VECTOR3& fallback) {
    KS_VECTOR3 v = fallback;
    if (const KCProperty* p = properties.Find(key)) ParseVector3(&v, p->text);
    return v;
}

}  // namespace

// A missing key reads as 0, so a move without a time lands on its end in its first tick.
float ReadBotFloat(const KCPropertyMap& properties, const char* key) {
    const KCProperty* p = properties.Find(key);
    return p != nullptr ? p->asFloat : 0.0f;
}

bool CheckBotObject(const KC_GUI_OBJECT* object, const char* bot) {
    if (object != nullptr) return true;
    std::fprintf(stderr, "bots: %s names no widget; skipped\n", bot);
    return false;
}

KCBot_Move::KCBot_Move(KS_TRANSFORM3* transform_, const KS_VECTOR3& begin_, const KS_VECTOR3& end_, float time_,
                       float delay_)
    : KCBot(delay_), begin(begin_), end(end_), time(time_), transform(transform_) {
    // Placed at begin at once, before the delay has run; z is left alone.
    if (transform != nullptr) {
        transform->position.x = begin.x;
        transform->position.y = begin.y;
    }
}

KCBot_Move* KCBot_Move::CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object) {
    if (!CheckBotObject(object, "move")) return nullptr;
    const KS_VECTOR3 here = object->transform->position;
    return new KCBot_Move(object->transform, ReadVector3(properties, "position_begin", here),
                          ReadVector3(properties, "position_end", here), ReadBotFloat(properties, "time"),
                          ReadBotFloat(properties, "delay"));
}

int KCBot_Move::Tick(float dt) {
    elapsed += dt;
    // With time 2, begin.x 100 and end.x 300, elapsed 0.5 gives u = 0.25 and x = 150. From u = 1
    // on, end is written exactly, so a long frame does not overshoot.
    const float u = time > 0.0f ? elapsed / time : 1.0f;
    if (transform != nullptr) {
        if (u <= 0.0f) {
            transform->position.x = begin.x;
            transform->position.y = begin.y;
        } else if (u >= 1.0f) {
            transform->position.x = end.x;
            transform->position.y = end.y;
        } else {
            transform->position.x = begin.x + (end.x - begin.x) * u;
            transform->position.y = begin.y + (end.y - begin.y) * u;
        }
    }
    if (!(elapsed >= time)) return 0;
    CallCompletion();
    return MSG_RESULT_DONE;
}

KCBot_MoveLoop::KCBot_MoveLoop(KS_TRANSFORM3* transform_, const KS_VECTOR3& begin_, const KS_VECTOR3& end_,
                               float time_, float stepDelay_, float delay_)
    : KCBot(delay_), begin(begin_), end(end_), time(time_), stepDelay(stepDelay_), transform(transform_) {}

KCBot_MoveLoop* KCBot_MoveLoop::CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object) {
    if (!CheckBotObject(object, "move loop")) return nullptr;
    const KS_VECTOR3 here = object->transform->position;
    return new KCBot_MoveLoop(object->transform, ReadVector3(properties, "position_begin", here),
                              ReadVector3(properties, "position_end", here), ReadBotFloat(properties, "time"),
                              ReadBotFloat(properties, "delay_step"), ReadBotFloat(properties, "delay"));
}

void KCBot_MoveLoop::Start() { AddLeg(begin, end, 0.0f); }

// Legs tick before this runs, and a finishing leg has already queued its successor, so the list
// does not run empty between legs.
int KCBot_MoveLoop::Tick(float) { return children.objects.empty() ? MSG_RESULT_DONE : 0; }

void KCBot_MoveLoop::AddLeg(const KS_VECTOR3& from, const KS_VECTOR3& to, float legDelay) {
    auto* leg = new KCBot_Move(transform, from, to, time, legDelay);
    leg->completionUser = this;
    leg->completionFn = &KCBot_MoveLoop::OnLegDone;
    leg->owner = &children;
    children.objects.push_back(leg);
}

// Runs inside the finishing leg's Tick, while children is being ticked. The loop's own completion
// is called once per leg, not at an end.
int KCBot_MoveLoop::OnLegDone(void* self) {
    auto* loop = static_cast<KCBot_MoveLoop*>(self);
    loop->towardEnd = !loop->towardEnd;
    // Starting from the present position keeps the new leg's constructor from moving the
    // transform.
    const KS_VECTOR3 here = loop->transform != nullptr ? loop->transform->position : loop->begin;
    loop->AddLeg(here, loop->towardEnd ? loop->end : loop->begin, loop->stepDelay);
    loop->CallCompletion();
    return 0;
}

KCBot_Blob::KCBot_Blob(float duration_, float amplitude_, KS_TRANSFORM3* transform_, float frequency_,
                       float damping_, float startScale_, float endScale_, float delay_)
    : KCBot(delay_), transform(transform_), duration(duration_), frequency(frequency_), amplitude(amplitude_),
      damping(damping_), startScale(startScale_), endScale(endScale_) {
    name = "KCBot_Blob";
    if (transform != nullptr) transform->scale = {startScale, startScale, 1.0f};
}

int KCBot_Blob::Tick(float dt) {
    constexpr float kTwoPi = 6.28318530717958647692f;
    if (elapsed <= duration) {
        const float u = duration > 0.0f ? elapsed / duration : 1.0f;
        float scale;
        if (!grown) {
            // Frequency speeds the growth: from 0 to 1 at frequency 4, the scale reaches 1 at u =
            // 0.25. The sine in the other branch is zero at that point, so the swing takes over
            // from endScale.
            scale = startScale + (endScale - startScale) * u * frequency;
            if (scale >= endScale) grown = true;
        } else {
            // A negative damping would grow the swing without bound; the
            // divisor stays at 0.001 or more.
            const float e = std::fmax(std::exp(kTwoPi * damping * u), 0.001f);
            scale = endScale + amplitude * std::sin(kTwoPi * frequency * u) / e;
        }
        if (transform != nullptr) transform->scale = {scale, scale, 1.0f};
        elapsed += dt;
        return 0;
    }
    // A looping blob starts over without calling its completion.
    if (loop) {
        grown = false;
        elapsed = 0.0f;
        if (transform != nullptr) transform->scale = {startScale, startScale, 1.0f};
        return 0;
    }
    CallCompletion();
    return MSG_RESULT_DONE;
}

// The completion is left to Tick, which makes the call once elapsed has passed duration.
void KCBot_Blob::Finish() {
    if (loop) return;
    elapsed = duration;
    if (transform != nullptr) {
        transform->scale.x = endScale;
        transform->scale.y = endScale;
    }
}

KCBot_Tick::KCBot_Tick(float time_, float delay_) : KCBot(delay_), time(time_) {}

int KCBot_Tick::Tick(float dt) {
    elapsed += dt;
    if (!(time <= elapsed)) {
        // Passes on the time still to wait: 1.5 for time 2 and elapsed 0.5.
        WakeWithin(time - elapsed);
        return 0;
    }
    CallCompletion();
    return MSG_RESULT_DONE;
}

}  // namespace KEL
