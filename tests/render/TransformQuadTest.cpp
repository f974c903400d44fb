// Transforms with parents and their matrices, hot spots, quads and their
// frames, and drawing meshes through their transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/KCQuad.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/render/recording/KCRecordingDevice.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The tolerance absorbs float rounding: the cosine of a float quarter turn is not exactly zero,
// and it gets multiplied by offsets in the hundreds.
void ExpectVec(const KS_VECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST(Transform, WorldCombinesTheParentChain) {
    KS_TRANSFORM3 root;
    root.position = {100, 50, 0};
    root.rotation.z = kPi / 2;
    KS_TRANSFORM3 child;
    child.position = {10, 0, 7};
    child.parent = &root;
    KS_TRANSFORM3 w = child.GetWorld();
    // The root's quarter turn takes the child's offset (10, 0) to (0, 10), which is then added to
    // (100, 50).
    ExpectVec(w.position, 100, 60, 7);  // z positions are not combined
    EXPECT_NEAR(w.rotation.z, kPi / 2, 1e-6f);

    // A parent scale of 2 doubles the child's scale and its offset.
    KS_TRANSFORM3 scaled;
    scaled.position = {100, 50, 0};
    scaled.scale = {2, 2, 1};
    child.parent = &scaled;
    w = child.GetWorld();
    ExpectVec(w.position, 120, 50, 7);
    ExpectVec(w.scale, 2, 2, 1);

    // Three levels: the grandparent carries both.
    KS_TRANSFORM3 top;
    top.position = {1000, 0, 0};
    scaled.parent = &top;
    // The child still points at scaled, so the sum is 1000 + 100 + 2 * 10. GetWorld returns a
    // copy, so the child's own position is still (10, 0, 7) afterwards.
    ExpectVec(child.GetWorld().position, 1120, 50, 7);

    KS_TRANSFORM3 skip = child;
    // With all three flags true, the root's offset and turn leave the position alone; otherwise it
    // would become (100, 60) as above.
    skip.ApplyParent(root, true, true, true);
    ExpectVec(skip.position, 10, 0, 7);
}

TEST(Transform, WorldToLocalUndoesWorldPositionAndRotationNotScale) {
    struct Case {
        KS_VECTOR3 position, pivot;
        float rotation, scale;
        bool withParent;  // a parent at (100, 0)
        float x, y, localX, localY;
    };
    // In the first row x is 15 - 10 + 2 = 7, as the pivot is added back. In the second the offset
    // (0, 5) is turned back to (5, 0). In the third 111 - 100 - 10 leaves 1, and the scale of 2
    // does not halve it.
    const Case cases[] = {
        {{10, 20, 0}, {2, 3, 0}, 0, 1, false, 15, 25, 7, 8},
        {{10, 0, 0}, {0, 0, 0}, std::numbers::pi_v<float> / 2, 1, false, 10, 5, 5, 0},
        {{10, 0, 0}, {0, 0, 0}, 0, 2, true, 111, 0, 1, 0},
    };
    KS_TRANSFORM3 parent;
    parent.position = {100, 0, 0};
    for (const Case& c : cases) {
        KS_TRANSFORM3 t;
        t.position = c.position;
        t.pivot = c.pivot;
        t.rotation.z = c.rotation;
        t.scale = {c.scale, c.scale, 1};
        if (c.withParent) t.parent = &parent;
        float x = c.x, y = c.y;
        // The point is converted in place, hence the copies of the const case values.
        KEL::WorldToLocal(&x, &y, &t);
        EXPECT_NEAR(x, c.localX, 1e-4f);
        EXPECT_NEAR(y, c.localY, 1e-4f);
    }
}

TEST(Transform, TextFormAndXml) {
    KS_TRANSFORM3 t;
    // Eleven numbers are one short of the twelve needed, so the defaults must survive with no
    // partial assignment.
    t.ParseText("1 2 3 4 5 6 7 8 9 10 11");
    ExpectVec(t.position, 0, 0, 0);
    ExpectVec(t.scale, 1, 1, 1);
    t.Parse("1 2 3 4 5 6 7 8 9 10 11 12");
    ExpectVec(t.position, 1, 2, 3);
    ExpectVec(t.pivot, 4, 5, 6);
    ExpectVec(t.rotation, 7, 8, 9);
    ExpectVec(t.scale, 10, 11, 12);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<t auto_x=\"0.5\" auto_y=\"0.25\">1 2 3 0 0 0 0 0 0 1 1 1</t>"));
    KS_TRANSFORM3_AUTO a;
    a.flags = 9;
    a.ReadXml(doc.child("t"));
    // The auto factors replace the x and y of the text: 0.5 * 1024 = 512 and 0.25 * 768 = 192. The
    // z of 3 has no factor and comes from the text.
    ExpectVec(a.position, 512, 192, 3);
    EXPECT_FLOAT_EQ(a.auto_x, 0.5f);

    KS_TRANSFORM3_AUTO b;
    // Differs from the 9 in a, so that an assignment copying the flags would show.
    b.flags = 4;
    b = a;
    EXPECT_EQ(b.flags, 4);  // the flags word is not copied
    ExpectVec(b.position, 512, 192, 3);
    EXPECT_FLOAT_EQ(b.auto_y, 0.25f);
}

