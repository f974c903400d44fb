// Sprites and nine-part frames on the recording device: XML items, sizes
// and pivots from textures, references held while restored, the frame's
// layout.
#include "engine/media/G_SPRITE.h"
#include "engine/media/G_SPRITE9.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "tests/media/MediaFixture.h"

namespace {

using KEL::G_SPRITE;
using KEL::G_SPRITE9;
using KELTest::MediaFixture;

// Sprites and nine-part frames are built from short XML strings against PNGs of known size, then
// checked in three places: the object's own fields, the reference counts by file name, and the
// draws the recording device received. SetUp runs the base set-up first, writes the pictures and
// mounts the folder last. Loading a sprite stores the file name, Restore takes the texture, and
// Release gives it back. NinePart reuses the same pictures for a frame of nine sprites. The XML
// helper shares one document, so a node lives only until the next parse.
class Sprites : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        WritePng("wide.png", 200, 100);
        WritePng("small.png", 10, 20);
        WritePng("corner.png", 16, 16);
        WritePng("tall.png", 16, 30);
        WritePng("edge.png", 16, 16);
        Mount();
    }
    // Loading a string clears the shared document first, so a node from an earlier call is dead
    // afterwards. Hand the result straight to a constructor or Load, as the tests do.
    pugi::xml_node Parse(const char* xml) {
        doc.load_string(xml);
        return doc.first_child();
    }
    pugi::xml_document doc;
};

TEST_F(Sprites, SizeAndPivotComeFromTheTextureOnRestore) {
    // HOT_SPOT is read here, before the size is known. The pivot can be worked out once Restore
    // has brought the texture's size.
    G_SPRITE s(Parse("<S><FILE>wide.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT></S>"));
    EXPECT_EQ(s.file, "wide.png");
    EXPECT_EQ(s.mesh.texture, renderer.defaultTexture);
    EXPECT_EQ(s.mesh.state, 0x2432u);
    EXPECT_EQ(RefCount("wide.png"), 0);  // loading takes nothing
    s.Restore();
    EXPECT_TRUE(s.HasTexture());
    EXPECT_EQ(s.width, 200.0f);
    EXPECT_EQ(s.height, 100.0f);
    // HS_MID puts the pivot at half the size: 200 / 2 = 100 and 100 / 2 = 50.
    EXPECT_FLOAT_EQ(s.mesh.transform->pivot.x, 100.0f);
    EXPECT_FLOAT_EQ(s.mesh.transform->pivot.y, 50.0f);
    // The corners are measured from the sprite's own top-left, not from the pivot: vertex 2 is the
    // bottom-right corner (200, 100) and vertex 3 lies back at x = 0.
    EXPECT_FLOAT_EQ(s.vertexArray[2].x, 200.0f);
    EXPECT_FLOAT_EQ(s.vertexArray[2].y, 100.0f);
    EXPECT_FLOAT_EQ(s.vertexArray[3].x, 0.0f);
    s.Restore();  // already held: no second reference
    EXPECT_EQ(RefCount("wide.png"), 1);

    // A given size wins over the texture's; the hot spot follows it.
    G_SPRITE sized(Parse("<S TEXTURE='wide.png'><HOT_SPOT>HS_DR</HOT_SPOT><SIZE>40 30</SIZE></S>"));
    EXPECT_EQ(sized.file, "wide.png");
    sized.Restore();
    EXPECT_EQ(sized.width, 40.0f);
    // HS_DR is the bottom-right corner, so the pivot takes the given height 30, not the texture's
    // 100.
    EXPECT_FLOAT_EQ(sized.mesh.transform->pivot.y, 30.0f);
    sized.UpdateTexCoords();  // repeated: 40 of 200 texels across
    // Texture coordinates are size over texture size: 40 / 200 = 0.2 across and 30 / 100 = 0.3
    // down.
    EXPECT_FLOAT_EQ(sized.vertexArray[1].u, 0.2f);
    EXPECT_FLOAT_EQ(sized.vertexArray[2].v, 0.3f);
}

TEST_F(Sprites, AMissingTextureShowsTheDefaultAndKeepsTheUnknownSize) {
    G_SPRITE s("nothing.png");
    s.Restore();
    EXPECT_EQ(s.mesh.texture, renderer.defaultTexture);
    EXPECT_FALSE(s.HasTexture());
    // A size of -1 means not known yet. The default texture stands in for drawing, but its own
    // size is not copied into the sprite.
    EXPECT_EQ(s.width, -1.0f);
    EXPECT_EQ(s.height, -1.0f);
    G_SPRITE unnamed;
    unnamed.Restore();
    EXPECT_EQ(unnamed.mesh.texture, renderer.defaultTexture);
}

