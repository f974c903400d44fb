// The renderer on the recording device: batching and its cuts, state words,
// the matrix chain and the letterbox, lost and reset devices, point sprites
// and textures.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/platform/KCSystemWindow.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/KS_PARTICLE.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/render/KC_MESH.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestQuad.h"

using KEL::KCRecordingDevice;
using KEL::KE_DEVICE_STATE;
using KEL::KE_LOCK;

namespace {

// The starting state word of the tests: they change a bit or field of it to see what that
// difference alone causes.
constexpr KS_RENDER_STATE kQuad = KEL::RS_QUAD_DEFAULT | KEL::RS_CAMERA_A;
const std::uint16_t* const kQuadIdx = KEL::g_QuadIndices;

using Quad = KELTest::TestQuad;

class Renderer : public ::testing::Test {
protected:
    // Leaves each test inside an open frame with two textures of equal size and empty records, so
    // draws[0] and locks[0] belong to the test and not to the setup.
    void SetUp() override {
        ASSERT_EQ(r.Init(nullptr, 0.1f, 0.0f), 1);
        // Valid because the device made here is the recording one; tests that install their own
        // factory remove it again.
        dev = static_cast<KCRecordingDevice*>(r.Device());
        texA = r.CreateTexture(8, 8);
        texB = r.CreateTexture(8, 8);
        ASSERT_EQ(r.BeginFrame(), 1);
        dev->draws.clear();
        dev->locks.clear();
        dev->log.clear();
    }

    // The quad lives on this function's stack and the draw happens at a later flush, so DrawMesh
    // has to copy the vertices before it returns.
    void DrawQuad(KS_TEXTURE* t, KS_RENDER_STATE s, float x = 0, float y = 0) {
        Quad q(x, y, 10, 10);
        r.DrawMesh(q.v, t, &s, 4, kQuadIdx, 6);
    }