TEST(Transform, MatrixMovesPivotScalesRotatesThenPlaces) {
    KS_TRANSFORM3 t;
    t.pivot = {10, 20, 0};
    t.scale = {2, 3, 1};
    t.rotation.z = kPi / 2;  // clockwise on a screen whose y grows downwards
    t.position = {100, 200, 0};
    KS_MATRIX4 m;
    m.ApplyTransform(t);
    struct Case {
        float x, y, ex, ey;
    };
    // (11, 20) less the pivot is (1, 0), scaled (2, 0), turned (0, 2), placed (100, 202). Turning
    // before scaling would apply the y scale of 3 instead and give 203.
    const Case cases[] = {{10, 20, 100, 200}, {11, 20, 100, 202}, {10, 21, 97, 200}};
    for (const Case& c : cases) {
        float x = c.x, y = c.y, z = 0;
        m.TransformPoint(&x, &y, &z);
        EXPECT_NEAR(x, c.ex, 1e-4f);
        EXPECT_NEAR(y, c.ey, 1e-4f);
    }
    // Rotate acts z first, then y, then x on a point.
    KS_MATRIX4 r;
    // The order shows in the result: with x first, (1, 0, 0) would stay put and the z turn would
    // leave it at (0, 1, 0).
    r.Rotate(kPi / 2, 0, kPi / 2);
    float x = 1, y = 0, z = 0;
    r.TransformPoint(&x, &y, &z);  // z turns (1,0,0) to (0,1,0); x turns that to (0,0,1)
    EXPECT_NEAR(x, 0, 1e-6f);
    EXPECT_NEAR(y, 0, 1e-6f);
    EXPECT_NEAR(z, 1, 1e-6f);
}

