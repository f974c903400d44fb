#include "engine/render/gl/KCGLDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KEL {
namespace {

// More bounded pieces than this are not worth sorting into rectangles: their
// bounding box is the damage.
constexpr std::size_t kMaxPieces = 4096;
// Two rectangles are drawn as their bounding box when it covers at most this
// many pixels that neither covers, and at most a quarter of what they cover:
// a scene pass less is worth more.
constexpr long long kMergeSlack = 4096;

// The pixels a primitive may touch, in back-buffer pixels.
class Box {
public:
    Box(const KS_MATRIX4& m, int width, int height) : m_(m), width_(width), height_(height) {}

    // A vertex as the vertex shader places it: v * M, then a sprite corner
    // offset in pixels.
    void Add(float x, float y, float z, float cx = 0.0f, float cy = 0.0f) {
        float p[4];
        for (int j = 0; j < 4; ++j) p[j] = x * m_.m[0][j] + y * m_.m[1][j] + z * m_.m[2][j] + m_.m[3][j];
        const float w = p[3];
        // At or behind the eye the primitive is clipped into shapes its
        // vertices do not bound.
        if (!(w > 1e-6f)) {
            unbounded_ = true;
            return;
        }
        const float sx = (p[0] / w + 1.0f) * 0.5f * static_cast<float>(width_) + cx;
        const float sy = (p[1] / w + 1.0f) * 0.5f * static_cast<float>(height_) + cy;
        if (!std::isfinite(sx) || !std::isfinite(sy)) {
            unbounded_ = true;
            return;
        }
        x0_ = std::min(x0_, sx);
        y0_ = std::min(y0_, sy);
        x1_ = std::max(x1_, sx);
        y1_ = std::max(y1_, sy);
        any_ = true;
    }
    void Add(const KS_VERTEX& v) { Add(v.x, v.y, v.z); }
    void Add(const KS_GL_SPRITE_VERTEX& v) { Add(v.x, v.y, v.z, v.cx, v.cy); }

    bool Unbounded() const { return unbounded_; }
    bool Any() const { return any_; }
    // Padded and clipped to the buffer; empty when wholly outside it.
    KS_GL_RECT Rect() const {
        // Far outside the buffer is clipped anyway; clamping first keeps the
        // conversion to int defined.
        const auto clampf = [](float v, float hi) {
            return std::clamp(v, -1.0f - kDamagePadding, hi + 1.0f + kDamagePadding);
        };
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        KS_GL_RECT r{static_cast<int>(std::floor(clampf(x0_, w))) - kDamagePadding,
                     static_cast<int>(std::floor(clampf(y0_, h))) - kDamagePadding,
                     static_cast<int>(std::ceil(clampf(x1_, w))) + kDamagePadding,
                     static_cast<int>(std::ceil(clampf(y1_, h))) + kDamagePadding};
        return Intersection(r, {0, 0, width_, height_});
    }
    void Reset() {
        any_ = false;
        x0_ = y0_ = HUGE_VALF;
        x1_ = y1_ = -HUGE_VALF;
    }

private:
    const KS_MATRIX4& m_;
    int width_, height_;
    bool any_ = false;
    bool unbounded_ = false;
    float x0_ = HUGE_VALF, y0_ = HUGE_VALF, x1_ = -HUGE_VALF, y1_ = -HUGE_VALF;
};

int VerticesPer(const KS_GL_COMMAND& c) {
    if (c.kind == KS_GL_COMMAND::KIND::SPRITES) return 4;
    switch (c.primitive) {
        case KE_PRIMITIVE::POINTS: return 1;
        case KE_PRIMITIVE::LINES: return 2;
        case KE_PRIMITIVE::TRIANGLES: return 3;
    }
    return 3;
}

void AddVertices(Box& box, const KCGLFrame& f, const KS_GL_COMMAND& c, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        if (c.kind == KS_GL_COMMAND::KIND::SPRITES) {
            box.Add(f.Sprites()[static_cast<std::size_t>(c.first + i)]);
        } else {
            box.Add(f.Vertices()[static_cast<std::size_t>(c.first + i)]);
        }
    }
}

class Collector {
public:
    Collector(int width, int height) : width_(width), height_(height) {}

    bool Full() const { return full_; }
    void SetFull() { full_ = true; }

    // A whole command, drawn in one scene and not the other.
    void AddCommand(const KCGLFrame& f, const KS_GL_COMMAND& c) {
        if (full_) return;
        KS_GL_RECT r;
        if (!CommandBox(f, c, width_, height_, &r)) {
            full_ = true;
            return;
        }
        if (!r.Empty()) pieces_.push_back(r);
    }

    // Two commands of the same shape: the primitives whose vertices differ,
    // where each scene draws them.
    void AddDifferences(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b) {
        const int per = VerticesPer(a);
        Box box(a.matrix, width_, height_);
        if (a.kind == KS_GL_COMMAND::KIND::INDEXED) {
            const std::uint16_t* idx = fa.Indices().data() + a.indexFirst;
            for (int t = 0; t < a.indexCount && !full_; t += per) {
                const int n = std::min(per, a.indexCount - t);
                bool same = true;
                for (int k = 0; k < n; ++k) {
                    const int v = idx[t + k];
                    if (v >= a.count) {  // outside the recorded vertices: nothing to bound it by
                        full_ = true;
                        return;
                    }
                    same = same && SameVertices(fa, a, fb, b, v, 1);
                }
                if (same) continue;
                // Where it was and where it is: two boxes, for a primitive
                // that moved far.
                box.Reset();
                for (int k = 0; k < n; ++k) AddVertices(box, fa, a, idx[t + k], 1);
                Take(box);
                box.Reset();
                for (int k = 0; k < n; ++k) AddVertices(box, fb, b, idx[t + k], 1);
                Take(box);
            }
            return;
        }
        for (int t = 0; t < a.count && !full_; t += per) {
            const int n = std::min(per, a.count - t);
            if (SameVertices(fa, a, fb, b, t, n)) continue;
            box.Reset();
            AddVertices(box, fa, a, t, n);
            Take(box);
            box.Reset();
            AddVertices(box, fb, b, t, n);
            Take(box);
        }
    }

