#include "engine/render/gl/KCGLFrame.h"

#include <cstring>

namespace KEL {
namespace {

// Bytes compared as bytes: a vertex position that is NaN still equals itself.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameCommand(const KS_GL_COMMAND& a, const KS_GL_COMMAND& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == KS_GL_COMMAND::KIND::CLEAR) {
        return a.clearColor == b.clearColor && std::memcmp(&a.clearDepth, &b.clearDepth, sizeof a.clearDepth) == 0;
    }
    return a.primitive == b.primitive && a.states == b.states && a.texture == b.texture &&
           a.textureVersion == b.textureVersion && a.first == b.first && a.count == b.count &&
           a.indexFirst == b.indexFirst && a.indexCount == b.indexCount &&
           std::memcmp(a.matrix.m, b.matrix.m, sizeof a.matrix.m) == 0;
}

}  // namespace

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
    if (vertexCount / 4 > maxSprites_) maxSprites_ = vertexCount / 4;
    commands_.push_back(c);
}

bool KCGLFrame::SamePicture(const KCGLFrame& other) const {
    if (commands_.size() != other.commands_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!SameCommand(commands_[i], other.commands_[i])) return false;
    }
    return SameBytes(vertices_, other.vertices_) && SameBytes(indices_, other.indices_) &&
           SameBytes(sprites_, other.sprites_);
}

}  // namespace KEL
