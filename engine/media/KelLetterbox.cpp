/*
 * Defines the letterbox state: no sprites and no bars at start.
 */
#include "engine/media/KelLetterbox.h"

namespace KEL {

G_SPRITE* g_LetterboxTile = nullptr;
G_SPRITE* g_LetterboxLine = nullptr;
bool g_LetterboxSides = false;
bool g_LetterboxTopBottom = false;

}  // namespace KEL
