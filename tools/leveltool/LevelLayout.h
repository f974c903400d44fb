#pragma once
// Where a level's board and its clue strips sit on the 1024 x 768 design
// screen, and how large its cells are. The play area is the screen left of
// the level screen's control column; its top-left corner holds the level's
// panel (mistakes and money), which the clue strips keep clear of. Each board
// gets the largest cell size of a set of bands with which it and its clue
// strips (as deep as the most clue numbers its rows and its columns hold)
// fit in the play area; the clue numbers' distances and font grow with the
// cell. Board and strips are centred in the play area together.
#include <string>
#include <vector>

namespace leveltool {

struct LayoutOptions {
    int cellWidth = 24;          // the cell size ("elSize"), chosen per board
    int cellHeight = 24;         // unless chooseCell is false
    bool chooseCell = true;      // pick the cell from cellSizes for each board
    std::vector<int> cellSizes = {24, 28, 32, 36, 40, 48, 56, 64};  // square cells, rising
    int blockColumns = 5;        // cells per block across
    int blockRows = 5;           // cells per block down
    int shiftX = -2;             // shift at each block boundary; negative: a gap
    int shiftY = -2;
    int referenceCell = 24;      // the cell the clue distances below are given for
    int clueFirst = 16;          // board edge to the centre of the nearest clue number
    int clueStep = 20;           // centre to centre of two clue numbers of a line
    int clueFontSize = 14;       // pixel size of the clue font
    int screenWidth = 1024;
    int screenHeight = 768;
    int margin = 8;              // space kept free at every screen edge
    int areaBottom = 768;        // where the play area ends below (the tutorial's step panels)
    int areaRight = 824;         // the control column (from x 845) less a gap: the play area ends here
    int panelRight = 162;        // the mistakes panel in the top-left corner, with the
    int panelBottom = 222;       // margin around it: the clue strips keep clear of it
    int maxMove = 40;            // how far off centre a board may move for a larger cell
};

struct BoardPoint {
    double x = 0;
    double y = 0;
};

struct BoardExtent {
    double left = 0;       // left edge of the row clue strip
    double top = 0;        // top edge of the column clue strip
    double right = 0;      // right edge of the board
    double bottom = 0;     // bottom edge of the board
    double boardLeft = 0;  // the board's own top-left corner
    double boardTop = 0;
};

// The clue numbers of one level, laid out for its cell size.
struct ClueLayout {
    int first = 16;        // board edge to the centre of the nearest number
    int step = 20;         // centre to centre of two numbers of a line
    int fontSize = 14;     // pixel size of the clue font
    int rowDepth = 0;      // depth of the row strip (left of the board)
    int columnDepth = 0;   // depth of the column strip (above the board)
};

class LevelLayout {
public:
    // Board width (or height) in pixels: the cells, with the block shift
    // taken once more than there are blocks (a last block that is not full
    // counts too), so that a negative shift leaves a gap before the first
    // block, between blocks and after the last one. The game derives the
    // same size from a level's settings. perBlock must be positive.
    static int BoardSpan(int cells, int cellSize, int perBlock, int shift);
    // Depth of a clue strip holding at most runCount numbers per line (a line
    // without filled cells still shows one number, 0).
    static int ClueDepth(int runCount, int first, int step);
    // The clue distances and font for a cell size (the reference values
    // scaled with the cell, rounded) and the strips for the given most
    // numbers in a row and in a column.
    static ClueLayout CluesFor(int cellSize, int rowRunCount, int columnRunCount, const LayoutOptions& options);
    // The most clue numbers a line of the given length can have.
    static int MaxRunCount(int cells);
    // The board centre that centres the board with its clue strips in the
    // play area (whole pixels, so every cell stays on the pixel grid).
    static BoardPoint CentredPosition(int columns, int rows, const ClueLayout& clues, const LayoutOptions& options);
    // The centred position, or when that covers the mistakes panel the
    // smaller move down below it or right of it that fits.
    static BoardPoint PositionFor(int columns, int rows, const ClueLayout& clues, const LayoutOptions& options);
    // The rectangle covered by the board and its two clue strips.
    static BoardExtent Extent(int columns, int rows, const ClueLayout& clues, BoardPoint position,
                              const LayoutOptions& options);
    // True when the extent keeps the margin on every side of the screen,
    // stays left of the control column and keeps the strips and the board
    // clear of the mistakes panel.
    static bool Fits(const BoardExtent& extent, const LayoutOptions& options);
    // Sets options' cell size to the largest of cellSizes with which the
    // board and its clues fit centred, or moved clear of the panel by at
    // most maxMove pixels; when none does, the largest that fits at all;
    // else the smallest. Leaves it alone when chooseCell is false.
    static void ChooseCell(int columns, int rows, int rowRunCount, int columnRunCount, LayoutOptions& options);
    // The clue font baked for a cell size band: "clue_" and the cell height.
    static std::string ClueFontName(const LayoutOptions& options);
};

}  // namespace leveltool
