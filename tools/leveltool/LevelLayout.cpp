#include "tools/leveltool/LevelLayout.h"

#include <algorithm>
#include <stdexcept>

namespace leveltool {

int LevelLayout::BoardSpan(int cells, int cellSize, int perBlock, int shift) {
    if (perBlock <= 0) {
        throw std::invalid_argument("LevelLayout::BoardSpan: cells per block must be positive");
    }
    const int blocks = (cells + perBlock - 1) / perBlock;
    return cells * cellSize - (blocks + 1) * shift;
}

int LevelLayout::ClueDepth(int runCount, const LayoutOptions& options) {
    const int count = std::max(runCount, 1);
    return options.clueFirst + (count - 1) * options.clueStep + options.clueStep / 2;
}

int LevelLayout::MaxRunCount(int cells) {
    return std::max((cells + 1) / 2, 1);
}

BoardPoint LevelLayout::PositionFor(int columns, int rows, const LayoutOptions& options) {
    const int width = BoardSpan(columns, options.cellWidth, options.blockColumns, options.shiftX);
    const int height = BoardSpan(rows, options.cellHeight, options.blockRows, options.shiftY);
    const int strip = options.stripDepth;
    // Whole pixels keep the board's corner, and so every cell, on the pixel grid.
    const int x = (options.areaRight - (strip + width)) / 2 + strip + width / 2;
    const int y = (options.screenHeight - (strip + height)) / 2 + strip + height / 2;
    return {static_cast<double>(x), static_cast<double>(y)};
}

BoardPoint LevelLayout::DefaultPosition(const LayoutOptions& options) {
    return PositionFor(options.referenceSide, options.referenceSide, options);
}

BoardExtent LevelLayout::Extent(int columns, int rows, int rowRunCount, int columnRunCount,
                                BoardPoint position, const LayoutOptions& options) {
    const int width = BoardSpan(columns, options.cellWidth, options.blockColumns, options.shiftX);
    const int height = BoardSpan(rows, options.cellHeight, options.blockRows, options.shiftY);
    const double boardLeft = position.x - width * 0.5;
    const double boardTop = position.y - height * 0.5;
    return {boardLeft - ClueDepth(rowRunCount, options), boardTop - ClueDepth(columnRunCount, options),
            boardLeft + width, boardTop + height};
}

bool LevelLayout::Fits(const BoardExtent& extent, const LayoutOptions& options) {
    return extent.left >= options.margin && extent.top >= options.margin &&
           extent.right <= options.screenWidth - options.margin &&
           extent.bottom <= options.screenHeight - options.margin;
}

}  // namespace leveltool
