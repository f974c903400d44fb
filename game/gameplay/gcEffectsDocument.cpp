/*
 * Fills the board, the hint's flight and the bonus template from one parsed XML tree. The
 * animations are read first because the bonus effect and the starting visibility of "hint" are
 * looked up in the finished table.
 */
#include "game/gameplay/gcEffectsDocument.h"

#include "game/gameplay/GG_EFFECT_BONUS.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcHintFlight.h"

bool gcLoadEffects(const pugi::xml_node& root, gcBoardSettings& board, gcHintFlight& hint, GG_EFFECT_BONUS& bonus,
                   const gcGameplayLinks& links) {
    for (const pugi::xml_node node : root.child("animations").children()) {
        if (node.type() != pugi::node_element) continue;
        KEL::G_ANIMATION animation;
        animation.Load(node);
        // A child whose name is already in the table replaces the earlier entry. Restore runs on
        // the stored animation, not on the local one that dies with the iteration.
        KEL::G_ANIMATION& stored = board.animations[node.attribute("name").as_string()];
        stored = animation;
        stored.Restore();
    }
    if (links.fonts != nullptr) board.selectedFont.Load(root.child("font_selected"), *links.fonts);
    board.settings.Load(root.child("settings"));
    hint.Load(root.child("hint_fly"));
    const auto money = board.animations.find("money");
    if (const pugi::xml_node node = root.child("bonus_effect")) {
        bonus.Load(node, money != board.animations.end() ? money->second : KEL::G_ANIMATION(), links.fonts,
                   links.strings);
    }
    const auto flying = board.animations.find("hint");
    if (flying != board.animations.end()) gcHintFlight::SetVisible(flying->second, false);
    return true;
}
