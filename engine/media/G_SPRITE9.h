#pragma once
// A nine-part frame: four corners, four edges that stretch along the frame
// and a middle that stretches both ways, placed around the frame's own
// transform so that the outer size is the one asked for.
#include <pugixml.hpp>

#include "engine/media/G_SPRITE.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

class G_SPRITE9 {
public:
    // Pieces clockwise from the top-left corner, the middle last.
    enum Piece { UL, UP, UR, RT, DR, DN, DL, LT, MID, PIECE_COUNT };

    G_SPRITE9();
    G_SPRITE9(const G_SPRITE9&) = delete;
    G_SPRITE9& operator=(const G_SPRITE9&) = delete;

    // The attributes "ul" ... "mid" name the pieces' textures; missing or
    // empty ones leave their piece alone. False without a node.
    bool Load(const pugi::xml_node& node);
    // Acquires the pieces' textures, finds the corner allowance and lays the
    // frame out; a requested width of -1 (height -1 or 0) becomes the
    // corners' size.
    void Restore();
    // Drops every piece's texture.
    void Release();
    // Sizes the middle and the edges to fill the requested size and places
    // the pieces around the origin.
    void Layout();
    // Draws the pieces that hold a texture.
    void Draw();
    // Parents every piece to the frame's transform and gives the edges and
    // the middle their wrap bits.
    void LinkPieces();
    // The outer size wanted; applied by the next Layout.
    void SetSize(float width, float height);

    KS_TRANSFORM3 transform;
    G_SPRITE pieces[PIECE_COUNT];
    float requestedWidth = -1.0f;
    float requestedHeight = -1.0f;
    float computedWidth = 0.0f;
    float computedHeight = 0.0f;

private:
    // The pieces whose sizes bound the middle: the left and right corner of
    // the top row (of the bottom row where the top one has no texture), and
    // the top and bottom corner of the left column (of the right column).
    struct Corners {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };
    Corners CornerSizes() const;
};

}  // namespace KEL
