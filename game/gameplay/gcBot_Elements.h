#pragma once
// The puzzle's bots over cells: three that play an animation on cells (all
// together and again, one after another at random, or where a sweeping line
// passes), and two that drag over cells like a player, one of them opening
// what it selected. They wait their start delay, then tick once per process
// update; the finish message (45) jumps to their end.
#include <cstdint>
#include <vector>

#include "engine/bots/KCBot.h"
#include "engine/media/G_ANIMATION.h"
#include "game/gameplay/GEElement.h"
#include "game/gameplay/gcProcess.h"

class gcElement;

// How long one play of the animation lasts: frames / fps (0 for fps at or
// below 0).
float gcAnimationLength(const KEL::G_ANIMATION& animation);

// Plays a copy of the animation on every cell at once. A positive time
// plays it once; a time of 0 or less plays it for ever, starting over every
// animation length + pause seconds.
class gcBot_ElementsEffect_Cell : public KCBot {
public:
    gcBot_ElementsEffect_Cell(float time, float delay, float pause, const std::vector<gcElement*>& cells,
                              const KEL::G_ANIMATION& animation);
    ~gcBot_ElementsEffect_Cell() override = default;

    void Start() override;
    int Tick(float dt) override;
    // Stops the cells' effect animations and calls the completion callback.
    void Finish() override;

    KEL::G_ANIMATION animation;
    float length;  // frames / fps; 0 for fps at or below 0
    float period = 0.0f;
    float elapsed = 0.0f;
    bool repeat = false;
    std::vector<gcElement*> cells;

private:
    void Play();
};

// A line at 45 degrees through the first cell's centre slides towards the
// lower right until it passes through the far corner of the cells' box;
// each cell whose diagonal it crosses plays the animation once. Time 0 or
// less: 5 seconds. The finish message does nothing.
class gcBot_ElementsEffect_Line : public KCBot {
public:
    static constexpr float kDefaultDuration = 5.0f;
    // The sweep's length for a time from data (0 or less: the default).
    static float Duration(float time) { return time > 0.0f ? time : kDefaultDuration; }

    gcBot_ElementsEffect_Line(const std::vector<gcElement*>& cells, const KEL::G_ANIMATION* animation, float time,
                              float delay);

    int Tick(float dt) override;
    void Finish() override {}

    const KEL::G_ANIMATION* animation;  // the board's, not owned
    KS_VECTOR2 p1;
    KS_VECTOR2 p2;
    float duration;
    std::vector<gcElement*> cells;  // the cells not reached yet
};

// Plays the animation on one cell at a time, a step apart, in random order;
// when every cell of a round has played, a new round starts from the source
// list as it is then, as long as at most `time` seconds were used (for ever
// with a time of 0 or less).
class gcBot_ElementsEffect_Random : public KCBot {
public:
    // `source` is read at every round (a process list); the bot keeps a copy
    // of an explicit list itself (`ownCells`).
    gcBot_ElementsEffect_Random(float time, float delay, float step, const std::vector<gcElement*>* source,
                                const KEL::G_ANIMATION* animation);
    gcBot_ElementsEffect_Random(float time, float delay, float step, const std::vector<gcElement*>& ownCells,
                                const KEL::G_ANIMATION* animation);

    int Tick(float dt) override;
    // Stops the effect animation of every cell of the source list and calls
    // the completion callback.
    void Finish() override;

    const KEL::G_ANIMATION* animation;
    std::vector<gcElement*> ownCells;
    const std::vector<gcElement*>* source;
    bool forever;
    float totalTime;
    float step;
    float stepTimer = 0.0f;
    float timeUsed = 0.0f;
    std::vector<gcElement*> pending;

private:
    void NewRound();
};

// A scripted drag from A to B (projected on A's row or column, the longer
// axis winning): the selection begins at A when the delay has run, grows one
// cell per step (time / the distance), and one step after reaching B the
// cells open with the tool like a player's release. Blocked cells are used.
class gcBot_ElementsFill : public KCBot {
public:
    gcBot_ElementsFill(gcCellPoint a, gcCellPoint b, float time, float delay, gcProcess* process,
                       GEElement::Type tool);

    void Start() override;
    int Tick(float dt) override;
    // Extends to the end and opens the selection; once.
    void Finish() override;

    float stepTime;
    GEElement::Type tool;
    gcCellPoint current;
    gcCellPoint end;
    gcCellPoint unit;
    gcProcess* process;
    float elapsed = 0.0f;

protected:
    // Extends to the end; false when finished before.
    bool ReachEnd();

private:
    bool m_finished = false;
};

// The same drag, left selected for the player or the tutorial.
class gcBot_ElementsSelection : public gcBot_ElementsFill {
public:
    using gcBot_ElementsFill::gcBot_ElementsFill;
    // Extends to the end only; once.
    void Finish() override;
};
