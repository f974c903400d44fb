#pragma once
// Everything drawn around the puzzle's cells during a level: a tile under
// every block of cells, a nine-part frame around the board, the two "ear"
// strips that carry the clue numbers (above the board for the columns, left
// of it for the rows) with separators between the cells and the blocks, the
// highlight bands, the mistakes panel and the money earned in the level. Its
// look comes from the gameplay document "ambient", its geometry from the
// level's board settings.
#include <cstdint>
#include <deque>
#include <string>

#include <pugixml.hpp>

#include "engine/media/G_SPRITE.h"
#include "engine/media/G_SPRITE9.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "game/gameplay/gcErrorPanel.h"
#include "game/gameplay/gcGameplayLinks.h"
#include "game/gameplay/gcHighlightLines.h"

class KCEventDispatcher;
class gcBoardSettings;

// The block tiles and the frame.
class gcBoardBorder {
public:
    explicit gcBoardBorder(const gcBoardSettings* board) : board(board) {}

    // Takes the textures; the frame is asked for the board's size plus half
    // its corner allowance (never less than the allowance) and laid out.
    void Restore();
    void Release();
    // Where the tile of block column `column` and block row `row` is drawn:
    // from the board's corner, a tile plus the block shift apart, cut at the
    // board's right and bottom edges, so that the last block of a grid that
    // is not a multiple of the block size shows only as much of its tile as
    // it has cells (and gap). Width or height 0 when nothing is left.
    struct Tile {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    Tile BlockTile(int column, int row) const;
    // The block tile once per block, from the board's corner; a cut tile
    // shows the matching part of its picture, not the whole picture squeezed.
    void DrawBlocks();

    const gcBoardSettings* board;
    KEL::G_SPRITE block;
    KEL::G_SPRITE9 frame;
};

// A strip along one board edge: a background and a separator at every cell
// line, a block separator in the middle of every block gap and at both ends.
// Drawn in its own space: x along the edge, the strip standing on y = 0.
class gcEarStrip {
public:
    gcEarStrip();
    gcEarStrip(const gcEarStrip&) = delete;
    gcEarStrip& operator=(const gcEarStrip&) = delete;

    // The children "background", "stick" and "stickBlock" (each optional)
    // and the board values along the strip; false without a node.
    bool Load(const pugi::xml_node& node, float halfShift, int cellSize, int cellCount, int blockSize);
    // The background's size and its texture coordinates (repeated with the
    // wrap bits, else stretched); the separators as long as the strip is deep.
    void SetSize(float width, float height);
    void FitSticks(float depth);
    void Restore();
    void Release();
    void Draw();

    KS_TRANSFORM3 transform;
    float halfShift = 0.0f;
    int cellSize = 0;
    int cellCount = 0;
    int blockSize = 0;
    // Blocks are counted from the strip's far end: the left strip runs from
    // the board's bottom up while the blocks start at the top, so a last
    // block that is not full comes first along it.
    bool blocksFromFarEnd = false;
    KEL::G_SPRITE background;
    KEL::G_SPRITE stick;
    KEL::G_SPRITE stickBlock;
};

// The money earned in the level, printed with a game font.
class gcMoneyCounter {
public:
    bool shown = false;
    int money = 0;
    KS_FONT_STYLE style;
    int x = 0;
    int y = 0;

    void Draw();
};

class gcBoardView {
public:
    // The mistakes panel and the highlight bands register their listeners.
    gcBoardView(KCEventDispatcher& dispatcher, const gcBoardSettings* board, const gcGameplayLinks& links = {});

    // Reads the "ambient" document (the fatal load error "gameplay.ambient"
    // when it is missing) for the loaded level: frame, ears, highlight,
    // mistakes panel, money counter. False when a required part is missing.
    bool Load();
    // The textures of everything above; Release drops them.
    void Restore();
    void Release();
    // The mistakes panel's steps; always 1.
    int Update();
    // The frame, the mistakes panel and the money.
    void Draw();
    // The tokens after "ambient": "errors" and the rest go to the panel.
    void OnMessage(std::deque<std::string> tokens);

    bool LayoutBorder(const pugi::xml_node& node);
    bool LoadEars(const pugi::xml_node& root);
    bool LoadHighlight(const pugi::xml_node& node);
    bool LoadMoneyCounter(const pugi::xml_node& node);

    const gcBoardSettings* board;
    gcBoardBorder border;
    gcEarStrip leftEar;
    gcEarStrip upEar;
    gcHighlightLines highlight;
    gcErrorPanel errors;
    gcMoneyCounter money;

private:
    gcGameplayLinks m_links;
};
