/*
 * Records a scene as a list of commands whose vertices, indices and sprites lie in shared arrays,
 * each command keeping offsets into them, and compares two such recordings. Commands stay in the
 * order they were added until a reset empties everything. Comparison goes by content, not by
 * position in the arrays, so the same drawing recorded at other offsets still matches.
 */
#include "engine/render/gl/KCGLFrame.h"

#include <cstring>

namespace KEL {
namespace {

// Compares bytes, so 0.0 and -0.0 differ. Both ranges must lie inside their vectors; nothing here
// checks it.
template <typename T>
bool SameRange(const std::vector<T>& a, int aFirst, const std::vector<T>& b, int bFirst, int count) {
    if (count <= 0) return true;
    return std::memcmp(a.data() + aFirst, b.data() + bFirst, static_cast<std::size_t>(count) * sizeof(T)) == 0;
}

}  // namespace

// Leaves the vertex values to SameVertices. A clear has no shape, so even two equal clears give
// false.
bool SameShape(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b) {
    if (a.kind != b.kind || a.kind == KS_GL_COMMAND::KIND::CLEAR) return false;
    return a.primitive == b.primitive && a.states == b.states && a.texture == b.texture &&
           a.textureVersion == b.textureVersion && a.count == b.count && a.indexCount == b.indexCount &&
           std::memcmp(a.matrix.m, b.matrix.m, sizeof a.matrix.m) == 0 &&
           SameRange(fa.Indices(), a.indexFirst, fb.Indices(), b.indexFirst, a.indexCount);
}

// Here first counts from each command's own start: with a.first 8, b.first 20 and first 4, element
// 12 is compared with 24. Only a's kind picks the array, so both must be of one kind.
bool SameVertices(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b, int first,
                  int count) {
    if (a.kind == KS_GL_COMMAND::KIND::SPRITES) {
        return SameRange(fa.Sprites(), a.first + first, fb.Sprites(), b.first + first, count);
    }
    return SameRange(fa.Vertices(), a.first + first, fb.Vertices(), b.first + first, count);
}

bool SameDrawing(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b) {
    if (a.kind == KS_GL_COMMAND::KIND::CLEAR || b.kind == KS_GL_COMMAND::KIND::CLEAR) {
        return a.kind == b.kind && a.clearColor == b.clearColor &&
               std::memcmp(&a.clearDepth, &b.clearDepth, sizeof a.clearDepth) == 0;
    }
    // The shape goes first: it proves kind and count equal, which keeps a.count within b's range.
    return SameShape(fa, a, fb, b) && SameVertices(fa, a, fb, b, 0, a.count);
}

void KCGLFrame::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    sprites_.clear();
    maxSprites_ = 0;
}

void KCGLFrame::AddClear(KS_COLOR color, float depth) {
    KS_GL_COMMAND c;
    c.kind = KS_GL_COMMAND::KIND::CLEAR;
    c.clearColor = color;
    c.clearDepth = depth;
    commands_.push_back(c);
}

void KCGLFrame::AddMesh(const KS_GL_COMMAND& base, const KS_VERTEX* vertices, int vertexCount,
                        const std::uint16_t* indices, int indexCount) {
    KS_GL_COMMAND c = base;
    c.kind = indexCount > 0 ? KS_GL_COMMAND::KIND::INDEXED : KS_GL_COMMAND::KIND::ARRAYS;
    // Taken before the insert, while the size is still the new range's start.
    c.first = static_cast<int>(vertices_.size());
    c.count = vertexCount;
    c.indexFirst = static_cast<int>(indices_.size());
    c.indexCount = indexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    if (indexCount > 0) indices_.insert(indices_.end(), indices, indices + indexCount);
    commands_.push_back(c);
}

void KCGLFrame::AddSprites(const KS_GL_COMMAND& base, const KS_GL_SPRITE_VERTEX* vertices, int vertexCount) {
    KS_GL_COMMAND c = base;
    c.kind = KS_GL_COMMAND::KIND::SPRITES;
    c.primitive = KE_PRIMITIVE::TRIANGLES;
    c.first = static_cast<int>(sprites_.size());
    c.count = vertexCount;
    c.indexFirst = c.indexCount = 0;
    sprites_.insert(sprites_.end(), vertices, vertices + vertexCount);
    // The largest single command, not the sum: 8 and then 20 vertices give 5.
    if (vertexCount / 4 > maxSprites_) maxSprites_ = vertexCount / 4;
    commands_.push_back(c);
}

bool KCGLFrame::SamePicture(const KCGLFrame& other) const {
    if (commands_.size() != other.commands_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!SameDrawing(*this, commands_[i], other, other.commands_[i])) return false;
    }
    return true;
}

}  // namespace KEL