    KCRenderer r;
    KCRecordingDevice* dev = nullptr;
    KS_TEXTURE* texA = nullptr;
    KS_TEXTURE* texB = nullptr;
};

TEST_F(Renderer, EqualStateAndTextureShareOneDrawWithRebasedIndices) {
    DrawQuad(texA, kQuad, 0, 0);
    DrawQuad(texA, kQuad | KEL::RS_ANTIALIAS, 20, 0);  // bit 18 alone never cuts
    r.Flush();
    ASSERT_EQ(dev->draws.size(), 1u);
    const auto& d = dev->draws[0];
    EXPECT_TRUE(d.indexed);
    // Two quads of six indices are 12 indices, or 4 triangles.
    EXPECT_EQ(d.primitiveCount, 4);
    EXPECT_EQ(d.vertexCount, 8);
    EXPECT_EQ(d.texture, texA->texture);
    EXPECT_EQ(d.State(KE_DEVICE_STATE::ANTIALIAS), 0u);  // follows the first mesh
    // The second quad's indices are raised by 4, the number of vertices queued before it: 0, 1, 2
    // becomes 4, 5, 6.
    const std::vector<std::uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(d.indices, expected);
    EXPECT_FLOAT_EQ(d.vertices[4].x, 20.0f);
    // The first write of a batch discards, the next ones do not overwrite.
    ASSERT_GE(dev->locks.size(), 4u);
    EXPECT_EQ(dev->locks[0].lock, KE_LOCK::DISCARD);
    // A mesh locks the vertices first and the indices second, so entry 2 is the second quad's
    // vertex write, which begins behind the first four vertices.
    EXPECT_EQ(dev->locks[2].buffer, 'v');
    EXPECT_EQ(dev->locks[2].first, 4);
    EXPECT_EQ(dev->locks[2].lock, KE_LOCK::NO_OVERWRITE);
}

TEST_F(Renderer, StateBitsTextureAndCameraCutTheBatch) {
    struct Case {
        const char* name;
        KS_RENDER_STATE second;
        bool otherTexture;
        std::size_t draws;
    };
    // The first quad is always plain kQuad with texA, so a count of 1 means the second quad joined
    // its batch and 2 means the difference cut it.
    const Case cases[] = {
        {"same", kQuad, false, 1},
        {"antialias only", kQuad | KEL::RS_ANTIALIAS, false, 1},
        {"additive", kQuad | KEL::RS_ADDITIVE, false, 2},
        {"filter", (kQuad & ~KEL::RS_FILTER_MASK) | (2u << 4), false, 2},
        {"uncompared bit 8", kQuad | (1u << 8), false, 2},
        {"wrap u", kQuad | KEL::RS_WRAP_U, false, 2},
        {"camera", kQuad & ~KEL::RS_CAMERA_A, false, 2},
        {"texture", kQuad, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev->draws.clear();
        DrawQuad(texA, kQuad);
        DrawQuad(c.otherTexture ? texB : texA, c.second);
        r.Flush();
        ASSERT_EQ(dev->draws.size(), c.draws);
        if (c.otherTexture) {
            EXPECT_EQ(dev->draws[0].texture, texA->texture);
            EXPECT_EQ(dev->draws[1].texture, texB->texture);
        }
    }
}

TEST_F(Renderer, CameraBitSwitchesTheActiveCamera) {
    DrawQuad(texA, kQuad & ~KEL::RS_CAMERA_A);
    // The camera changes when the mesh is submitted, before any flush.
    EXPECT_EQ(r.activeCamera, r.cameraB);
    // Camera B moved: its view is what the next draw is loaded with.
    r.cameraB->eye.x += 100.0f;
    // The quad is already queued when the camera moves, yet the draw shows the new position: the
    // view is read at the flush, not when the mesh is submitted.
    r.cameraB->Rebuild();
    r.Flush();
    ASSERT_EQ(dev->draws.size(), 1u);
    // The view moves the world by the negated eye position. The eye starts at x = 512, half the
    // logical width of 1024, and was moved by 100, which gives -612.
    EXPECT_FLOAT_EQ(dev->draws[0].world.m[3][0], -(512.0f + 100.0f));
    DrawQuad(texA, kQuad);
    EXPECT_EQ(r.activeCamera, r.cameraA);
    r.Flush();
    // Camera A did not move, so the second draw is back at -512.
    EXPECT_FLOAT_EQ(dev->draws[1].world.m[3][0], -512.0f);
}

// A device texture is bound when the state asks for one and a texture is given. The second quad
// lacks the texture and the third lacks the bit, and both must end at 0 and not keep the first
// quad's texture.
TEST_F(Renderer, TexturedBitWithoutTextureDrawsUntextured) {
    DrawQuad(texA, kQuad);
    DrawQuad(nullptr, kQuad);
    DrawQuad(texA, kQuad & ~KEL::RS_TEXTURED);
    r.Flush();
    ASSERT_EQ(dev->draws.size(), 3u);
    EXPECT_EQ(dev->draws[1].texture, 0u);
    EXPECT_EQ(dev->draws[2].texture, 0u);
}

TEST_F(Renderer, VertexOverflowFlushesAndRestartsAtZeroWithDiscard) {
    // 2048 quads of 4 vertices fill the 8192 exactly. A buffer that is just full is not flushed
    // yet; it takes the next mesh to do that.
    for (int i = 0; i < KCRenderer::kVertexCapacity / 4; ++i) DrawQuad(texA, kQuad);
    EXPECT_EQ(r.queuedVertices, 8192);
    EXPECT_TRUE(dev->draws.empty());
    DrawQuad(texA, kQuad);
    ASSERT_EQ(dev->draws.size(), 1u);
    EXPECT_EQ(dev->draws[0].vertexCount, 8192);
    // 2048 quads of 2 triangles each.
    EXPECT_EQ(dev->draws[0].primitiveCount, 4096);
    // The last two locks belong to the quad that did not fit, vertices and then indices, so the
    // entry before the last is its vertex write.
    const auto& last = dev->locks[dev->locks.size() - 2];
    EXPECT_EQ(last.buffer, 'v');
    EXPECT_EQ(last.first, 0);
    EXPECT_EQ(last.lock, KE_LOCK::DISCARD);
    EXPECT_EQ(r.queuedVertices, 4);
}

TEST_F(Renderer, IndexCapacityCutsTheBatchAndOversizedMeshesAreRefused) {
    // Four vertices with 24 indices each: the index buffer fills long before
    // the vertex buffer.
    Quad q(0, 0, 10, 10);
    std::vector<std::uint16_t> many;
    for (int i = 0; i < 4; ++i) many.insert(many.end(), kQuadIdx, kQuadIdx + 6);
    // 2000 meshes use 8000 vertices, still below the capacity of 8192, but 48000 indices. So it
    // must be the index limit that cuts here.
    for (int i = 0; i < 2000; ++i) r.DrawMesh(q.v, texA, &kQuad, 4, many.data(), 24);
    r.Flush();
    int total = 0;
    for (const auto& d : dev->draws) {
        EXPECT_LE(d.primitiveCount * 3, KCRenderer::kIndexCapacity);
        total += d.primitiveCount;
    }
    // Eight triangles for each of the 2000 meshes: the cuts may neither lose nor repeat a mesh.
    EXPECT_EQ(total, 2000 * 8);
    for (const auto& l : dev->locks) {
        if (l.buffer == 'i') {
            EXPECT_LE(l.first + l.count, KCRenderer::kIndexCapacity);
        }
    }

    dev->draws.clear();
    // One vertex more than an empty buffer holds, so flushing first could not help and the mesh is
    // dropped whole.
    std::vector<KS_VERTEX> huge(KCRenderer::kVertexCapacity + 1);
    r.DrawMesh(huge.data(), texA, &kQuad, static_cast<int>(huge.size()), nullptr, 0);
    const std::uint16_t outside[3] = {0, 1, 4};  // index 4 of a 4-vertex mesh
    r.DrawMesh(q.v, texA, &kQuad, 4, outside, 3);
    r.DrawMesh(q.v, texA, nullptr, 4, kQuadIdx, 6);  // no state word: nothing
    // Refused meshes leave the queue untouched, so no part of one can slip into the next batch.
    EXPECT_EQ(r.queuedVertices, 0);
    r.Flush();
    EXPECT_TRUE(dev->draws.empty());
}

TEST_F(Renderer, NonIndexedBatchesCountPrimitivesByVertices) {
    // The primitive kind is a field, not a single bit, so the old value is masked out before a new
    // one is set. 0 means points, 1 lines, and the value in kQuad triangles.
    const KS_RENDER_STATE lines = (kQuad & ~KEL::RS_KIND_MASK) | (1u << 12);
    const KS_RENDER_STATE points = kQuad & ~KEL::RS_KIND_MASK;
    struct Case {
        KS_RENDER_STATE state;
        int vertices;
        KEL::KE_PRIMITIVE kind;
        int primitives;
    };
    // Without indices the count follows from the vertices: 6 / 3 = 2 triangles, 6 / 2 = 3 lines,
    // and one point for each vertex.
    const Case cases[] = {{kQuad, 3, KEL::KE_PRIMITIVE::TRIANGLES, 1},
                          {kQuad, 6, KEL::KE_PRIMITIVE::TRIANGLES, 2},
                          {lines, 6, KEL::KE_PRIMITIVE::LINES, 3},
                          {points, 5, KEL::KE_PRIMITIVE::POINTS, 5}};
    for (const Case& c : cases) {
        dev->draws.clear();
        std::vector<KS_VERTEX> v(static_cast<std::size_t>(c.vertices));
        r.DrawMesh(v.data(), texA, &c.state, c.vertices, nullptr, 0);
        r.Flush();
        ASSERT_EQ(dev->draws.size(), 1u);
        EXPECT_FALSE(dev->draws[0].indexed);
        EXPECT_EQ(dev->draws[0].kind, c.kind);
        EXPECT_EQ(dev->draws[0].primitiveCount, c.primitives);
    }
}

// State and texture are equal throughout, so the three draws come from the change between indexed
// and unindexed alone. A batch is drawn one way or the other.
TEST_F(Renderer, IndexedAndUnindexedMeshesAreNotMixedInOneBatch) {
    DrawQuad(texA, kQuad);
    KS_VERTEX tri[3];
    r.DrawMesh(tri, texA, &kQuad, 3, nullptr, 0);
    DrawQuad(texA, kQuad);
    r.Flush();
    ASSERT_EQ(dev->draws.size(), 3u);
    EXPECT_FALSE(dev->draws[1].indexed);
    EXPECT_EQ(dev->draws[1].primitiveCount, 1);
}

TEST_F(Renderer, BlendingIsDerivedFromBitsZeroAndOne) {
    struct Case {
        KS_RENDER_STATE from, to;
        unsigned blend, destOne;
    };
    // Bit 0 switches blending off even when bit 1 asks for it, and bit 2 selects the additive
    // destination. The pairs matter because the device keeps its old setting: 0x3 to 0x2 changes
    // bit 0 only, yet blending has to be switched on.
    const Case cases[] = {
        {0x3, 0x2, 1, 0},  // "off" dropped while alpha stays set: blending comes back on
        {0x2, 0x3, 0, 0},
        {0x6, 0x2, 1, 0},  // additive to normal keeps blending
        {0x2, 0x6, 1, 1},
        {0x2, 0x0, 0, 0},
        {0x1, 0x2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.from << " -> " << c.to);
        // The camera bit is the same in both words, so no camera change interferes with the
        // blending transition.
        r.ApplyState(c.from | KEL::RS_CAMERA_A);
        r.ApplyState(c.to | KEL::RS_CAMERA_A);
        EXPECT_EQ(dev->State(KE_DEVICE_STATE::ALPHA_BLEND), c.blend);
        EXPECT_EQ(dev->State(KE_DEVICE_STATE::DEST_BLEND_ONE), c.destOne);
    }
    // False means that the batch need not be cut; a difference in the antialias bit alone is not a
    // change.
    EXPECT_FALSE(r.ApplyState(r.currentState | KEL::RS_ANTIALIAS));
}

TEST_F(Renderer, FiltersFollowTheCapabilities) {
    r.ApplyState(kQuad);
    EXPECT_EQ(dev->State(KE_DEVICE_STATE::MAG_FILTER), KEL::FILTER_ANISOTROPIC);
    // Filter value 1 selects point sampling. It also makes the filter field differ from kQuad, so
    // applying kQuad below is a real change.
    r.ApplyState((kQuad & ~KEL::RS_FILTER_MASK) | (1u << 4));
    EXPECT_EQ(dev->State(KE_DEVICE_STATE::MIN_FILTER), KEL::FILTER_POINT);
    // The capabilities are consulted when a state is applied, so editing them takes effect at the
    // next ApplyState.
    r.caps.anisotropicMag = false;
    r.ApplyState(kQuad);
    EXPECT_EQ(dev->State(KE_DEVICE_STATE::MAG_FILTER), KEL::FILTER_LINEAR);
    // The two filters are decided separately: losing anisotropic magnification leaves minification
    // as it was.
    EXPECT_EQ(dev->State(KE_DEVICE_STATE::MIN_FILTER), KEL::FILTER_ANISOTROPIC);
    // Only V wraps, which shows that the two address modes have bits of their own.
    r.ApplyState(kQuad | KEL::RS_WRAP_V);
    EXPECT_EQ(dev->State(KE_DEVICE_STATE::ADDRESS_U), 0u);
    EXPECT_EQ(dev->State(KE_DEVICE_STATE::ADDRESS_V), 1u);
}

// Logical corners land on back-buffer pixels through world, camera, turn and
// projection (with the letterbox in full screen).
TEST(RendererMatrices, LogicalCornersMapToDevicePixels) {
    struct Case {
        bool fullscreen;
        int desktopW, desktopH;
        float scaleX, scaleY;
        float left, top, right, bottom;  // where the logical screen lands
    };
    // For 1920x1080 the height limits the scale: 1080 / 768 = 1.40625, so 1024 becomes 1440
    // pixels, 0.75 of the width, with bars of (1920 - 1440) / 2 = 240. For 1280x1024 the width
    // limits it: the scale is 1.25, so 768 becomes 960, 0.9375 of the height, with bars of 32.
    const Case cases[] = {
        {false, 1920, 1080, 1.0f, 1.0f, 0, 0, 1024, 768},
        {true, 1920, 1080, 0.75f, 1.0f, 240, 0, 1680, 1080},
        {true, 1280, 1024, 1.0f, 0.9375f, 0, 32, 1280, 992},
        {true, 1024, 768, 1.0f, 1.0f, 0, 0, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH << (c.fullscreen ? " full" : " window"));
        // The desktop size is global and decides the full-screen back buffer, so it is set before
        // the renderer starts and changes mode.
        KEL::g_DesktopWidth = c.desktopW;
        KEL::g_DesktopHeight = c.desktopH;
        KCRenderer r;
        ASSERT_EQ(r.Init(nullptr, 0.1f, 0.0f), 1);
        r.SetDisplayMode(1024, 768, c.fullscreen, true);
        auto* dev = static_cast<KCRecordingDevice*>(r.Device());
        EXPECT_FLOAT_EQ(r.letterbox.m[0][0], c.scaleX);
        EXPECT_FLOAT_EQ(r.letterbox.m[1][1], c.scaleY);
        ASSERT_EQ(r.BeginFrame(), 1);
        Quad q(0, 0, 1024, 768);
        KS_VERTEX centre[3];
        centre[0].x = 512;
        centre[0].y = 384;
        r.DrawMesh(q.v, nullptr, &kQuad, 4, kQuadIdx, 6);
        r.Flush();
        ASSERT_EQ(dev->draws.size(), 1u);
        const auto& d = dev->draws[0];
        // The corners run clockwise from the top left, in the order of the quad's vertices.
        const float expectX[4] = {c.left, c.right, c.right, c.left};
        const float expectY[4] = {c.top, c.top, c.bottom, c.bottom};
        for (int i = 0; i < 4; ++i) {
            float px = 0, py = 0;
            dev->ToPixel(d, d.vertices[static_cast<std::size_t>(i)].x, d.vertices[static_cast<std::size_t>(i)].y, 0,
                         &px, &py);
            EXPECT_NEAR(px, expectX[i], 0.5f) << "corner " << i;
            EXPECT_NEAR(py, expectY[i], 0.5f) << "corner " << i;
        }
        r.EndFrame();
    }
    // Back to zero, so that later tests do not inherit the desktop size of the last case.
    KEL::g_DesktopWidth = KEL::g_DesktopHeight = 0;
}

TEST_F(Renderer, WorldMatrixMovesVerticesOnTheCpu) {
    // The scaling acts first and the translation second: x = 1 * 2 + 100 = 102. The other order
    // would give (1 + 100) * 2 = 202.
    r.world = KS_MATRIX4::Translation(100, 50, 0).Multiply(KS_MATRIX4::Scaling(2, 2, 1));
    DrawQuad(texA, kQuad, 1, 1);
    r.Flush();
    ASSERT_EQ(dev->draws.size(), 1u);
    EXPECT_FLOAT_EQ(dev->draws[0].vertices[0].x, 102.0f);
    // Corner 2 lies at y = 1 + 10 = 11, so 11 * 2 + 50 = 72. The recorded vertices are already
    // moved, before the device applies its own matrices.
    EXPECT_FLOAT_EQ(dev->draws[0].vertices[2].y, 72.0f);
}

TEST_F(Renderer, FrameOrderAndLostOrResetDevice) {
    EXPECT_EQ(r.BeginFrame(), -1);  // already in a frame
    EXPECT_EQ(r.EndFrame(), 0);
    // A second EndFrame without a frame fails and presents nothing, so the count stays at 1.
    EXPECT_EQ(r.EndFrame(), -1);
    EXPECT_EQ(dev->presents, 1);

    dev->status = KEL::KE_DEVICE_STATUS::LOST;
    EXPECT_EQ(r.BeginFrame(), -1);
    dev->status = KEL::KE_DEVICE_STATUS::NEEDS_RESET;
    dev->log.clear();
    // -110 says that this call was spent on the reset. No frame is open yet, and the caller tries
    // again with the next BeginFrame.
    EXPECT_EQ(r.BeginFrame(), -110);
    // The order is the rule here: the buffers are released before the reset and made again after
    // it.
    const std::vector<std::string> head(dev->log.begin(), dev->log.begin() + 3);
    EXPECT_EQ(head, (std::vector<std::string>{"release buffers", "reset", "buffers"}));
    // A reset puts the renderer back to its starting state word, so what it remembers matches the
    // device again.
    EXPECT_EQ(r.currentState, KEL::RS_ALPHA_BLEND | KEL::RS_CAMERA_A);
    EXPECT_EQ(r.BeginFrame(), 1);
    EXPECT_EQ(r.EndFrame(), 0);

    // A failed reset leaves no buffers: draws are dropped until a later
    // frame's reset succeeds.
    dev->status = KEL::KE_DEVICE_STATUS::NEEDS_RESET;
    dev->failReset = true;
    // A failed reset returns -110 as well, so the caller cannot tell the two apart and simply
    // keeps trying.
    EXPECT_EQ(r.BeginFrame(), -110);
    EXPECT_EQ(r.BeginFrame(), -110);
    DrawQuad(texA, kQuad);
    EXPECT_EQ(r.queuedVertices, 0);
    dev->failReset = false;
    // The reset succeeds now, but this call still opens no frame; drawing becomes possible with
    // the next one.
    EXPECT_EQ(r.BeginFrame(), -110);
    EXPECT_EQ(r.BeginFrame(), 1);
    DrawQuad(texA, kQuad);
    // EndFrame draws what is still queued; there is no Flush here. The one recorded draw also
    // proves that the quad submitted without buffers was dropped.
    EXPECT_EQ(r.EndFrame(), 0);
    ASSERT_EQ(dev->draws.size(), 1u);
    EXPECT_EQ(dev->draws[0].texture, texA->texture);  // textures survive resets

    dev->failBeginScene = true;
    // A scene that cannot begin gives 0, distinct from -1 for a lost device or a failed clear.
    EXPECT_EQ(r.BeginFrame(), 0);
    dev->failBeginScene = false;
    dev->clearResult = -1;
    dev->log.clear();
    EXPECT_EQ(r.BeginFrame(), -1);
    EXPECT_EQ(dev->log.back(), "end");  // the begun scene is closed again
    // The frame counts as closed, so a later BeginFrame is not refused as being inside one.
    EXPECT_EQ(r.frameClosed, 1);
}

TEST_F(Renderer, DisplayModeResetsOnlyOnChange) {
    KEL::g_DesktopWidth = 1920;
    KEL::g_DesktopHeight = 1080;
    r.EndFrame();
    dev->log.clear();
    // The same size and still windowed, so the device is left alone: its log stays empty.
    r.SetDisplayMode(1024, 768, false, false);
    EXPECT_TRUE(dev->log.empty());
    r.SetDisplayMode(1024, 768, true, true);
    // Full screen takes the desktop size; the 1024x768 passed in remains the logical size that the
    // letterbox fits into it.
    EXPECT_EQ(dev->width, 1920);
    EXPECT_EQ(dev->height, 1080);
    EXPECT_TRUE(dev->fullscreen);
    r.SetDisplayMode(1024, 768, false, true);
    EXPECT_EQ(dev->width, 1024);
    EXPECT_FLOAT_EQ(r.letterbox.m[0][0], 1.0f);
    KEL::g_DesktopWidth = KEL::g_DesktopHeight = 0;
}

TEST_F(Renderer, PointSpritesGoThroughTheRingIn512s) {
    std::vector<KS_PARTICLE> particles(1300);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        particles[i].x = static_cast<float>(i);
        particles[i].size = 8;
        particles[i].color = 0xFF00FF00;
        // The particles form a linked list through next, and the last one keeps its null link,
        // which ends the walk.
        if (i + 1 < particles.size()) particles[i].next = &particles[i + 1];
    }
    const KS_RENDER_STATE sprites = (kQuad & ~KEL::RS_KIND_MASK) | (3u << 12);
    r.world = KS_MATRIX4::Translation(0, 10, 0);
    // Sprites are drawn within this call, in chunks of at most 512, without waiting for Flush:
    // 1300 = 512 + 512 + 276.
    r.DrawPointSprites(&particles[0], texA, &sprites);
    ASSERT_EQ(dev->draws.size(), 3u);
    const int firsts[3] = {0, 512, 1024};
    const int counts[3] = {512, 512, 276};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(dev->draws[static_cast<std::size_t>(i)].points);
        EXPECT_EQ(dev->draws[static_cast<std::size_t>(i)].first, firsts[i]);
        EXPECT_EQ(dev->draws[static_cast<std::size_t>(i)].primitiveCount, counts[i]);
        EXPECT_EQ(dev->draws[static_cast<std::size_t>(i)].State(KE_DEVICE_STATE::POINT_SPRITES), 1u);
    }
    // The third chunk starts at particle 1024, so its entry 275 is particle 1299, the last one.
    // Its y of 10 comes from the world matrix.
    EXPECT_FLOAT_EQ(dev->draws[2].pointData[275].x, 1299.0f);
    EXPECT_FLOAT_EQ(dev->draws[2].pointData[275].y, 10.0f);
    // The position advances by a full 512 even after the chunk of 276: 3 * 512 = 1536.
    EXPECT_EQ(r.pointWritePosition, 1536);
    // Six more calls wrap the ring; a write at 0 discards.
    for (int i = 0; i < 6; ++i) r.DrawPointSprites(&particles[1299], texA, &sprites);
    // One particle takes a whole step too. The six calls write at 1536, 2048, 2560, 3072, 3584 and
    // then 0, so the ring holds 4096.
    EXPECT_EQ(dev->draws.back().first, 0);
    EXPECT_EQ(dev->locks.back().lock, KE_LOCK::DISCARD);
    // A mesh after the sprites with the same state is not drawn with a stale texture binding.
    DrawQuad(texB, sprites);
    r.Flush();
    EXPECT_EQ(dev->draws.back().texture, texB->texture);
}