TEST_F(Sprites, ReferencesStayBalancedThroughRestoreReleaseCopiesAndFileChanges) {
    {
        G_SPRITE a("small.png");
        a.Release();  // never held one: nothing
        EXPECT_EQ(RefCount("small.png"), 0);
        a.Restore();
        EXPECT_EQ(RefCount("small.png"), 1);
        a.Release();
        a.Release();  // the second time changes nothing
        EXPECT_EQ(RefCount("small.png"), 0);
        EXPECT_EQ(a.width, 10.0f);  // the size taken from the texture stays
        EXPECT_EQ(a.mesh.texture, renderer.defaultTexture);

        a.Restore();
        G_SPRITE b(a);  // the copy takes its own reference
        EXPECT_EQ(RefCount("small.png"), 2);
        // A copy owns a separate transform, so moving one sprite leaves the other where it was.
        EXPECT_NE(b.mesh.transform, a.mesh.transform);
        G_SPRITE c("wide.png");
        c.Restore();
        c = a;  // drops wide.png, takes small.png
        EXPECT_EQ(RefCount("wide.png"), 0);
        // Three holders now: a, b and c.
        EXPECT_EQ(RefCount("small.png"), 3);
        // Self-assignment must neither lose the reference nor count it twice.
        c = c;
        EXPECT_EQ(RefCount("small.png"), 3);

        b.SetFile("wide.png");  // held: switched at once
        EXPECT_EQ(RefCount("small.png"), 2);
        EXPECT_EQ(RefCount("wide.png"), 1);
        // The new picture is 200 wide, but 10 was already taken from small.png and counts as
        // known.
        EXPECT_EQ(b.width, 10.0f);  // a known size stays
        G_SPRITE d("small.png");
        d.SetFile("wide.png");  // not held: only the name
        EXPECT_EQ(RefCount("wide.png"), 1);
        EXPECT_EQ(d.file, "wide.png");
    }
    // Destructors dropped every reference: a collection frees both textures.
    EXPECT_EQ(RefCount("small.png"), 0);
    // At the end of the block a and c held small.png and b held wide.png; d held nothing.
    EXPECT_EQ(RefCount("wide.png"), 0);
    const auto before = dev->textures.size();
    KEL::FreeUnusedResources();
    // A count of zero does not destroy a texture by itself; the collection does. The number is
    // compared with the one before because the device may hold other textures too.
    EXPECT_EQ(dev->textures.size(), before - 2);
}

