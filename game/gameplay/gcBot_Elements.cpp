/*
 * Plays effect animations over groups of cells and performs scripted drags through gcProcess.
 * Constructors work out the timing, and Tick advances the bot, returning 0 while it runs and
 * MSG_RESULT_DONE once it is over. Finish holds the closing work and the completion callback,
 * whether Tick reaches it or it is called early; the sweep instead completes from its Tick. The
 * bots keep raw pointers to cells or to the process, which must outlive them.
 */
#include "game/gameplay/gcBot_Elements.h"

#include <algorithm>
#include <cstdlib>

#include "engine/bots/KCBot_LerpT.h"
#include "game/gameplay/gcElement.h"

float gcAnimationLength(const KEL::G_ANIMATION& animation) {
    // The negated comparison also sends a NaN rate to 0. 12 frames at 24 fps last 0.5 seconds.
    if (!(animation.fps > 0.0f)) return 0.0f;
    return static_cast<float>(animation.frameCount) / animation.fps;
}

namespace {

void StopEffects(const std::vector<gcElement*>& cells) {
    for (gcElement* cell : cells) {
        if (cell != nullptr) cell->effect.playing = false;
    }
}

// The sign of the cross product (b - a) x (p - a).
float Side(const KS_VECTOR2& a, const KS_VECTOR2& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Each segment's ends lie strictly on opposite sides of the other.
bool ProperlyCrosses(const KS_VECTOR2& a, const KS_VECTOR2& b, const gcElement& cell) {
    // The cell is represented by its diagonal from top-left to bottom-right, which the sweep line,
    // running from lower left to upper right, cuts across. The strict comparisons mean that just
    // touching an end does not count.
    const float x1 = cell.rect.left;
    const float y1 = cell.rect.top;
    const float x2 = cell.rect.left + static_cast<float>(cell.rect.width);
    const float y2 = cell.rect.top + static_cast<float>(cell.rect.height);
    const float d1 = Side(a, b, x1, y1);
    const float d2 = Side(a, b, x2, y2);
    const KS_VECTOR2 c{x1, y1};
    const KS_VECTOR2 d{x2, y2};
    const float d3 = Side(c, d, a.x, a.y);
    const float d4 = Side(c, d, b.x, b.y);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

}  // namespace

// ---- cell effect ----

gcBot_ElementsEffect_Cell::gcBot_ElementsEffect_Cell(float time, float delay, float pause,
                                                     const std::vector<gcElement*>& cells_,
                                                     const KEL::G_ANIMATION& animation_)
    : KCBot(delay), animation(animation_), length(gcAnimationLength(animation_)), cells(cells_) {
    name = "gcBot_ElementsEffect_Cell";
    // Only the sign of the time matters here. With a length of 0.5 and a pause of 1, a repeating
    // bot starts over every 1.5 seconds.
    if (time <= 0.0f) {
        repeat = true;
        period = length + pause;
    }
}

void gcBot_ElementsEffect_Cell::Play() {
    for (gcElement* cell : cells) {
        if (cell != nullptr) cell->PlayEffect(animation);
    }
    elapsed = 0.0f;
}

void gcBot_ElementsEffect_Cell::Start() {
    Play();
}

int gcBot_ElementsEffect_Cell::Tick(float dt) {
    elapsed += dt;
    if (repeat) {
        if (elapsed >= period) Play();
        return 0;
    }
    if (elapsed < length) return 0;
    Finish();
    return MSG_RESULT_DONE;
}

void gcBot_ElementsEffect_Cell::Finish() {
    StopEffects(cells);
    CallCompletion();
}

// ---- sweep ----

gcBot_ElementsEffect_Line::gcBot_ElementsEffect_Line(const std::vector<gcElement*>& cells_,
                                                     const KEL::G_ANIMATION* animation_, float time, float delay)
    : KCBot(delay), animation(animation_), duration(Duration(time)), cells(cells_) {
    name = "gcBot_ElementsEffect_Line";
    // Tick dereferences the cells without a test, so nulls are dropped here. With no cells left no
    // lerp is made, and the first Tick completes the bot.
    cells.erase(std::remove(cells.begin(), cells.end(), nullptr), cells.end());
    if (cells.empty()) return;
    const KS_VECTOR3 first = cells.front()->transform.position;
    const KS_VECTOR3 last = cells.back()->transform.position;
    // Takes the first cell as the upper left one and the last as the lower right one. For centres
    // (100, 100) and (300, 200) h is 200: the line starts as (-100, 300) to (300, -100) and ends
    // as (100, 500) to (500, 100), through (300, 300).
    const float h = std::max(last.y - first.y, last.x - first.x);
    p1 = {first.x - h, first.y + h};
    p2 = {first.x + h, first.y - h};
    // The lines wait the same delay as the sweep, so they slide only once it
    // has started.
    for (auto [point, to] : {std::pair{&p1, KS_VECTOR2{first.x, first.y + 2.0f * h}},
                             std::pair{&p2, KS_VECTOR2{first.x + 2.0f * h, first.y}}}) {
        auto* lerp = new KCBot_LerpT<KS_VECTOR2>(*point, to, duration, point, delay);
        lerp->owner = &children;
        children.objects.push_back(lerp);
    }
}

int gcBot_ElementsEffect_Line::Tick(float) {
    bool running = false;
    // The two lerps are the sweep's clock: once no child is left, the line has arrived, and cells
    // not crossed by then do not play.
    for (const KC_BASE* child : children.objects) running = running || child != nullptr;
    if (!running) {
        CallCompletion();
        return MSG_RESULT_DONE;
    }
    for (std::size_t i = 0; i < cells.size();) {
        gcElement* cell = cells[i];
        if (ProperlyCrosses(p1, p2, *cell)) {
            if (animation != nullptr) cell->PlayEffect(*animation);
            // Removal makes the cell play once, though the line may cross it for several ticks.
            // The index stays, as the next cell has moved into its place.
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return 0;
}

// ---- random ----

gcBot_ElementsEffect_Random::gcBot_ElementsEffect_Random(float time, float delay, float step_,
                                                         const std::vector<gcElement*>* source_,
                                                         const KEL::G_ANIMATION* animation_)
    : KCBot(delay), animation(animation_), source(source_), forever(time <= 0.0f), totalTime(time), step(step_) {
    name = "gcBot_ElementsEffect_Random";
    NewRound();
}

gcBot_ElementsEffect_Random::gcBot_ElementsEffect_Random(float time, float delay, float step_,
                                                         const std::vector<gcElement*>& ownCells_,
                                                         const KEL::G_ANIMATION* animation_)
    : KCBot(delay), animation(animation_), ownCells(ownCells_), source(&ownCells), forever(time <= 0.0f),
      totalTime(time), step(step_) {
    name = "gcBot_ElementsEffect_Random";
    NewRound();
}

void gcBot_ElementsEffect_Random::NewRound() {
    // A round works on a copy, so changes to the source list show from the next round on.
    pending = source != nullptr ? *source : std::vector<gcElement*>();
    gcShuffleCells(pending);
}

int gcBot_ElementsEffect_Random::Tick(float dt) {
    stepTimer += dt;
    if (stepTimer >= step) {
        // Time is counted even when no cell is left to play, so a timed bot with an empty list
        // still ends.
        timeUsed += stepTimer;
        stepTimer = 0.0f;
        if (!pending.empty()) {
            gcElement* cell = pending.back();
            pending.pop_back();
            if (cell != nullptr && animation != nullptr) cell->PlayEffect(*animation);
        }
    }
    if (!pending.empty()) return 0;
    // Tested between rounds, so a round that has begun is played out. With 10 cells, a step of 0.5
    // and a time of 12, rounds end at about 5, 10 and 15 seconds, and the third is the last.
    if (forever || timeUsed <= totalTime) {
        NewRound();
        return 0;
    }
    Finish();
    return MSG_RESULT_DONE;
}

void gcBot_ElementsEffect_Random::Finish() {
    if (source != nullptr) StopEffects(*source);
    CallCompletion();
}

// ---- scripted drags ----

gcBot_ElementsFill::gcBot_ElementsFill(gcCellPoint a, gcCellPoint b, float time, float delay, gcProcess* process_,
                                       GEElement::Type tool_)
    : KCBot(delay), tool(tool_), current(a), end(b), process(process_) {
    name = "gcBot_ElementsFill";
    // UnitStep may move `end` onto A's row or column. The distance is taken from the original B,
    // but along the longer axis, which is the one kept: from column 2, row 3 to column 7, row 5
    // there are 5 steps, 0.2 seconds each for a time of 1.
    unit = gcProcess::UnitStep(a, &end);
    const std::int64_t distance = std::max(std::llabs(static_cast<std::int64_t>(b.column) - a.column),
                                           std::llabs(static_cast<std::int64_t>(b.row) - a.row));
    stepTime = distance > 0 ? time / static_cast<float>(distance) : time;
}

void gcBot_ElementsFill::Start() {
    if (process != nullptr) process->BeginSelectionAt(tool, current, true);
}

int gcBot_ElementsFill::Tick(float dt) {
    elapsed += dt;
    if (elapsed < stepTime) return 0;
    // The remainder is dropped and a tick adds at most one cell, so the drag cannot outrun the
    // updates.
    elapsed = 0.0f;
    // Tested before moving, so the full selection stands for one more step before Finish.
    if (current == end) {
        Finish();
        return MSG_RESULT_DONE;
    }
    current.column += unit.column;
    current.row += unit.row;
    if (process != nullptr) process->ExtendSelection(tool, current, true);
    return 0;
}

bool gcBot_ElementsFill::ReachEnd() {
    // Finish can come from Tick or from the finish message; the flag lets the first through, so
    // the cells open and the callback runs once.
    if (m_finished) return false;
    m_finished = true;
    if (process != nullptr) process->ExtendSelection(tool, end, true);
    return true;
}

void gcBot_ElementsFill::Finish() {
    if (!ReachEnd()) return;
    if (process != nullptr) process->ApplySelection(tool, true);
    CallCompletion();
}

// The inherited Tick ends here too, as Finish is virtual. Without ApplySelection the cells stay
// selected.
void gcBot_ElementsSelection::Finish() {
    if (!ReachEnd()) return;
    CallCompletion();
}