    KS_GL_DAMAGE Result() {
        KS_GL_DAMAGE d;
        if (full_) {
            d.full = true;
            return d;
        }
        if (pieces_.size() > kMaxPieces) pieces_.assign(1, Union(pieces_));
        // Neighbours that cover about their bounding box become it.
        std::vector<KS_GL_RECT> merged;
        for (KS_GL_RECT r : pieces_) {
            for (bool again = true; again;) {
                again = false;
                for (std::size_t i = 0; i < merged.size(); ++i) {
                    const KS_GL_RECT u = Union(merged[i], r);
                    const long long covered = merged[i].Area() + r.Area() - Intersection(merged[i], r).Area();
                    const long long waste = u.Area() - covered;
                    if (waste <= kMergeSlack && waste * 4 <= covered) {
                        r = u;
                        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i));
                        again = true;
                        break;
                    }
                }
            }
            merged.push_back(r);
        }
        // Too many: the pair whose bounding box adds the fewest pixels merges.
        while (merged.size() > static_cast<std::size_t>(kMaxDamageRects)) {
            std::size_t bi = 0, bj = 1;
            long long best = -1;
            for (std::size_t i = 0; i < merged.size(); ++i) {
                for (std::size_t j = i + 1; j < merged.size(); ++j) {
                    const long long cost = Union(merged[i], merged[j]).Area() - merged[i].Area() - merged[j].Area();
                    if (best < 0 || cost < best) {
                        best = cost;
                        bi = i;
                        bj = j;
                    }
                }
            }
            merged[bi] = Union(merged[bi], merged[bj]);
            merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(bj));
        }
        // Each pixel drawn once: later rectangles lose what earlier ones cover.
        for (const KS_GL_RECT& r : merged) {
            std::vector<KS_GL_RECT> parts{r};
            for (const KS_GL_RECT& taken : d.rects) {
                std::vector<KS_GL_RECT> rest;
                for (const KS_GL_RECT& p : parts) Subtract(p, taken, rest);
                parts.swap(rest);
            }
            d.rects.insert(d.rects.end(), parts.begin(), parts.end());
        }
        if (d.rects.size() > static_cast<std::size_t>(2 * kMaxDamageRects)) d.rects.assign(1, Union(d.rects));
        return d;
    }

private:
    void Take(const Box& box) {
        if (box.Unbounded()) {
            full_ = true;
            return;
        }
        if (!box.Any()) return;
        const KS_GL_RECT r = box.Rect();
        if (!r.Empty()) pieces_.push_back(r);
    }

    // r less the pixels of cut, as up to four rectangles.
    static void Subtract(const KS_GL_RECT& r, const KS_GL_RECT& cut, std::vector<KS_GL_RECT>& out) {
        const KS_GL_RECT i = Intersection(r, cut);
        if (i.Empty()) {
            out.push_back(r);
            return;
        }
        const KS_GL_RECT pieces[4] = {
            {r.x0, r.y0, r.x1, i.y0},  // below
            {r.x0, i.y1, r.x1, r.y1},  // above
            {r.x0, i.y0, i.x0, i.y1},  // left
            {i.x1, i.y0, r.x1, i.y1},  // right
        };
        for (const KS_GL_RECT& p : pieces) {
            if (!p.Empty()) out.push_back(p);
        }
    }

    int width_, height_;
    bool full_ = false;
    std::vector<KS_GL_RECT> pieces_;
};

}  // namespace

bool CommandBox(const KCGLFrame& frame, const KS_GL_COMMAND& command, int width, int height, KS_GL_RECT* box) {
    *box = KS_GL_RECT{};
    if (command.kind == KS_GL_COMMAND::KIND::CLEAR) return false;
    Box bounds(command.matrix, width, height);
    AddVertices(bounds, frame, command, 0, command.count);
    if (bounds.Unbounded()) return false;
    if (bounds.Any()) *box = bounds.Rect();
    return true;
}

KS_GL_DAMAGE ComputeDamage(const KCGLFrame& shown, const KCGLFrame& next, int width, int height) {
    const auto& a = shown.Commands();
    const auto& b = next.Commands();
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && SameDrawing(shown, a[prefix], next, b[prefix])) ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           SameDrawing(shown, a[a.size() - 1 - suffix], next, b[b.size() - 1 - suffix])) {
        ++suffix;
    }
    const std::size_t aEnd = a.size() - suffix, bEnd = b.size() - suffix;
    Collector damage(width, height);
    // Middles of one length are compared command by command: a command that
    // kept its shape damages only where its primitives differ.
    const bool paired = aEnd - prefix == bEnd - prefix;
    for (std::size_t i = prefix; i < aEnd && !damage.Full(); ++i) {
        if (paired && SameShape(shown, a[i], next, b[i])) {
            damage.AddDifferences(shown, a[i], next, b[i]);
        } else {
            damage.AddCommand(shown, a[i]);
            if (paired) damage.AddCommand(next, b[i]);
        }
    }
    if (!paired) {
        for (std::size_t i = prefix; i < bEnd && !damage.Full(); ++i) damage.AddCommand(next, b[i]);
    }
    return damage.Result();
}

}  // namespace KEL