TEST_F(Sprites, XmlItems) {
    // POS alone keeps rotation and scale; TRANSFORM after POS wins.
    G_SPRITE pos(Parse("<S><POS>12 34</POS></S>"));
    EXPECT_FLOAT_EQ(pos.mesh.transform->position.x, 12.0f);
    EXPECT_FLOAT_EQ(pos.mesh.transform->position.y, 34.0f);
    EXPECT_FLOAT_EQ(pos.mesh.transform->scale.x, 1.0f);
    // Of the twelve numbers the first three are the position and the last three the scale.
    G_SPRITE both(Parse("<S><POS>12 34</POS><TRANSFORM>5 6 7 0 0 0 0 0 0 2 2 1</TRANSFORM></S>"));
    EXPECT_FLOAT_EQ(both.mesh.transform->position.x, 5.0f);
    EXPECT_FLOAT_EQ(both.mesh.transform->scale.x, 2.0f);

    struct Case {
        const char* xml;
        KS_COLOR color;
        float texel[4];  // u0 v0 u2 v2
    };
    // COLOR is alpha, red, green, blue in decimal: 128 255 0 0 gives 0x80FF0000. The short lists
    // differ in effect: a COLOR with too few numbers leaves opaque white, while a TEXEL with too
    // few sets the coordinates to zero instead of keeping the default 0 to 1.
    const Case cases[] = {
        {"<S><COLOR>128 255 0 0</COLOR></S>", 0x80FF0000u, {0, 0, 1, 1}},
        {"<S><COLOR>1 2</COLOR></S>", 0xFFFFFFFFu, {0, 0, 1, 1}},
        {"<S><TEXEL>0.25 0.5 0.75 1</TEXEL></S>", 0xFFFFFFFFu, {0.25f, 0.5f, 0.75f, 1}},
        {"<S><TEXEL>0.25 0.5 0.75</TEXEL></S>", 0xFFFFFFFFu, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        G_SPRITE s(Parse(c.xml));
        for (const KS_VERTEX& v : s.vertexArray) EXPECT_EQ(v.color, c.color);
        EXPECT_FLOAT_EQ(s.vertexArray[0].u, c.texel[0]);
        EXPECT_FLOAT_EQ(s.vertexArray[0].v, c.texel[1]);
        EXPECT_FLOAT_EQ(s.vertexArray[2].u, c.texel[2]);
        EXPECT_FLOAT_EQ(s.vertexArray[2].v, c.texel[3]);
    }
    G_SPRITE s;
    // A null node is refused with false.
    EXPECT_FALSE(s.Load(pugi::xml_node()));
}

TEST_F(Sprites, DrawAndMouseOverUseTheWorldPosition) {
    G_SPRITE s(Parse("<S><FILE>small.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><POS>100 100</POS></S>"));
    s.Restore();
    ASSERT_EQ(renderer.BeginFrame(), 1);
    // Drops whatever was recorded before, so that the single draw counted below is the sprite's.
    // Flush is needed before looking, as it hands the collected vertices to the device.
    dev->draws.clear();
    s.Draw();
    renderer.Flush();
    ASSERT_EQ(dev->draws.size(), 1u);
    // Position minus pivot gives the left edge, 100 - 5 = 95; the bottom is 100 - 10 + 20 = 110.
    EXPECT_FLOAT_EQ(dev->draws[0].vertices[0].x, 95.0f);
    EXPECT_FLOAT_EQ(dev->draws[0].vertices[2].y, 110.0f);
    EXPECT_EQ(dev->draws[0].texture, s.mesh.texture->texture);
    renderer.EndFrame();

    int mouse[2] = {95, 90};
    // The engine reads the mouse through a pointer. The old one is kept and put back at the end,
    // since the local array is gone once the test returns.
    int* kept = KEL::g_MousePosition;
    KEL::g_MousePosition = mouse;
    // The sprite covers x 95 to 105 and y 90 to 110, so this point is exactly its top-left corner;
    // 106 below is one past the right edge.
    EXPECT_TRUE(s.IsMouseOver());  // bounds included
    mouse[0] = 106;
    EXPECT_FALSE(s.IsMouseOver());
    KEL::g_MousePosition = kept;
}

// Adds one frame and two ways to look at it: where a piece lies relative to the frame's origin,
// and how many vertices a draw produces.
class NinePart : public Sprites {
protected:
    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on with the
    // frame as it is.
    void Load(const char* xml) { ASSERT_TRUE(frame.Load(Parse(xml))); }
    // The frame-relative top-left corner of a piece.
    KS_VECTOR2 TopLeft(G_SPRITE9::Piece p) {
        const KS_TRANSFORM3* t = frame.pieces[p].mesh.transform;
        return {t->position.x - t->pivot.x, t->position.y - t->pivot.y};
    }
    // Draws the frame in a frame of its own: the vertices that reached the device.
    int DrawnVertices() {
        EXPECT_EQ(renderer.BeginFrame(), 1);
        dev->draws.clear();
        frame.Draw();
        renderer.Flush();
        int vertices = 0;
        for (const auto& d : dev->draws) vertices += d.vertexCount;
        renderer.EndFrame();
        return vertices;
    }
    G_SPRITE9 frame;
};

TEST_F(NinePart, CornersAndEdgesSurroundTheStretchedMiddle) {
    Load("<F ul='corner.png' up='edge.png' ur='corner.png' lt='edge.png' mid='edge.png' rt='edge.png' "
         "dl='corner.png' dn='edge.png' dr='corner.png'/>");
    // The requested size is set before Restore, which lays the pieces out with it.
    frame.SetSize(100, 60);
    frame.Restore();
    // The computed size is what the corners take up: 16 + 16 = 32 each way. The middle gets the
    // rest, 100 - 32 = 68 by 60 - 32 = 28.
    EXPECT_EQ(frame.computedWidth, 32.0f);
    EXPECT_EQ(frame.computedHeight, 32.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::MID].width, 68.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::MID].height, 28.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::UP].width, 68.0f);
    // An edge stretches along the frame only; its thickness stays that of its picture.
    EXPECT_EQ(frame.pieces[G_SPRITE9::UP].height, 16.0f);
    EXPECT_EQ(frame.pieces[G_SPRITE9::LT].height, 28.0f);
    // ul's bottom-right corner is the middle's top-left corner.
    KS_VECTOR2 ul = TopLeft(G_SPRITE9::UL);
    // The middle is centred on the origin, so its top-left is (-68 / 2, -28 / 2) = (-34, -14).
    EXPECT_FLOAT_EQ(ul.x + 16, -34.0f);
    EXPECT_FLOAT_EQ(ul.y + 16, -14.0f);
    struct Expect {
        G_SPRITE9::Piece piece;
        float x, y;
    };
    // Columns start at -50, -34 and 34, rows at -30, -14 and 14. With the 16 of the last corner
    // the frame spans -50 to 50 and -30 to 30.
    const Expect corners[] = {
        {G_SPRITE9::UL, -50, -30}, {G_SPRITE9::UP, -34, -30}, {G_SPRITE9::UR, 34, -30},
        {G_SPRITE9::LT, -50, -14}, {G_SPRITE9::MID, -34, -14}, {G_SPRITE9::RT, 34, -14},
        {G_SPRITE9::DL, -50, 14},  {G_SPRITE9::DN, -34, 14},  {G_SPRITE9::DR, 34, 14},
    };
    for (const Expect& e : corners) {
        SCOPED_TRACE(e.piece);
        const KS_VECTOR2 p = TopLeft(e.piece);
        EXPECT_FLOAT_EQ(p.x, e.x);
        EXPECT_FLOAT_EQ(p.y, e.y);
    }
    // Edges and middle repeat their textures along the frame.
    EXPECT_TRUE(frame.pieces[G_SPRITE9::UP].mesh.state & KEL::RS_WRAP_U);
    EXPECT_FALSE(frame.pieces[G_SPRITE9::UP].mesh.state & KEL::RS_WRAP_V);
    EXPECT_TRUE(frame.pieces[G_SPRITE9::RT].mesh.state & KEL::RS_WRAP_V);
    EXPECT_EQ(frame.pieces[G_SPRITE9::MID].mesh.state & (KEL::RS_WRAP_U | KEL::RS_WRAP_V),
              KEL::RS_WRAP_U | KEL::RS_WRAP_V);

    // Drawn through the frame's own transform: nine meshes at the frame's place.
    frame.transform.position = {200, 100, 0};
    // Nine pieces of four vertices.
    EXPECT_EQ(DrawnVertices(), 36);

    frame.Release();
    EXPECT_EQ(RefCount("corner.png"), 0);
    EXPECT_EQ(RefCount("edge.png"), 0);
}

