#pragma once
// Where a level's board and its clue strips sit on the 1024 x 768 design
// screen. Every level of the data set shares one cell size and block layout.
// The game draws both clue strips at one fixed depth (the gameplay's ambient
// document), deep enough for the most clue numbers a 20 x 20 board can have
// (10 per line); each board is placed so that it and those two strips, which
// lie left of and above it, are centred in the free area left of the level
// screen's control column.
namespace leveltool {

struct LayoutOptions {
    int cellWidth = 24;
    int cellHeight = 24;
    int blockColumns = 5;        // cells per block across
    int blockRows = 5;           // cells per block down
    int shiftX = -2;             // shift at each block boundary; negative: a gap
    int shiftY = -2;
    int clueFirst = 16;          // board edge to the centre of the nearest clue number
    int clueStep = 20;           // centre to centre of two clue numbers of a line
    int screenWidth = 1024;
    int screenHeight = 768;
    int margin = 8;              // space kept free at every screen edge
    int stripDepth = 206;        // depth of the drawn clue strips (the ambient's "size")
    int areaRight = 840;         // left edge of the control column: the free area ends here
    int referenceSide = 20;      // the board size the default position is chosen for
};

struct BoardPoint {
    double x = 0;
    double y = 0;
};

struct BoardExtent {
    double left = 0;   // left edge of the row clue strip
    double top = 0;    // top edge of the column clue strip
    double right = 0;  // right edge of the board
    double bottom = 0; // bottom edge of the board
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
    static int ClueDepth(int runCount, const LayoutOptions& options);
    // The most clue numbers a line of the given length can have.
    static int MaxRunCount(int cells);
    // The board centre that centres a board of the given size with its two
    // drawn clue strips in the free area (whole pixels, so every cell stays
    // on the pixel grid).
    static BoardPoint PositionFor(int columns, int rows, const LayoutOptions& options);
    // The position of the reference board (referenceSide x referenceSide).
    static BoardPoint DefaultPosition(const LayoutOptions& options);
    // The rectangle covered by the board and its two clue strips.
    static BoardExtent Extent(int columns, int rows, int rowRunCount, int columnRunCount,
                              BoardPoint position, const LayoutOptions& options);
    // True when the extent keeps the margin on every side of the screen.
    static bool Fits(const BoardExtent& extent, const LayoutOptions& options);
};

}  // namespace leveltool