TEST_F(Renderer, TexturesFromFilesMemoryAndTheDefault) {
    KS_TEXTURE* def = r.defaultTexture;
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->width, 16);
    EXPECT_EQ(def->height, 16);
    EXPECT_EQ(dev->textures.at(def->texture).pixels, std::vector<std::uint8_t>(16 * 16 * 4, 0));
    // A picture that cannot be loaded gives the shared default texture and not null, so callers
    // can draw with the result unchecked.
    EXPECT_EQ(r.LoadTexture(""), def);
    EXPECT_EQ(r.LoadTexture("/nonexistent/picture.png"), def);
    const char junk[] = "not an image";
    EXPECT_EQ(r.LoadTextureFromMemory(junk, sizeof junk), def);

    // Three RGBA pixels with alpha 255, 128 and 0. The blue one keeps its 255 at alpha 0, so
    // colours are not multiplied by alpha on loading.
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    const auto png = KELTest::EncodePng(3, 1, pixels);
    KS_TEXTURE* t = r.LoadTextureFromMemory(png.data(), png.size());
    ASSERT_NE(t, def);
    // The size stays 3 x 1 and is not rounded up to powers of two.
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 1);
    EXPECT_EQ(dev->textures.at(t->texture).pixels, pixels);

    // Many failed loads may share the default texture, so releasing it through one of them is
    // refused.
    EXPECT_EQ(r.ReleaseTexture(def), -1);
    EXPECT_EQ(r.ReleaseTexture(nullptr), -1);
    const auto before = dev->textures.size();
    EXPECT_EQ(r.ReleaseTexture(t), 1);
    // On the main thread the device texture goes at once; from another thread the deletion waits
    // in a queue.
    EXPECT_EQ(dev->textures.size(), before - 1);
    KS_TEXTURE stranger;
    // A record the renderer did not create is refused, not destroyed.
    EXPECT_FALSE(r.DestroyTexture(&stranger));
}