TEST_F(NinePart, WithoutMiddleAndEdgesTheCornersMeetAtTheCentre) {
    Load("<F ul='corner.png' ur='corner.png' dl='corner.png' dr='corner.png' mid='' />");
    frame.Restore();  // no requested size: the corners' size
    // Restore fills in the missing request from the computed size, 16 + 16. Nothing is left for
    // the middle, so the corners touch at the origin.
    EXPECT_EQ(frame.requestedWidth, 32.0f);
    EXPECT_EQ(frame.requestedHeight, 32.0f);
    EXPECT_FLOAT_EQ(TopLeft(G_SPRITE9::UL).x, -16.0f);
    EXPECT_FLOAT_EQ(TopLeft(G_SPRITE9::UR).x, 0.0f);
    EXPECT_FLOAT_EQ(TopLeft(G_SPRITE9::DR).y, 0.0f);
    // Pieces without a texture are not drawn.
    EXPECT_EQ(DrawnVertices(), 16);
    frame.Release();
}

TEST_F(NinePart, TallerTopCornersStillGiveTheRequestedOuterSize) {
    Load("<F ul='tall.png' ur='tall.png' dl='corner.png' dr='corner.png' mid='edge.png'/>");
    frame.SetSize(100, 80);
    frame.Restore();
    EXPECT_EQ(frame.computedHeight, 46.0f);  // 30 on top, 16 below
    // 80 - 46 = 34, so the middle spans -17 to 17.
    EXPECT_EQ(frame.pieces[G_SPRITE9::MID].height, 34.0f);
    EXPECT_FLOAT_EQ(TopLeft(G_SPRITE9::UL).y, -47.0f);                  // -17 - 30
    // The lower corner starts at 17 and ends at 33, and 33 - (-47) = 80. The middle stays centred
    // on the origin, so with unequal corners the outer box does not: it runs from -47 to 33.
    EXPECT_FLOAT_EQ(TopLeft(G_SPRITE9::DL).y + 16 - TopLeft(G_SPRITE9::UL).y, 80.0f);
    frame.Release();
}

}  // namespace
