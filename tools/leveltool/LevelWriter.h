#pragma once
// Builds and saves a level file: the board settings (cell size, grid, blocks,
// block shift, board centre, bonus count, the three board sprites and the
// clue numbers' font, distances and strip depths) and one element per cell
// in row-major order, type 100 filled, 101 empty.
#include <string>

#include <pugixml.hpp>

#include "tools/leveltool/LevelLayout.h"
#include "tools/leveltool/LevelPicture.h"

namespace leveltool {

// Texture resource names: repository folder, one space, file name. An empty
// block name stands for the tile drawn for the level's cell size,
// "data/share/gameplay block_<size>.png" (size: the cell's side, or width
// "x" height for a cell that is not square).
struct BoardTextures {
    std::string block;
    std::string selectionYes = "data/share/gameplay selection_yes.png";
    std::string selectionNo = "data/share/gameplay selection_no.png";
};

struct LevelSettings {
    LayoutOptions layout;
    BoardPoint position;
    ClueLayout clues;
    std::string clueFont;  // empty: the font of the cell's band
    unsigned bonuses = 0;
    BoardTextures textures;
};

class LevelWriter {
public:
    static constexpr int kFilledType = 100;
    static constexpr int kEmptyType = 101;

    static std::string BlockTexture(const LevelSettings& settings);
    static void Build(pugi::xml_document& document, const LevelPicture& picture,
                      const LevelSettings& settings);
    // Throws LevelError when the file cannot be written.
    static void Save(const pugi::xml_document& document, const std::string& path);
};

}  // namespace leveltool