TEST(Quad, DefaultsRegionAndHotSpots) {
    KCQuad blank;
    EXPECT_EQ(blank.state, KEL::RS_QUAD_DEFAULT);
    for (const KS_VERTEX& v : blank.vertexArray) EXPECT_EQ(v.color, 0u);  // transparent until a region
    EXPECT_EQ(blank.transform, nullptr);
    EXPECT_EQ(blank.indexCount, 6);

    KS_TEXTURE tex{1, 64, 32};
    KCQuad q(&tex, nullptr);
    EXPECT_TRUE(q.ownsTransform);
    EXPECT_FLOAT_EQ(q.Width(), 64);
    EXPECT_FLOAT_EQ(q.Height(), 32);
    for (const KS_VERTEX& v : q.vertexArray) EXPECT_EQ(v.color, 0xFFFFFFFFu);
    struct Case {
        int code;
        float ox, oy, px, py;
    };
    // Codes 0 to 8 pick a point of a 3 x 3 grid, row by row, and the offset is added: 5 is the
    // right edge at half height, (64 + 1, 16 + 1). Code 9 is out of range and must leave the pivot
    // of the row before it, so these two rows have to stay in this order.
    const Case cases[] = {{8, 2, 3, 66, 35}, {4, 0, 0, 32, 16}, {0, 0, 0, 0, 0}, {5, 1, 1, 65, 17}, {9, 5, 5, 65, 17}};
    for (const Case& c : cases) {
        q.SetHotSpot(c.ox, c.oy, c.code);
        EXPECT_FLOAT_EQ(q.transform->pivot.x, c.px) << c.code;
        EXPECT_FLOAT_EQ(q.transform->pivot.y, c.py) << c.code;
    }

    EXPECT_EQ(q.SetTexture(nullptr), 1);
    EXPECT_EQ(q.state & KEL::RS_TEXTURED, 0u);
    EXPECT_EQ(q.SetTexture(&tex), 1);
    EXPECT_NE(q.state & KEL::RS_TEXTURED, 0u);
    EXPECT_EQ(q.SetRegion(nullptr, nullptr), -1);
    KS_TEXTURE_REGION none;
    // A region without a texture is refused like a null one.
    EXPECT_EQ(q.SetRegion(&none, nullptr), -1);

    KS_TRANSFORM3 shared;
    KCQuad copy = q;
    copy.SetTransform(&shared);
    EXPECT_NE(q.transform, &shared);
    // The pointer must follow the copy to its own array; copied as it stands, it would still refer
    // to the vertices of q.
    EXPECT_EQ(copy.vertices, copy.vertexArray);
}

TEST(Quad, FramesTilingAndFlip) {
    KS_TEXTURE tex{1, 64, 32};
    KS_TEXTURE_REGION region{&tex, 16, 8, 0.0f, 0.5f, 0.0f, 0.25f, false};
    KCQuad q;
    ASSERT_EQ(q.SetRegion(&region, nullptr), 1);
    // Four columns split the u width of 0.5 into steps of 0.125. Frame 6 is column 6 % 4 = 2 and
    // row 6 / 4 = 1, and a row steps by the region's whole v height, 0.25.
    q.SetFrame(4, 6);
    EXPECT_FLOAT_EQ(q.vertexArray[0].u, 0.25f);
    EXPECT_FLOAT_EQ(q.vertexArray[1].u, 0.375f);
    EXPECT_FLOAT_EQ(q.vertexArray[0].v, 0.25f);
    EXPECT_FLOAT_EQ(q.vertexArray[2].v, 0.5f);
    q.SetFrame(0, 0);  // no columns: one column
    EXPECT_FLOAT_EQ(q.vertexArray[1].u, 0.5f);

    // Flipped: the axes are exchanged; vertices 0 and 1 share the smaller u.
    region.flip = true;
    ASSERT_EQ(q.SetRegion(&region, nullptr), 1);
    EXPECT_FLOAT_EQ(q.vertexArray[0].v, 0.25f);
    EXPECT_FLOAT_EQ(q.vertexArray[1].v, 0.0f);
    // With the axes exchanged the columns run along v, downwards from 0.25: frame 1 spans 0.1875
    // to 0.125, while u keeps its full width.
    q.SetFrame(4, 1);  // r = 1, q = 0
    EXPECT_FLOAT_EQ(q.vertexArray[0].u, 0.0f);
    EXPECT_FLOAT_EQ(q.vertexArray[1].u, 0.0f);
    EXPECT_FLOAT_EQ(q.vertexArray[2].u, 0.5f);
    EXPECT_FLOAT_EQ(q.vertexArray[0].v, 0.25f * 0.75f);
    EXPECT_FLOAT_EQ(q.vertexArray[1].v, 0.25f * 0.5f);

    // Tiling a 8 x 8 texture over a 20.7 x 12 quad with the whole rectangle.
    KS_TEXTURE small{2, 8, 8};
    KS_TEXTURE_REGION tile{&small, 20.7f, 12, 0, 1, 0, 1, false};
    ASSERT_EQ(q.SetRegion(&tile, nullptr), 1);
    q.UpdateTexCoords();
    // The width is cut to whole pixels before the division, 20 rather than 20.7, giving 2.5
    // repeats.
    EXPECT_FLOAT_EQ(q.vertexArray[2].u, 20.0f / 8.0f);
    EXPECT_FLOAT_EQ(q.vertexArray[2].v, 12.0f / 8.0f);
}

class QuadDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast below relies on Init with a null first argument providing a recording device.
        ASSERT_EQ(r.Init(nullptr, 0.1f, 0.0f), 1);
        dev = static_cast<KEL::KCRecordingDevice*>(r.Device());
        ASSERT_EQ(r.BeginFrame(), 1);
        tex = r.CreateTexture(64, 32);
    }
    const KS_VERTEX& Drawn(int i) {
        // Meshes may still be batched, so they are flushed before the last recorded draw is read.
        // Something must have been drawn first, or back() has no element.
        r.Flush();
        return dev->draws.back().vertices[static_cast<std::size_t>(i)];
    }

    KCRenderer r;
    KEL::KCRecordingDevice* dev = nullptr;
    KS_TEXTURE* tex = nullptr;
};

TEST_F(QuadDraw, MeshesDrawThroughTheirWorldTransform) {
    KS_TRANSFORM3 window;
    window.position = {300, 200, 0};
    KS_TRANSFORM3 widget;
    widget.parent = &window;
    widget.position = {10, 20, 0};
    KCQuad q(tex, &widget);
    q.SetHotSpot(0, 0, 4);  // centred on its position
    KEL::DrawMesh(q);
    EXPECT_FLOAT_EQ(Drawn(0).x, 310 - 32);
    EXPECT_FLOAT_EQ(Drawn(0).y, 220 - 16);
    EXPECT_FLOAT_EQ(Drawn(2).x, 310 + 32);
    // Reads the device directly, which works because the Drawn calls above have already flushed.
    EXPECT_EQ(dev->draws.back().texture, tex->texture);
}

TEST_F(QuadDraw, DrawMeshAtIgnoresParentsAndRestoresTheTransform) {
    KS_TRANSFORM3 parent;
    parent.position = {500, 500, 0};
    KS_TRANSFORM3 own;
    own.parent = &parent;
    own.position = {1, 2, 3};
    own.scale = {4, 0, 9};
    KCQuad q(tex, &own);
    // The parent's 500 is left out: the far corner is 100 + 64 * 2 and 50 + 32 * 2.
    KEL::DrawMeshAt(&q, 100, 50, 0, 2, 0);  // sy 0 draws with sy = sx
    EXPECT_FLOAT_EQ(Drawn(2).x, 100 + 128);
    EXPECT_FLOAT_EQ(Drawn(2).y, 50 + 64);
    // Not every field comes back as it was: z ends at 0 instead of 3, the y scale of 0 takes the x
    // scale of 4, and the z scale becomes 1.
    ExpectVec(own.position, 1, 2, 0);
    ExpectVec(own.scale, 4, 4, 1);
    EXPECT_EQ(own.parent, &parent);
}

TEST_F(QuadDraw, DrawRegionPlacesPartOfTheRectangle) {
    KS_TEXTURE_REGION region{tex, 64, 32, 0.0f, 0.5f, 0.0f, 1.0f, false};
    KCQuad q;
    ASSERT_EQ(q.SetRegion(&region, nullptr), 1);
    // A centred hot spot would shift the corners if DrawRegion used it; the first corner is
    // expected at exactly (40, 30).
    q.SetHotSpot(0, 0, 4);
    // The four fractions are relative to the region, not the texture: u runs from 0.5 * 0.5 = 0.25
    // to 1.0 * 0.5 = 0.5. The last two arguments are the drawn size, so the far corner is (40 +
    // 16, 30 + 8).
    q.DrawRegion(40, 30, 0.5f, 0.25f, 1.0f, 0.75f, 16, 8);
    EXPECT_FLOAT_EQ(Drawn(0).x, 40);
    EXPECT_FLOAT_EQ(Drawn(2).x, 56);
    EXPECT_FLOAT_EQ(Drawn(2).y, 38);
    EXPECT_FLOAT_EQ(Drawn(0).u, 0.25f);
    EXPECT_FLOAT_EQ(Drawn(2).u, 0.5f);
    EXPECT_FLOAT_EQ(Drawn(0).v, 0.25f);
    EXPECT_FLOAT_EQ(Drawn(2).v, 0.75f);
}

}  // namespace
