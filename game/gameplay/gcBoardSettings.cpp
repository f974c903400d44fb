#include "game/gameplay/gcBoardSettings.h"

#include <cmath>
#include <limits>

#include "engine/core/KelText.h"

namespace {

constexpr const char* kSpriteNames[] = {"block", "selection_yes", "selection_no"};

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// Along one axis: the number of blocks and the board size: the cells with
// the shift at every block boundary and at both ends. A last block that is
// not full ends after its last cell and its gap, so the board (frame, clue
// strips, tiles) never reaches past the cells. Without blocks the count is 0
// and only the two end shifts remain.
bool AxisSize(std::int64_t cells, std::int64_t cellSize, std::int64_t perBlock, std::int64_t shift,
              std::int32_t* blocks, std::int32_t* size) {
    std::int64_t count = 0;
    if (perBlock != 0) count = (cells + perBlock - 1) / perBlock;
    const std::int64_t covered = perBlock != 0 ? cells * cellSize : 0;
    const std::int64_t total = covered - (count + 1) * shift;
    if (!FitsInt32(count) || !FitsInt32(total)) return false;
    *blocks = static_cast<std::int32_t>(count);
    *size = static_cast<std::int32_t>(total);
    return true;
}

// The index of the cell under `offset` pixels from the first cell's edge
// along one axis, or -1 over a gap or outside. Cells are `size` wide; with
// blocks, every `perBlock` cells the next cell moves by -shift.
std::int64_t AxisCell(double offset, std::int32_t size, std::int32_t perBlock, std::int32_t shift,
                      std::int32_t count) {
    if (!(offset >= 0.0) || size <= 0) return -1;
    // Past the last cell whatever the blocks: no need to look closer.
    const double limit = (static_cast<double>(size) + std::abs(static_cast<double>(shift))) *
                         (static_cast<double>(count) + 1.0);
    if (offset >= limit) return -1;
    std::int64_t index = 0;
    if (perBlock <= 0) {
        index = static_cast<std::int64_t>(std::floor(offset / size));
    } else {
        const double pitch = static_cast<double>(perBlock) * size - shift;
        const auto block = static_cast<std::int64_t>(std::floor(offset / pitch));
        const double inside = offset - static_cast<double>(block) * pitch;
        const double blockSpan = static_cast<double>(perBlock) * size;
        if (inside >= blockSpan) return -1;  // the gap after the block
        auto within = static_cast<std::int64_t>(std::floor(inside / size));
        if (within >= perBlock) within = perBlock - 1;  // rounding at the block's end
        index = block * perBlock + within;
    }
    return index < count ? index : -1;
}


gcBoardSettings::ClueLayout ReadClues(pugi::xml_node node) {
    gcBoardSettings::ClueLayout read;
    const char* font = node.attribute("font").as_string();
    if (!node || *font == '\0') return read;
    std::int32_t* numbers[] = {&read.first, &read.step, &read.rowDepth, &read.columnDepth};
    const char* names[] = {"first", "step", "rows", "columns"};
    for (int i = 0; i < 4; ++i) {
        const pugi::xml_attribute attribute = node.attribute(names[i]);
        unsigned value = 0;
        if (!attribute || !KEL::ParseUnsigned(&value, attribute.value()) || value == 0 || value > 4096u) {
            return gcBoardSettings::ClueLayout();
        }
        *numbers[i] = static_cast<std::int32_t>(value);
    }
    read.font = font;
    read.given = true;
    return read;
}

}  // namespace

