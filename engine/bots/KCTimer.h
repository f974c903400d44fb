#pragma once
// A one-shot timer: after `interval` seconds of updates it calls its callback
// once and finishes. MSG_FINISH makes it fire at its next update.
#include "engine/bots/KC_BASE.h"

namespace KEL {

class KCTimer : public KC_BASE {
public:
    void* user;
    int (*fn)(void*);  // may be null
    float interval;
    float elapsed = 0.0f;
    std::uint8_t active = 1;

    KCTimer(float interval, int (*fn)(void*), void* user);

    int Message(int msg, float a, float b, float c, void* param) override;
};

}  // namespace KEL