TEST_F(Renderer, TexturesFromAnotherThreadUploadOnTheMainThread) {
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 200);
    const auto png = KELTest::EncodePng(4, 2, pixels);
    KS_TEXTURE* loaded = nullptr;
    KS_TEXTURE* doomed = nullptr;
    std::thread loader([&] {
        loaded = r.LoadTextureFromMemory(png.data(), png.size());
        doomed = r.LoadTextureFromMemory(png.data(), png.size());
        r.DestroyTexture(doomed);  // dropped before its upload
        r.DestroyTexture(texB);    // a live texture: its deletion is queued
    });
    // Joining makes the loader's writes visible here, so loaded and doomed can be read without a
    // lock.
    loader.join();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 4);  // the size is known at once
    // 0 marks a texture that has no device object yet; the pixels wait for the main thread.
    EXPECT_EQ(loaded->texture, 0u);
    // Two were loaded, but the doomed one left the queue when it was destroyed.
    EXPECT_EQ(r.PendingTextureCount(), 1u);
    // Taken after the loader has finished and still including texB, whose deletion has not run
    // yet.
    const auto devicesBefore = dev->textures.size();

    // Drawn while pending: the default texture stands in.
    DrawQuad(loaded, kQuad);
    r.Flush();
    EXPECT_EQ(dev->draws.back().texture, r.defaultTexture->texture);

    r.EndFrame();
    ASSERT_EQ(r.BeginFrame(), 1);
    EXPECT_EQ(r.PendingTextureCount(), 0u);
    // Fatal, because the lookup below needs the id of a real device texture.
    ASSERT_NE(loaded->texture, 0u);
    EXPECT_EQ(dev->textures.at(loaded->texture).pixels, pixels);
    EXPECT_EQ(dev->textures.size(), devicesBefore);  // one upload, one queued deletion
}

