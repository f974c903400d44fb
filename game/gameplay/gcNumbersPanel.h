#pragma once
// One strip of clue numbers: the rows' numbers left of the board (runs laid
// out leftwards from the board edge) or the columns' numbers above it (runs
// laid out upwards). Every run's length is printed in one colour while it is
// open and in another once crossed, and a crossed run shows its crossing
// animation over the number.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"
#include "engine/media/G_ANIMATION.h"
#include "game/gameplay/gcNumbers.h"

class KCFont;
class KCFontLibrary;

class gcNumbersPanel {
public:
    static constexpr KS_COLOR kDefaultCrossedColour = 0xFFFFFFFFu;
    static constexpr KS_COLOR kDefaultColour = 0xFFFFCC00u;
    static constexpr int kDefaultInterval = 10;

    // 1: the row panel ("numbersLeft"); 0: the column panel ("numbersUp").
    explicit gcNumbersPanel(int vertical);

    // Reads "font", "font_color", "font_cross", "interval" and
    // "shift_first" (all required) and the node itself as the crossing
    // animation; the board values along the panel's axis. False (nothing
    // kept) without the node or a required attribute.
    bool Load(const pugi::xml_node& node, std::int32_t blockShift, std::int32_t cellSize, std::int32_t lineCount,
              std::int32_t blockSize);
    void SetBoardCorner(float left, float top);
    // Lays the numbers out for a level's own cell size: its clue font, the
    // distance from the board edge to the nearest number, the step between
    // two numbers (also the size of the crossing stroke), each number
    // centred on its line.
    void FitToCell(const std::string& font, std::int32_t first, std::int32_t step);
    // Looks the font name up; a name the library lacks (or no library)
    // leaves no font, and no numbers are drawn.
    void ResolveFont(const KCFontLibrary* library);
    // Drops the font and the crossing animation's texture.
    void Release();
    // Places every run of the lines (one list per row or column): the runs'
    // crossing animations take the panel's look at their places. Null
    // forgets the runs.
    void Layout(const std::vector<gcNumbers::Runs>* runs);
    // Steps the crossing animation of every crossed run.
    void Update();
    // The numbers: the row panel's and the column panel's.
    void DrawRows();
    void DrawColumns();
    // The crossing animation of every crossed run.
    void DrawCrossings();

    // Where run `run` of line `line` is printed (after Layout).
    KS_VECTOR2 RunPosition(std::size_t line, std::size_t run) const;

    KCFont* font = nullptr;
    bool HasRuns() const { return m_runs != nullptr; }
    int vertical;
    KS_COLOR crossedColour = kDefaultCrossedColour;
    KS_COLOR colour = kDefaultColour;
    std::string fontName;
    KEL::G_ANIMATION crossing;  // the template
    KS_VECTOR2 firstShift;
    int interval = kDefaultInterval;
    float boardLeft = 0.0f;
    float boardTop = 0.0f;
    std::int32_t blockShift = 0;
    std::int32_t cellSize = 0;
    std::int32_t lineCount = 0;
    std::int32_t blockSize = 0;

private:
    void DrawNumbers();

    const std::vector<gcNumbers::Runs>* m_runs = nullptr;
    // Per line, the print position of each run.
    std::vector<std::vector<KS_VECTOR2>> m_positions;
};
