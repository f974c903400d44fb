/*
 * Builds a resizable frame from nine sprites that share one parent transform. Restore takes the
 * textures, measures the corners and calls Layout, which sizes the edges and the middle and places
 * every piece through its pivot, leaving its position alone. SetSize only stores the wanted size,
 * so Layout must follow it.
 */
#include "engine/media/G_SPRITE9.h"

namespace KEL {

namespace {
const char* const kPieceNames[G_SPRITE9::PIECE_COUNT] = {"ul", "up", "ur", "rt", "dr", "dn", "dl", "lt", "mid"};
}

G_SPRITE9::G_SPRITE9() { LinkPieces(); }

void G_SPRITE9::LinkPieces() {
    for (G_SPRITE& p : pieces) {
        // The pieces keep the address of this frame's transform, so the frame must stay where it
        // was built.
        if (p.mesh.transform != nullptr) p.mesh.transform->parent = &transform;
    }
    pieces[UP].mesh.state |= RS_WRAP_U;
    pieces[DN].mesh.state |= RS_WRAP_U;
    pieces[LT].mesh.state |= RS_WRAP_V;
    pieces[RT].mesh.state |= RS_WRAP_V;
    pieces[MID].mesh.state |= RS_WRAP_U | RS_WRAP_V;
}

bool G_SPRITE9::Load(const pugi::xml_node& node) {
    if (!node) return false;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const char* name = node.attribute(kPieceNames[i]).as_string();
        if (*name != '\0') pieces[i].SetFile(name);
    }
    return true;
}

G_SPRITE9::Corners G_SPRITE9::CornerSizes() const {
    // With no texture in either piece the allowance stays 0.
    auto pick = [this](Piece first, Piece second) -> const G_SPRITE* {
        if (pieces[first].HasTexture()) return &pieces[first];
        if (pieces[second].HasTexture()) return &pieces[second];
        return nullptr;
    };
    Corners c;
    if (const G_SPRITE* p = pick(UL, DL)) c.left = p->width;
    if (const G_SPRITE* p = pick(UR, DR)) c.right = p->width;
    if (const G_SPRITE* p = pick(UL, UR)) c.top = p->height;
    if (const G_SPRITE* p = pick(DL, DR)) c.bottom = p->height;
    return c;
}

void G_SPRITE9::Restore() {
    for (G_SPRITE& p : pieces) p.Restore();
    const Corners c = CornerSizes();
    computedWidth = c.left + c.right;
    computedHeight = c.top + c.bottom;
    // The computed size replaces the -1 for good, so a later Restore keeps it.
    if (requestedWidth == -1.0f) requestedWidth = computedWidth;
    if (requestedHeight == -1.0f || requestedHeight == 0.0f) requestedHeight = computedHeight;
    Layout();
}

void G_SPRITE9::Release() {
    for (G_SPRITE& p : pieces) p.Release();
}

void G_SPRITE9::SetSize(float width, float height) {
    requestedWidth = width;
    requestedHeight = height;
}

void G_SPRITE9::Layout() {
    const Corners c = CornerSizes();
    // A width of 200 with corners 16 wide leaves 168 for the middle.
    const float mw = requestedWidth - c.left - c.right;
    const float mh = requestedHeight - c.top - c.bottom;
    pieces[MID].SetSize(mw, mh);
    pieces[UP].SetSize(mw, pieces[UP].height);
    pieces[DN].SetSize(mw, pieces[DN].height);
    pieces[LT].SetSize(pieces[LT].width, mh);
    pieces[RT].SetSize(pieces[RT].width, mh);

    float p = 0.0f;
    if (pieces[MID].HasTexture()) {
        p = mw;
    } else if (pieces[UP].HasTexture()) {
        p = pieces[UP].width;
    } else if (pieces[DN].HasTexture()) {
        p = pieces[DN].width;
    }
    float q = 0.0f;
    if (pieces[MID].HasTexture()) {
        q = mh;
    } else if (pieces[LT].HasTexture()) {
        q = pieces[LT].height;
    } else if (pieces[RT].HasTexture()) {
        q = pieces[RT].height;
    }
    struct Place {
        Piece piece;
        int code;
        float x, y;
    };
    // Each piece is pinned by the corner or side facing the middle. With a middle of 168 by 68, a
    // 16 by 16 UL gets the pivot (84 + 16, 34 + 16) = (100, 50), so it spans -100 to -84 across
    // and -50 to -34 down.
    const Place places[] = {
        {MID, 4, 0.0f, 0.0f},         {UL, 8, p / 2, q / 2},  {UP, 7, 0.0f, q / 2},
        {UR, 6, -p / 2, q / 2},       {LT, 5, p / 2, 0.0f},   {RT, 3, -p / 2, 0.0f},
        {DL, 2, p / 2, -q / 2},       {DN, 1, 0.0f, -q / 2},  {DR, 0, -p / 2, -q / 2},
    };
    for (const Place& pl : places) {
        pieces[pl.piece].hotSpot = pl.code;
        // Must follow the SetSize calls above, which reset the pivot without these offsets.
        // Resizing a piece or changing its texture later needs a new Layout.
        pieces[pl.piece].SetHotSpot(pl.x, pl.y, pl.code);
    }
}

void G_SPRITE9::Draw() {
    for (G_SPRITE& p : pieces) {
        if (p.HasTexture()) p.Draw();
    }
}

}  // namespace KEL
