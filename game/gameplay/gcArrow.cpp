/*
 * Works out where a tutorial arrow's head belongs and draws the picture behind that point. Aim
 * turns the command tokens into a tip and a side, which Set stores while restarting the clock.
 * Draw derives the direction, the turn and the bob from these and the time that Update adds up.
 * The tip is computed once, so a layout that changes afterwards needs a new Aim.
 */
#include "game/gameplay/gcArrow.h"

#include <cmath>

#include "engine/core/KelText.h"
#include "engine/media/G_SPRITE.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcBoardView.h"
#include "game/gameplay/gcControls.h"

namespace {

constexpr float kGap = 6.0f;            // between the arrow's head and its target
constexpr float kBob = 5.0f;            // how far the arrow bobs
constexpr float kBobPerSecond = 1.6f;   // bobs a second
constexpr float kControlHalf = 36.0f;   // a control without a background: half its button
constexpr float kPi = 3.14159265f;

}  // namespace

void gcArrow::Set(float x, float y, From side) {
    tipX = x;
    tipY = y;
    from = side;
    // The bob starts from the middle of its swing, 2.5 pixels back.
    time = 0.0f;
    shown = true;
}

bool gcArrow::Aim(const std::deque<std::string>& tokens, const gcBoardSettings& board, const gcBoardView& view,
                    const gcControls& controls) {
    // Hidden first, so each failing return below leaves no arrow on the screen; the old tip and
    // side stay but are not drawn.
    shown = false;
    if (tokens.empty()) return false;
    const std::string& target = tokens[0];
    const std::string argument = tokens.size() > 1 ? tokens[1] : std::string();
    if (target == "row") {
        const int row = KEL::StringToInt(argument);
        if (row < 0 || row >= board.rows) return false;
        // At the row's clues, from the left of the clue strip.
        const float depth = view.leftEar.background.width > 0.0f ? view.leftEar.background.height : 0.0f;
        // A strip without a background counts as depth 0, which puts the tip just outside the
        // board. With the corner at 200 and a depth of 80 the tip is at 114.
        Set(board.cornerX - depth - kGap, board.CellCentreY(row), From::Left);
    } else if (target == "column") {
        const int column = KEL::StringToInt(argument);
        if (column < 0 || column >= board.columns) return false;
        // At the column's clues, from above the clue strip.
        const float depth = view.upEar.background.width > 0.0f ? view.upEar.background.height : 0.0f;
        Set(board.CellCentreX(column, 0), board.cornerY - depth - kGap, From::Above);
    } else if (target == "cell") {
        // Starts outside the grid, so a number the parse does not set fails the range check.
        int point[2] = {-1, -1};
        KEL::ParseIntPair(point, argument.c_str());
        if (point[0] < 0 || point[0] >= board.columns || point[1] < 0 || point[1] >= board.rows) return false;
        // The tip stays above the cell's top edge: a centre at y = 112 with a height of 24 gives
        // 112 - 12 - 6 = 94.
        Set(board.CellCentreX(point[0], point[1]),
            board.CellCentreY(point[1]) - static_cast<float>(board.cellHeight) * 0.5f - kGap, From::Above);
    } else if (target == "control") {
        for (const auto& entry : controls.controls) {
            const gcControl_Base* control = entry.second.get();
            if (control == nullptr || control->name != argument) continue;
            float x = control->transform.position.x;
            float y = control->transform.position.y;
            float half = kControlHalf;
            if (const auto* hint = dynamic_cast<const gcControl_ButtonHint*>(control)) {
                // The counter slides; it rests at its shown place.
                x += hint->shownPosition.x;
                y += hint->shownPosition.y;
                if (hint->counter.width > 0.0f) half = hint->counter.width * 0.5f;
            } else if (const auto* store = dynamic_cast<const gcControl_ButtonStore*>(control)) {
                // The store button is also aimed at by its shown place, but keeps the default half
                // width even when it has a background.
                x += store->shownPosition.x;
                y += store->shownPosition.y;
            } else if (control->background != nullptr && control->background->width > 0.0f) {
                half = control->background->width * 0.5f;
            }
            // The controls stand in the right-hand column: from their left.
            Set(x - half - kGap, y, From::Left);
            return true;
        }
        return false;
    } else if (target == "mistakes") {
        const gcErrorPanel& panel = view.errors;
        // An empty panel has no last slot, and the index below would be -1.
        if (panel.columns <= 0 || panel.rows <= 0) return false;
        const KS_VECTOR2 last = panel.GetSlotPosition(panel.columns * panel.rows - 1);
        // The panel stands at the top left: from its right.
        Set(last.x + static_cast<float>(panel.cellWidth) + kGap,
            (panel.y + last.y + static_cast<float>(panel.cellHeight)) * 0.5f, From::Right);
    } else {
        return false;
    }
    return true;
}

void gcArrow::Draw(KEL::G_SPRITE* arrow) const {
    if (!shown || arrow == nullptr || arrow->mesh.transform == nullptr) return;
    // The direction from the arrow to its target, with y growing downwards; the angle turns the
    // right-pointing picture the same way.
    float dx = 1.0f;
    float dy = 0.0f;
    float angle = 0.0f;
    switch (from) {
        case From::Left: break;
        case From::Right: dx = -1.0f; angle = kPi; break;
        case From::Above: dx = 0.0f; dy = 1.0f; angle = kPi * 0.5f; break;
        case From::Below: dx = 0.0f; dy = -1.0f; angle = -kPi * 0.5f; break;
    }
    // Runs from 0 to 5 and is never negative, so the head draws back from the tip but does not
    // pass it.
    const float bob = kBob * (0.5f + 0.5f * std::sin(time * kBobPerSecond * 2.0f * kPi));
    // The hot spot is in the middle, so half the width brings the head to the tip. A 40 wide arrow
    // from the left with its tip at 114 is centred between 94 and 89.
    const float back = (arrow->width > 0.0f ? arrow->width * 0.5f : 0.0f) + bob;
    KEL::DrawMeshAt(&arrow->mesh, tipX - dx * back, tipY - dy * back, angle, 1.0f, 1.0f);
}
