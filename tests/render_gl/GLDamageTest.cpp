// The damage between two recorded scenes: which back-buffer pixels drawing
// the second over the first may change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/gl/KCGLDamage.h"

namespace {

using KEL::KCGLFrame;
using KEL::KS_GL_COMMAND;
using KEL::KS_GL_DAMAGE;
using KEL::KS_GL_RECT;

constexpr int kW = 640, kH = 480;
constexpr int kPad = KEL::kDamagePadding;

// Vertices given in back-buffer pixels, GL's rows (bottom-up).
KS_MATRIX4 PixelMatrix() {
    KS_MATRIX4 m;
    m.m[0][0] = 2.0f / kW;
    m.m[1][1] = 2.0f / kH;
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    return m;
}

struct Quad {
    float x, y, w, h;
    KS_COLOR color = 0xFFFFFFFF;
};

// One indexed draw of the quads.
void AddQuads(KCGLFrame& f, const std::vector<Quad>& quads, std::uint64_t textureVersion = 0,
              const KS_MATRIX4& matrix = PixelMatrix()) {
    std::vector<KS_VERTEX> v;
    std::vector<std::uint16_t> idx;
    for (const Quad& q : quads) {
        const auto b = static_cast<std::uint16_t>(v.size());
        const float xs[4] = {q.x, q.x + q.w, q.x + q.w, q.x};
        const float ys[4] = {q.y, q.y, q.y + q.h, q.y + q.h};
        for (int k = 0; k < 4; ++k) {
            KS_VERTEX p;
            p.x = xs[k];
            p.y = ys[k];
            p.color = q.color;
            v.push_back(p);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(b + k));
    }
    KS_GL_COMMAND base;
    base.matrix = matrix;
    base.texture = textureVersion != 0 ? 7 : 0;
    base.textureVersion = textureVersion;
    f.AddMesh(base, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void AddSprite(KCGLFrame& f, float x, float y, float size) {
    KEL::KS_GL_SPRITE_VERTEX s[4];
    const float corners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (int k = 0; k < 4; ++k) s[k] = {x, y, 0, 0xFFFFFFFF, 0, 0, corners[k][0] * size, corners[k][1] * size};
    KS_GL_COMMAND base;
    base.matrix = PixelMatrix();
    f.AddSprites(base, s, 4);
}

// The padded box of a shape, clipped to the buffer.
KS_GL_RECT Padded(int x0, int y0, int x1, int y1) {
    return {std::max(0, x0 - kPad), std::max(0, y0 - kPad), std::min(kW, x1 + kPad), std::min(kH, y1 + kPad)};
}

bool Covers(const KS_GL_DAMAGE& d, int x, int y) {
    if (d.full) return true;
    for (const KS_GL_RECT& r : d.rects) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    }
    return false;
}

// Every pixel covered once at most, every rectangle inside the buffer.
void ExpectDisjoint(const KS_GL_DAMAGE& d) {
    for (std::size_t i = 0; i < d.rects.size(); ++i) {
        const KS_GL_RECT& a = d.rects[i];
        EXPECT_FALSE(a.Empty());
        EXPECT_GE(a.x0, 0);
        EXPECT_GE(a.y0, 0);
        EXPECT_LE(a.x1, kW);
        EXPECT_LE(a.y1, kH);
        for (std::size_t j = i + 1; j < d.rects.size(); ++j) {
            const KS_GL_RECT& b = d.rects[j];
            const bool overlap = std::max(a.x0, b.x0) < std::min(a.x1, b.x1) && std::max(a.y0, b.y0) < std::min(a.y1, b.y1);
            EXPECT_FALSE(overlap) << "rectangles " << i << " and " << j;
        }
    }
}

long long Area(const KS_GL_DAMAGE& d) {
    long long a = 0;
    for (const KS_GL_RECT& r : d.rects) a += r.Area();
    return a;
}

// A scene: a background, a board of cells in one draw, a marker on top.
struct Scene {
    KS_COLOR background = 0xFF202020;
    int highlightCell = -1;  // drawn in another colour
    float markerX = 100;
    bool window = false;        // a window drawn between the board and the marker
    bool clearBeforeMarker = false;
    std::uint64_t boardTexture = 0;
};

KCGLFrame Make(const Scene& s) {
    KCGLFrame f;
    f.AddClear(0xFF000000, 1.0f);
    AddQuads(f, {{0, 0, kW, kH, s.background}});
    std::vector<Quad> cells;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            cells.push_back({200.0f + 20 * j, 100.0f + 20 * i, 19, 19, i * 10 + j == s.highlightCell ? 0xFFFF0000u : 0xFFFFFFFFu});
        }
    }
    AddQuads(f, cells, s.boardTexture);
    if (s.window) AddQuads(f, {{50, 300, 100, 80, 0xFF0000FF}});
    if (s.clearBeforeMarker) f.AddClear(0xFF000000, 1.0f);
    AddQuads(f, {{s.markerX, 20, 30, 30, 0xFF00FF00}});
    return f;
}

