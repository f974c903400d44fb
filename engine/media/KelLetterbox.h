#pragma once
// The letterbox bars drawn outside the logical screen when the desktop's
// shape differs from it: a tiled fill and a line along the screen's edge.
// The game loads the sprites and chooses which bars show; the renderer's
// letterbox mapping puts them in the desktop's margins.
namespace KEL {

class G_SPRITE;

extern G_SPRITE* g_LetterboxTile;  // owned by whoever loaded it; null when none
extern G_SPRITE* g_LetterboxLine;
extern bool g_LetterboxSides;      // bars left and right of the screen
extern bool g_LetterboxTopBottom;  // bars above and below it

}  // namespace KEL
