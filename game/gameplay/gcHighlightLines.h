#pragma once
// Two translucent bands through the cell at the moving end of a drag: one
// along its row from the board's left edge, one along its column from the
// board's top edge. Shown by every extended selection, hidden when a drag is
// cancelled or the pointer leaves the board.
#include <pugixml.hpp>

#include "engine/core/gListener.h"
#include "engine/media/G_SPRITE.h"

class KCEventDispatcher;
class gcBoardSettings;
class gcElement;

class gcHighlightLines : public KEL::gListener {
public:
    explicit gcHighlightLines(KCEventDispatcher& dispatcher);

    // The "highlight" element: "vertical" and "horisontal" name the two
    // textures, "shift" holds two integers; all required. Takes the board's
    // sizes and lays the bands out.
    bool Load(const pugi::xml_node& node, const gcBoardSettings& board);
    // Sizes the bands to the board and the cell and applies their hot spots.
    void Layout();
    void Restore();
    void Release();
    void Draw();

    void OnSelectionExtended(gcElement* cell);
    void Hide();

    bool visible = false;
    int boardWidth = 0;
    int boardHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int shift[2] = {0, 0};
    KEL::G_SPRITE horizontal;
    KEL::G_SPRITE vertical;

private:
    static void SizeBand(KEL::G_SPRITE& band, float width, float height);
};
