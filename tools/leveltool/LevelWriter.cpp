#include "tools/leveltool/LevelWriter.h"

#include <cstdio>
#include <filesystem>

#include "tools/leveltool/LevelError.h"

namespace leveltool {

namespace {

std::string Pair(int a, int b) {
    return std::to_string(a) + " " + std::to_string(b);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void AddSprite(pugi::xml_node settings, const char* name, const std::string& texture,
               const char* hotSpot, int width, int height) {
    pugi::xml_node sprite = settings.append_child(name);
    sprite.append_attribute("TEXTURE") = texture.c_str();
    sprite.append_child("HOT_SPOT").text() = hotSpot;
    sprite.append_child("SIZE").text() = Pair(width, height).c_str();
}

}  // namespace

std::string LevelWriter::BlockTexture(const LevelSettings& settings) {
    if (!settings.textures.block.empty()) {
        return settings.textures.block;
    }
    const LayoutOptions& layout = settings.layout;
    const std::string size = layout.cellWidth == layout.cellHeight
                                 ? std::to_string(layout.cellWidth)
                                 : std::to_string(layout.cellWidth) + "x" + std::to_string(layout.cellHeight);
    return "data/share/gameplay block_" + size + ".png";
}

void LevelWriter::Build(pugi::xml_document& document, const LevelPicture& picture,
                        const LevelSettings& settings) {
    const LayoutOptions& layout = settings.layout;
    document.reset();
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    pugi::xml_node level = document.append_child("level");
    if (!picture.name.empty()) {
        level.append_attribute("name") = picture.name.c_str();
    }
    pugi::xml_node node = level.append_child("settings");
    node.append_attribute("elSize") = Pair(layout.cellWidth, layout.cellHeight).c_str();
    node.append_attribute("grid") = Pair(picture.columns, picture.rows).c_str();
    node.append_attribute("block") = Pair(layout.blockColumns, layout.blockRows).c_str();
    node.append_attribute("shiftBlock") = Pair(layout.shiftX, layout.shiftY).c_str();
    node.append_attribute("position") =
        (Number(settings.position.x) + " " + Number(settings.position.y)).c_str();
    node.append_attribute("bonuses") = settings.bonuses;

    // The board draws the block tile at a pitch of its width plus the block
    // shift, so with a gap the tile spans its block and the gaps around it.
    AddSprite(node, "block", BlockTexture(settings), "HS_UL",
              layout.cellWidth * layout.blockColumns - 2 * layout.shiftX,
              layout.cellHeight * layout.blockRows - 2 * layout.shiftY);
    // The selection marks are drawn centred on a cell.
    AddSprite(node, "selection_yes", settings.textures.selectionYes, "HS_MID", layout.cellWidth,
              layout.cellHeight);
    AddSprite(node, "selection_no", settings.textures.selectionNo, "HS_MID", layout.cellWidth,
              layout.cellHeight);

    // The clue numbers: their font, the distance from the board edge to the
    // nearest number, from number to number, and the depth of the row and
    // column strips.
    pugi::xml_node clues = node.append_child("clues");
    const std::string font = settings.clueFont.empty() ? LevelLayout::ClueFontName(layout) : settings.clueFont;
    clues.append_attribute("font") = font.c_str();
    clues.append_attribute("first") = settings.clues.first;
    clues.append_attribute("step") = settings.clues.step;
    clues.append_attribute("rows") = settings.clues.rowDepth;
    clues.append_attribute("columns") = settings.clues.columnDepth;

    pugi::xml_node elements = level.append_child("gElements");
    for (CellState cell : picture.cells) {
        elements.append_child("el").append_attribute("type") =
            cell == CellState::Filled ? kFilledType : kEmptyType;
    }
}

void LevelWriter::Save(const pugi::xml_document& document, const std::string& path) {
    // Written beside the target and renamed over it, so a failed run never
    // leaves a half-written level behind.
    const std::string temporary = path + ".tmp";
    std::error_code error;
    if (!document.save_file(temporary.c_str(), "\t", pugi::format_default, pugi::encoding_utf8)) {
        std::filesystem::remove(temporary, error);
        throw LevelError::At(path, 0, "cannot write the level file");
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw LevelError::At(path, 0, "cannot write the level file");
    }
}

}  // namespace leveltool
