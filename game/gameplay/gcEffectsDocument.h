#pragma once
// Reads the gameplay document "effects" into the pieces that use it: the
// board's animation table, selected-count font and settings, the hint's
// flight and the bonus reward template.
#include <pugixml.hpp>

#include "game/gameplay/gcGameplayLinks.h"

class gcBoardSettings;
class gcHintFlight;
class GG_EFFECT_BONUS;

// The root element of the document: "animations" (each child by its
// "name"; textures acquired), "font_selected", "settings", the optional
// "hint_fly" and "bonus_effect" (with the "money" animation). The "hint"
// animation starts invisible. Always true.
bool gcLoadEffects(const pugi::xml_node& root, gcBoardSettings& board, gcHintFlight& hint, GG_EFFECT_BONUS& bonus,
                   const gcGameplayLinks& links);