TEST(GLDamage, ChangedCommandsAndPrimitivesBoundTheDamage) {
    struct Case {
        const char* what;
        Scene next;
        bool full;
        std::vector<KS_GL_RECT> within;  // what must be covered, and all that is (besides padding)
    };
    Scene highlight;
    highlight.highlightCell = 23;  // row 2, column 3: (260, 140)
    Scene moved;
    moved.markerX = 400;
    Scene window;
    window.window = true;
    Scene texture;
    texture.boardTexture = 5;
    Scene clear;
    clear.clearBeforeMarker = true;
    Scene ends;
    ends.markerX = 400;
    ends.highlightCell = 0;
    const Case cases[] = {
        {"the same scene", Scene{}, false, {}},
        {"one cell of a batched board", highlight, false, {Padded(260, 140, 279, 159)}},
        {"a moved marker", moved, false, {Padded(100, 20, 130, 50), Padded(400, 20, 430, 50)}},
        {"a window inserted in the middle", window, false, {Padded(50, 300, 150, 380)}},
        {"the board's texture changed", texture, false, {Padded(200, 100, 399, 299)}},
        {"a clear inserted", clear, true, {}},
        {"the board's first cell and the marker", ends, false,
         {Padded(200, 100, 219, 119), Padded(100, 20, 130, 50), Padded(400, 20, 430, 50)}},
    };
    const KCGLFrame shown = Make(Scene{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KS_GL_DAMAGE d = KEL::ComputeDamage(shown, Make(c.next), kW, kH);
        EXPECT_EQ(d.full, c.full);
        if (c.full) continue;
        ExpectDisjoint(d);
        // Rounding may add a pixel on each side.
        long long want = 0;
        for (const KS_GL_RECT& r : c.within) {
            want += static_cast<long long>(r.x1 - r.x0 + 2) * (r.y1 - r.y0 + 2);
            for (int y = r.y0; y < r.y1; ++y) {
                for (int x = r.x0; x < r.x1; ++x) ASSERT_TRUE(Covers(d, x, y)) << x << "," << y;
            }
        }
        EXPECT_LE(Area(d), want);
        // And the reverse: the window removed again damages where it was.
        if (c.next.window) {
            const KS_GL_DAMAGE back = KEL::ComputeDamage(Make(c.next), shown, kW, kH);
            EXPECT_FALSE(back.full);
            EXPECT_LE(Area(back), want);
            EXPECT_TRUE(Covers(back, 100, 340));
        }
    }
}

TEST(GLDamage, ACrossIsSplitIntoDisjointRectangles) {
    // A highlighted row and column, in one draw, over an untouched board.
    const auto scene = [](bool cross) {
        KCGLFrame f;
        std::vector<Quad> q;
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j) {
                const bool lit = cross && (i == 5 || j == 8);
                q.push_back({20.0f * j, 20.0f * i, 20, 20, lit ? 0xFFFFFF00u : 0xFF808080u});
            }
        }
        AddQuads(f, q);
        return f;
    };
    const KS_GL_DAMAGE d = KEL::ComputeDamage(scene(false), scene(true), kW, kH);
    ASSERT_FALSE(d.full);
    ExpectDisjoint(d);
    EXPECT_LE(d.rects.size(), static_cast<std::size_t>(2 * KEL::kMaxDamageRects));
    const KS_GL_RECT row = Padded(0, 100, 400, 120), column = Padded(160, 0, 180, 400);
    for (const KS_GL_RECT& r : {row, column}) {
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) ASSERT_TRUE(Covers(d, x, y)) << x << "," << y;
        }
    }
    // Not the bounding box of the cross: far from both bands stays undamaged.
    EXPECT_FALSE(Covers(d, 20, 20));
    EXPECT_FALSE(Covers(d, 380, 380));
    const long long both = (row.x1 - row.x0 + 2LL) * (row.y1 - row.y0 + 2) + (column.x1 - column.x0 + 2LL) * (column.y1 - column.y0 + 2);
    EXPECT_LE(Area(d), both);
}

TEST(GLDamage, SpritesCountTheirCornersAndUnboundableDrawsDamageEverything) {
    KCGLFrame a, b;
    AddSprite(a, 100, 100, 40);
    AddSprite(b, 300, 100, 40);
    const KS_GL_DAMAGE d = KEL::ComputeDamage(a, b, kW, kH);
    ASSERT_FALSE(d.full);
    EXPECT_TRUE(Covers(d, 81, 81));    // the old sprite's corner, 20 pixels from its centre
    EXPECT_TRUE(Covers(d, 319, 119));  // the new one's
    EXPECT_FALSE(Covers(d, 200, 100));

    // A vertex at or behind the eye (w <= 0): its triangles are clipped into
    // shapes the vertices do not bound.
    KS_MATRIX4 behind = PixelMatrix();
    behind.m[3][3] = -1.0f;
    KCGLFrame c = a, e = a;
    AddQuads(e, {{10, 10, 5, 5}}, 0, behind);
    EXPECT_TRUE(KEL::ComputeDamage(c, e, kW, kH).full);

    // Far outside the buffer: nothing to draw, nothing damaged.
    KCGLFrame g = a;
    AddQuads(g, {{5000, 5000, 10, 10}});
    const KS_GL_DAMAGE off = KEL::ComputeDamage(a, g, kW, kH);
    EXPECT_FALSE(off.full);
    EXPECT_TRUE(off.rects.empty());
}

}  // namespace