bool gcBoardSettings::Load(pugi::xml_node settingsNode, std::string* error) {
    if (!settingsNode) return Fail(error, "the level has no \"settings\" element");

    int cell[2] = {cellWidth, cellHeight};
    int grid[2] = {columns, rows};
    int block[2] = {blockWidth, blockHeight};
    int shift[2] = {shiftX, shiftY};
    KS_VECTOR2 position{positionX, positionY};
    unsigned bonusCount = bonuses;

    struct PairField {
        const char* name;
        int* target;
    };
    const PairField pairs[] = {{"elSize", cell}, {"grid", grid}, {"block", block}, {"shiftBlock", shift}};
    for (const PairField& field : pairs) {
        const pugi::xml_attribute attribute = settingsNode.attribute(field.name);
        if (!attribute) return Fail(error, std::string("\"settings\" has no \"") + field.name + "\"");
        KEL::ParseIntPair(field.target, attribute.value());
    }
    const pugi::xml_attribute positionAttribute = settingsNode.attribute("position");
    if (!positionAttribute) return Fail(error, "\"settings\" has no \"position\"");
    KEL::ParseVector2(&position, positionAttribute.value());
    const pugi::xml_attribute bonusAttribute = settingsNode.attribute("bonuses");
    if (!bonusAttribute) return Fail(error, "\"settings\" has no \"bonuses\"");
    if (!KEL::ParseUnsigned(&bonusCount, bonusAttribute.value())) {
        return Fail(error, "\"bonuses\" is not an unsigned number");
    }
    for (const char* name : kSpriteNames) {
        if (!settingsNode.child(name)) return Fail(error, std::string("\"settings\" has no \"") + name + "\" sprite");
    }

    if (cell[0] <= 0 || cell[1] <= 0) return Fail(error, "the cell size is not positive");
    if (grid[0] <= 0 || grid[1] <= 0) return Fail(error, "the grid size is not positive");
    if (grid[0] > kMaxSide || grid[1] > kMaxSide) return Fail(error, "the grid is larger than 200 x 200");
    if (block[0] < 0 || block[1] < 0) return Fail(error, "a block size is negative");
    // A shift that eats a whole block would put later blocks on or before
    // earlier ones.
    for (int axis = 0; axis < 2; ++axis) {
        if (block[axis] > 0 && static_cast<std::int64_t>(block[axis]) * cell[axis] - shift[axis] <= 0) {
            return Fail(error, "the block shift leaves no room for a block");
        }
    }
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        return Fail(error, "the position is not a finite number");
    }
    std::int32_t derivedBlocks[2] = {};
    std::int32_t derivedSize[2] = {};
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisSize(grid[axis], cell[axis], block[axis], shift[axis], &derivedBlocks[axis], &derivedSize[axis])) {
            return Fail(error, "the board is too large");
        }
    }

    cellWidth = cell[0];
    cellHeight = cell[1];
    columns = grid[0];
    rows = grid[1];
    blockWidth = block[0];
    blockHeight = block[1];
    shiftX = shift[0];
    shiftY = shift[1];
    positionX = position.x;
    positionY = position.y;
    bonuses = bonusCount;
    blockColumns = derivedBlocks[0];
    blockRows = derivedBlocks[1];
    boardWidth = derivedSize[0];
    boardHeight = derivedSize[1];
    cornerX = positionX - static_cast<float>(boardWidth) * 0.5f;
    cornerY = positionY - static_cast<float>(boardHeight) * 0.5f;
    originX = cornerX - static_cast<float>(shiftX);
    originY = cornerY - static_cast<float>(shiftY);

    // A description that names no usable texture still loads: the sprite
    // then shows the default texture.
    KEL::G_SPRITE* targets[] = {&blockSprite, &fillSelection, &crossSelection};
    for (int i = 0; i < 3; ++i) {
        KEL::G_SPRITE sprite;
        sprite.Load(settingsNode.child(kSpriteNames[i]));
        *targets[i] = sprite;
    }
    clues = ReadClues(settingsNode.child("clues"));
    return true;
}

float gcBoardSettings::CellCentreX(std::int32_t column, std::int32_t row) const {
    // Row 0 starts at the exact half cell, later rows at the integer half.
    float x = originX + (row == 0 ? static_cast<float>(cellWidth) * 0.5f : static_cast<float>(cellWidth / 2));
    x += static_cast<float>(column) * static_cast<float>(cellWidth);
    if (blockWidth != 0) x -= static_cast<float>(column / blockWidth) * static_cast<float>(shiftX);
    return x;
}

float gcBoardSettings::CellCentreY(std::int32_t row) const {
    float y = originY + static_cast<float>(cellHeight) * 0.5f + static_cast<float>(row) * static_cast<float>(cellHeight);
    if (blockHeight != 0) y -= static_cast<float>(row / blockHeight) * static_cast<float>(shiftY);
    return y;
}

bool gcBoardSettings::HitTest(float x, float y, std::int32_t* column, std::int32_t* row) const {
    if (!std::isfinite(x) || !std::isfinite(y) || columns <= 0 || rows <= 0) return false;
    const std::int64_t r =
        AxisCell(static_cast<double>(y) - originY, cellHeight, blockHeight, shiftY, rows);
    if (r < 0) return false;
    // Row 0 lies half a pixel to the right of the other rows for odd widths.
    const double left = static_cast<double>(CellCentreX(0, static_cast<std::int32_t>(r))) - cellWidth * 0.5;
    const std::int64_t c = AxisCell(static_cast<double>(x) - left, cellWidth, blockWidth, shiftX, columns);
    if (c < 0) return false;
    if (column != nullptr) *column = static_cast<std::int32_t>(c);
    if (row != nullptr) *row = static_cast<std::int32_t>(r);
    return true;
}

float gcBoardSettings::OpenDelay() const {
    const KCProperty* delay = settings.Find("open_delay");
    return delay != nullptr ? delay->asFloat : 0.0f;
}
