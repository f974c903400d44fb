#include "tools/leveltool/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace leveltool {

namespace {

int Scaled(int value, int cellSize, int referenceCell) {
    // Rounded to the nearest whole pixel.
    return (2 * value * cellSize + referenceCell) / (2 * referenceCell);
}

}  // namespace

int LevelLayout::BoardSpan(int cells, int cellSize, int perBlock, int shift) {
    if (perBlock <= 0) {
        throw std::invalid_argument("LevelLayout::BoardSpan: cells per block must be positive");
    }
    const int blocks = (cells + perBlock - 1) / perBlock;
    return cells * cellSize - (blocks + 1) * shift;
}

int LevelLayout::ClueDepth(int runCount, int first, int step) {
    const int count = std::max(runCount, 1);
    return first + (count - 1) * step + step / 2;
}

ClueLayout LevelLayout::CluesFor(int cellSize, int rowRunCount, int columnRunCount, const LayoutOptions& options) {
    const int reference = std::max(options.referenceCell, 1);
    ClueLayout clues;
    clues.first = Scaled(options.clueFirst, cellSize, reference);
    clues.step = Scaled(options.clueStep, cellSize, reference);
    clues.fontSize = Scaled(options.clueFontSize, cellSize, reference);
    clues.rowDepth = ClueDepth(rowRunCount, clues.first, clues.step);
    clues.columnDepth = ClueDepth(columnRunCount, clues.first, clues.step);
    return clues;
}

int LevelLayout::MaxRunCount(int cells) {
    return std::max((cells + 1) / 2, 1);
}

BoardPoint LevelLayout::CentredPosition(int columns, int rows, const ClueLayout& clues,
                                        const LayoutOptions& options) {
    const int width = BoardSpan(columns, options.cellWidth, options.blockColumns, options.shiftX);
    const int height = BoardSpan(rows, options.cellHeight, options.blockRows, options.shiftY);
    // Whole pixels keep the board's corner, and so every cell, on the pixel grid.
    const int left = (options.areaRight - (clues.rowDepth + width)) / 2 + clues.rowDepth;
    const int top = (options.areaBottom - (clues.columnDepth + height)) / 2 + clues.columnDepth;
    return {static_cast<double>(left + width / 2), static_cast<double>(top + height / 2)};
}

BoardPoint LevelLayout::PositionFor(int columns, int rows, const ClueLayout& clues, const LayoutOptions& options) {
    const int width = BoardSpan(columns, options.cellWidth, options.blockColumns, options.shiftX);
    const int height = BoardSpan(rows, options.cellHeight, options.blockRows, options.shiftY);
    const BoardPoint centred = CentredPosition(columns, rows, clues, options);
    if (Fits(Extent(columns, rows, clues, centred, options), options)) {
        return centred;
    }
    const int left = static_cast<int>(centred.x) - width / 2;
    const int top = static_cast<int>(centred.y) - height / 2;
    auto at = [&](int boardLeft, int boardTop) {
        return BoardPoint{static_cast<double>(boardLeft + width / 2), static_cast<double>(boardTop + height / 2)};
    };
    // Off centre as little as it takes to clear the mistakes panel: down
    // until the board's top is below the panel, or right until the row
    // strip is right of it, whichever is the smaller move and fits.
    const int down = std::max(options.panelBottom - top, 0);
    const int right = std::max(options.panelRight - (left - clues.rowDepth), 0);
    const BoardPoint lower = at(left, top + down);
    const BoardPoint further = at(left + right, top);
    const bool lowerFits = Fits(Extent(columns, rows, clues, lower, options), options);
    const bool furtherFits = Fits(Extent(columns, rows, clues, further, options), options);
    if (lowerFits && (!furtherFits || down <= right)) {
        return lower;
    }
    return furtherFits ? further : at(left, top);
}

BoardExtent LevelLayout::Extent(int columns, int rows, const ClueLayout& clues, BoardPoint position,
                                const LayoutOptions& options) {
    const int width = BoardSpan(columns, options.cellWidth, options.blockColumns, options.shiftX);
    const int height = BoardSpan(rows, options.cellHeight, options.blockRows, options.shiftY);
    const double boardLeft = position.x - width * 0.5;
    const double boardTop = position.y - height * 0.5;
    return {boardLeft - clues.rowDepth, boardTop - clues.columnDepth, boardLeft + width, boardTop + height,
            boardLeft, boardTop};
}

bool LevelLayout::Fits(const BoardExtent& extent, const LayoutOptions& options) {
    const bool onScreen = extent.left >= options.margin && extent.top >= options.margin &&
                          extent.right <= std::min(options.screenWidth - options.margin, options.areaRight) &&
                          extent.bottom <= std::min(options.screenHeight, options.areaBottom) - options.margin;
    // The strips and the board form an L whose inner corner is the board's
    // top-left; the panel may sit in that corner but not under the L.
    const bool rowStripClear = extent.left >= options.panelRight || extent.boardTop >= options.panelBottom;
    const bool columnStripClear = extent.boardLeft >= options.panelRight || extent.top >= options.panelBottom;
    return onScreen && rowStripClear && columnStripClear;
}

void LevelLayout::ChooseCell(int columns, int rows, int rowRunCount, int columnRunCount, LayoutOptions& options) {
    if (!options.chooseCell || options.cellSizes.empty()) {
        return;
    }
    std::vector<int> sizes = options.cellSizes;
    std::sort(sizes.begin(), sizes.end());
    // The largest size that fits centred or nearly so (moved clear of the
    // panel by at most maxMove); else the largest that fits at all; the
    // smallest when nothing fits.
    int nearlyCentred = 0;
    int anywhere = 0;
    for (int size : sizes) {
        LayoutOptions trial = options;
        trial.cellWidth = trial.cellHeight = size;
        const ClueLayout clues = CluesFor(size, rowRunCount, columnRunCount, trial);
        const BoardPoint at = PositionFor(columns, rows, clues, trial);
        if (!Fits(Extent(columns, rows, clues, at, trial), trial)) {
            continue;
        }
        anywhere = size;
        const BoardPoint centre = CentredPosition(columns, rows, clues, trial);
        if (std::abs(at.x - centre.x) + std::abs(at.y - centre.y) <= options.maxMove) {
            nearlyCentred = size;
        }
    }
    const int chosen = nearlyCentred != 0 ? nearlyCentred : anywhere != 0 ? anywhere : sizes.front();
    options.cellWidth = options.cellHeight = chosen;
}

std::string LevelLayout::ClueFontName(const LayoutOptions& options) {
    return "clue_" + std::to_string(options.cellHeight);
}

}  // namespace leveltool
