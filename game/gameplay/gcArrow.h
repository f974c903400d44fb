#pragma once
// The arrow a tutorial step puts on the level screen to show what its text
// talks about: a row's or a column's clues, a cell, one of the level's
// controls or the mistakes panel. The arrow's place is worked out from the
// board and the controls as they are laid out, so it follows a board of any
// cell size and clue depth. It bobs towards its target until it is taken
// away.
//
// Commands (the tokens after "arrow"): "row" n, "column" n, "cell" "x y",
// "control" name (the control's message name: "check_mode", "hint",
// "pause", "reset_selection", "store"), "mistakes", "off".
#include <deque>
#include <string>

namespace KEL {
class G_SPRITE;
}
class gcBoardSettings;
class gcBoardView;
class gcControls;

class gcArrow {
public:
    // The side the arrow comes from; it points the other way.
    enum class From { Left, Right, Above, Below };

    // Aims at the target the tokens name; an unknown target, a line or a
    // cell outside the grid or a missing control hides the arrow (false).
    bool Aim(const std::deque<std::string>& tokens, const gcBoardSettings& board, const gcBoardView& view,
             const gcControls& controls);
    void Hide() { shown = false; }
    void Update(float dt) { time += dt; }
    // The arrow picture points to the right, its hot spot in the middle.
    void Draw(KEL::G_SPRITE* arrow) const;

    bool shown = false;
    float tipX = 0.0f;  // the point the arrow's head touches
    float tipY = 0.0f;
    From from = From::Left;
    float time = 0.0f;

private:
    void Set(float x, float y, From side);
};