TEST(RendererInit, NoDefaultTextureFallsBackToAnEmptyRecord) {
    KCRenderer r;
    // No texture can be made: Init fails, and an unloadable image gives a
    // record without a device texture.
    KEL::SetRenderDeviceFactory([]() -> std::unique_ptr<KEL::KIRenderDevice> {
        auto d = std::make_unique<KCRecordingDevice>();
        // Set inside the factory because Init makes the default texture itself, before the test
        // could reach the device.
        d->failTextures = true;
        return d;
    });
    EXPECT_EQ(r.Init(nullptr, 0.1f, 0.0f), -1);
    // The factory is shared by the process; null brings back the usual device for the tests that
    // follow.
    KEL::SetRenderDeviceFactory(nullptr);
    KS_TEXTURE* t = r.LoadTexture("/nonexistent.png");
    // Even without a default texture to fall back on, the caller gets a record and not null.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, 0u);
    // The renderer counts the empty record among its textures.
    EXPECT_EQ(r.TextureCount(), 1u);
}

TEST(RendererInit, NoDeviceMeansNoFrames) {
    KEL::SetRenderDeviceFactory([]() -> std::unique_ptr<KEL::KIRenderDevice> {
        auto d = std::make_unique<KCRecordingDevice>();
        d->failCreate = true;
        return d;
    });
    KCRenderer r;
    EXPECT_EQ(r.Init(nullptr, 0.1f, 0.0f), -1);
    KEL::SetRenderDeviceFactory(nullptr);
    EXPECT_EQ(r.BeginFrame(), -1);
    EXPECT_EQ(r.EndFrame(), -1);
    // The device object exists although its creation failed, so it can be told to succeed from now
    // on.
    auto* dev = static_cast<KCRecordingDevice*>(r.Device());
    dev->failCreate = false;  // the device appears later: the next frame creates it
    // Creating the device late is reported like a reset: -110 now, and a usable frame with the
    // next call.
    EXPECT_EQ(r.BeginFrame(), -110);
    EXPECT_EQ(r.BeginFrame(), 1);
}

}  // namespace
