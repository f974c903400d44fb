#pragma once
// One cell of the board: where it is, what it is, whether it was opened and
// with which result, and the queue of bots that delays its opening.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/bots/KC_BASE.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "game/gameplay/GEElement.h"

class gcBoardSettings;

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
    KEL::G_SPRITE fillSelection;   // over the cell while selected with the fill tool
    KEL::G_SPRITE crossSelection;  // ... with the cross tool
    KEL::G_ANIMATION square;       // the opened filled cell
    KEL::G_ANIMATION cross;        // the opened cell of another type
    KEL::G_ANIMATION effect;       // set by the effect bots
    // The process's mark of what the cell's updates have to do (the bits
    // below); null for a cell outside a process.
    static constexpr std::uint8_t kAwakeBots = 1;
    static constexpr std::uint8_t kAwakeAnimations = 2;
    std::uint8_t* awake = nullptr;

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
    // Completes a scheduled reveal: opened, the square (filled) or cross
    // (empty) animation started, then the pending callback.
    void FinishOpen();
    // Takes copies of the board's "square" and "cross" animations (drawn at
    // the cell's size) and its two selection sprites, all carried by the
    // cell's transform.
    void AttachVisuals(const gcBoardSettings& board);
    // Drops the textures of the cell's sprites and animations.
    void ReleaseVisuals();
    // Plays a copy of the animation on the cell, drawn at the cell's size.
    void PlayEffect(const KEL::G_ANIMATION& animation);
    // Sizes a cell picture (one cell per frame) to the cell's rectangle.
    void FitToCell(KEL::G_ANIMATION& animation) const;
    // The animation a reveal of this cell plays: the square (filled), the
    // cross (empty); null for another type.
    KEL::G_ANIMATION* RevealAnimation();
    // Advances the square, cross and effect animations by one frame.
    void UpdateAnimations();
    // One step of the bot queue: the front bot gets MSG_UPDATE and is
    // deleted when it answers MSG_RESULT_DONE.
    void StepBots();
    // What an update of the cell still has to do: its queued bots, its
    // playing animations (kAwake... bits; 0: the update would do nothing).
    std::uint8_t Work() const {
        return static_cast<std::uint8_t>((botQueue.empty() ? 0 : kAwakeBots) |
                                         (square.playing || cross.playing || effect.playing ? kAwakeAnimations : 0));
    }
    // Marks work for the process's updates.
    void Wake(std::uint8_t work) {
        if (awake != nullptr) *awake |= work;
    }
};

// Puts the cells in random order with the C runtime's rand() (never seeded
// by the game), the way bonus cells and the random effect pick theirs.
void gcShuffleCells(std::vector<gcElement*>& cells);
