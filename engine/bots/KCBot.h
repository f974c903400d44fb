#pragma once
// The composite bots: a bot owns a list of child bots, waits its start delay
// through a timer kept in that list, then calls Start once and Tick every
// frame until Tick answers MSG_RESULT_DONE.
#include <cstdint>

#include "engine/bots/KCBotList.h"
#include "engine/bots/KC_BASE.h"
#include "engine/core/KelTypes.h"

struct KS_TRANSFORM3;
class KCPropertyMap;

namespace KEL {

class KC_GUI_OBJECT;

class KCBot : public KC_BASE {
public:
    // Called by the subclasses when they finish (when the function is set).
    void* completionUser = nullptr;
    int (*completionFn)(void*) = nullptr;
    KCBotList children;  // owned
    // The current step: waiting for the delay, then running.
    int (KCBot::*tickStep)(float dt);
    float delay;

    explicit KCBot(float delay);
    ~KCBot() override;

    // MSG_UPDATE runs the current step; MSG_FINISH calls Finish. Other
    // messages (MSG_SET_CALLBACK included) answer 0.
    int Message(int msg, float a, float b, float c, void* param) override;

    // Called once when the start delay has run out.
    virtual void Start() {}
    // One running frame; MSG_RESULT_DONE when finished.
    virtual int Tick(float dt) = 0;
    // Jumps to the end state.
    virtual void Finish() = 0;

protected:
    void CallCompletion();

private:
    int TickDelay(float dt);
    int TickRunning(float dt);
    static int OnDelayElapsed(void* self);
};

// Moves a transform's x and y from begin to end over `time`.
class KCBot_Move : public KCBot {
public:
    KS_VECTOR3 begin;
    KS_VECTOR3 end;
    float time;
    float elapsed = 0.0f;
    KS_TRANSFORM3* transform;  // not owned

    // Puts the transform's x and y at begin at once.
    KCBot_Move(KS_TRANSFORM3* transform, const KS_VECTOR3& begin, const KS_VECTOR3& end, float time, float delay);
    // Keys "delay", "time", "position_begin", "position_end", applied to the
    // object's transform; null (logged) without an object.
    static KCBot_Move* CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object);

    int Tick(float dt) override;
    void Finish() override { elapsed = time; }
};

// Moves a transform back and forth between begin and end forever, waiting
// the step delay before every leg after the first; the completion callback
// is called after every leg.
class KCBot_MoveLoop : public KCBot {
public:
    KS_VECTOR3 begin;
    KS_VECTOR3 end;
    float time;
    float stepDelay;
    bool towardEnd = true;  // the current destination is end (else begin)
    KS_TRANSFORM3* transform;

    KCBot_MoveLoop(KS_TRANSFORM3* transform, const KS_VECTOR3& begin, const KS_VECTOR3& end, float time,
                   float stepDelay, float delay);
    // Keys "delay_step", "delay", "time", "position_end", "position_begin".
    static KCBot_MoveLoop* CreateFromProperties(const KCPropertyMap& properties, KC_GUI_OBJECT* object);

    void Start() override;
    int Tick(float dt) override;
    void Finish() override { children.Clear(); }

private:
    void AddLeg(const KS_VECTOR3& from, const KS_VECTOR3& to, float legDelay);
    static int OnLegDone(void* self);
};

// For the creators from property maps: the float view under the key, 0 when
// missing; whether the object is there (a missing one is logged).
float ReadBotFloat(const KCPropertyMap& properties, const char* key);
bool CheckBotObject(const KC_GUI_OBJECT* object, const char* bot);

// Linear interpolation of the lerp bots' values.
inline float LerpValue(float from, float to, float u) { return from + (to - from) * u; }
inline KS_COLORf LerpValue(const KS_COLORf& from, const KS_COLORf& to, float u) {
    return {LerpValue(from.r, to.r, u), LerpValue(from.g, to.g, u), LerpValue(from.b, to.b, u),
            LerpValue(from.a, to.a, u)};
}

// Hands a value going from `from` to `to` over `time` to a setter each frame;
// finishing hands `to` and calls the completion callback, once.
template <class T>
class KCBot_LerpTick : public KCBot {
public:
    using Setter = void (*)(void* user, T* value);

    T from;
    T to;
    T value;
    float time;
    float elapsed = 0.0f;
    void* setterUser;
    Setter setter;

    KCBot_LerpTick(const T& from_, const T& to_, float time_, void* setterUser_, Setter setter_,
                   float delay_ = 0.0f)
        : KCBot(delay_), from(from_), to(to_), value(from_), time(time_), setterUser(setterUser_),
          setter(setter_) {}

    int Tick(float dt) override {
        if (m_finished) return MSG_RESULT_DONE;
        elapsed += dt;
        if (time <= elapsed) {
            Finish();
            return MSG_RESULT_DONE;
        }
        const float u = elapsed / time;
        value = u <= 0.0f ? from : u >= 1.0f ? to : LerpValue(from, to, u);
        if (setter != nullptr) setter(setterUser, &value);
        return 0;
    }

    void Finish() override {
        if (m_finished) return;  // a second finish neither sets nor calls again
        m_finished = true;
        value = to;
        if (setter != nullptr) setter(setterUser, &value);
        CallCompletion();
    }

private:
    bool m_finished = false;
};

// A scale pulse: grows from the start scale to the end scale, then swings
// around it with a damped sine.
class KCBot_Blob : public KCBot {
public:
    KS_TRANSFORM3* transform;
    float duration;
    float elapsed = 0.0f;
    float frequency;
    float amplitude;
    float damping;
    float startScale;
    float endScale;
    bool grown = false;
    bool loop = false;

    // Sets the transform's x and y scale to the start scale, z to 1.
    KCBot_Blob(float duration, float amplitude, KS_TRANSFORM3* transform, float frequency, float damping,
               float startScale, float endScale, float delay);

    int Tick(float dt) override;
    void Finish() override;
};

// Waits `time` seconds after its delay, then calls the completion callback.
class KCBot_Tick : public KCBot {
public:
    float time;
    float elapsed = 0.0f;

    KCBot_Tick(float time, float delay);

    int Tick(float dt) override;
    void Finish() override { elapsed = time; }
};

}  // namespace KEL

using KEL::KCBot;
