#pragma once
// The board of the loaded level: cell size, grid, blocks and the shift at
// every block boundary, the board's centre and the geometry derived from
// them, the bonus count, and the descriptions of the board's three sprites.
// One object serves every level of a level controller.
#include <cstdint>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE.h"
#include "engine/media/KCFontLibrary.h"

class gcBoardSettings {
public:
    // Larger grids are refused.
    static constexpr std::int32_t kMaxSide = 200;

    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t shiftX = 0;  // added at every block boundary; negative: a gap
    std::int32_t shiftY = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t blockWidth = 0;   // cells per block along x; 0: no blocks
    std::int32_t blockHeight = 0;  // cells per block along y; 0: no blocks
    std::int32_t boardWidth = 0;   // derived
    std::int32_t boardHeight = 0;
    float positionX = 0.0f;  // centre of the board
    float positionY = 0.0f;
    float cornerX = 0.0f;  // derived: top-left corner of the board
    float cornerY = 0.0f;
    float originX = 0.0f;  // derived: corner minus block shift
    float originY = 0.0f;
    std::uint32_t bonuses = 0;
    std::int32_t blockColumns = 0;  // derived: blocks along x (0 without blocks)
    std::int32_t blockRows = 0;
    // Drawn under every block, and over a selected cell for each tool. Their
    // textures come with Restore, when the level screen is shown.
    KEL::G_SPRITE blockSprite;
    KEL::G_SPRITE fillSelection;
    KEL::G_SPRITE crossSelection;
    // The gameplay's effect animations by name ("square", "cross",
    // "end_level", "hint", "money" ...).
    std::map<std::string, KEL::G_ANIMATION> animations;
    // The gameplay's effect settings ("open_delay", "end_level_time" ...).
    KCPropertyMap settings;
    // Draws the running numbers over a selection of two or more cells.
    KS_FONT_STYLE selectedFont;

    // How the level lays out its clue numbers for its cell size: the font,
    // the distance from the board edge to the nearest number and between
    // two numbers of a line, and the depth of the row strip (left of the
    // board) and the column strip (above it). From the optional "clues"
    // child of "settings"; without it (or with a part missing or not
    // positive) `given` is false and the gameplay's "numbers" and "ambient"
    // documents decide.
    struct ClueLayout {
        bool given = false;
        std::string font;
        std::int32_t first = 0;
        std::int32_t step = 0;
        std::int32_t rowDepth = 0;
        std::int32_t columnDepth = 0;
    };
    ClueLayout clues;

    // Reads a level's "settings" element. Refused (false, nothing changed,
    // `error` says why) when an attribute or sprite child is missing, a cell
    // or grid size is not positive, the grid is over kMaxSide on a side, a
    // block size is negative, a shift leaves no room for a block, the
    // position is not finite or the board does not fit in 32 bits. A number
    // pair with fewer than two numbers keeps the field's earlier value.
    bool Load(pugi::xml_node settingsNode, std::string* error = nullptr);

    // The centre of a cell as the level places it.
    float CellCentreX(std::int32_t column, std::int32_t row) const;
    float CellCentreY(std::int32_t row) const;

    // The cell drawn under a point: false over a block gap, outside the
    // grid, or for a point that is not finite.
    bool HitTest(float x, float y, std::int32_t* column, std::int32_t* row) const;

    // The open delay step in seconds ("open_delay", 0 when missing).
    float OpenDelay() const;
};
