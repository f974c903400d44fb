#pragma once
// One cell of the board: where it is, what it is, whether it was opened and
// with which result, and the queue of bots that delays its opening.
#include <cstdint>
#include <deque>

#include "engine/bots/KC_BASE.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "game/gameplay/GEElement.h"

class gcElement {
public:
    // Told when a scheduled open completes: (owner, cell, correct).
    using OpenCallback = void (*)(void* owner, gcElement* cell, bool correct);

    struct Rect {
        float left = 0.0f;
        float top = 0.0f;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    std::int32_t column = 0;
    std::int32_t row = 0;
    GEElement::Type type = GEElement::EMPTY;
    KS_TRANSFORM3 transform;  // position: the cell's centre
    void* pendingOwner = nullptr;
    OpenCallback pendingCallback = nullptr;
    // Run front to back, one step per process update; owned.
    std::deque<KC_BASE*> botQueue;
    bool blocked = false;
    bool bonus = false;
    bool opened = false;
    bool correct = false;  // the tool of the latest open equals the type
    Rect rect;

    gcElement(std::int32_t column, std::int32_t row, GEElement::Type type, float centreX, float centreY,
              std::int32_t width, std::int32_t height);
    gcElement(const gcElement&) = delete;
    gcElement& operator=(const gcElement&) = delete;
    ~gcElement();

    bool IsFilled() const { return type == GEElement::FILLED; }
    // Bots are waiting in the queue.
    bool IsBusy() const { return !botQueue.empty(); }

    // Schedules the reveal: after `delay` seconds of updates FinishOpen runs
    // and the callback is told. Refused (false, nothing changes) when the
    // cell is opened or busy.
    bool Open(GEElement::Type tool, void* owner, OpenCallback callback, float delay);
    // Completes a scheduled reveal: opened, then the pending callback.
    void FinishOpen();
    // One step of the bot queue: the front bot gets MSG_UPDATE and is
    // deleted when it answers MSG_RESULT_DONE.
    void StepBots();
};
