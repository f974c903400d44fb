/*
 * Turns the caller's device calls into commands of frame_, each holding the states, matrix and
 * texture in force at that moment. The Record methods check their counts against the buffers
 * first, so a refused draw leaves the frame as it was. StartScene must come before a scene's first
 * command, because SceneShown swaps the frames and leaves an older scene in frame_.
 */
#include "engine/render/gl/KCGLRecorder.h"

namespace KEL {
namespace {

int VerticesPer(KE_PRIMITIVE kind) {
    switch (kind) {
        case KE_PRIMITIVE::POINTS: return 1;
        case KE_PRIMITIVE::LINES: return 2;
        case KE_PRIMITIVE::TRIANGLES: return 3;
    }
    return 3;
}

// The count elements from first on, when they lie inside buffer.
template <typename T>
T* Range(std::vector<T>& buffer, int first, int count) {
    // The sum is taken in size_t, after the sign checks, so two large ints cannot overflow it. A
    // range may end exactly at the buffer's end: with 10 elements, first 8 and count 2 pass, count
    // 3 does not.
    if (first < 0 || count < 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > buffer.size()) {
        return nullptr;
    }
    return buffer.data() + first;
}

}  // namespace

void KCGLRecorder::SizeBuffers(int vertices, int indices, int points) {
    // Earlier contents are lost, and pointers handed out by Vertices, Indices or Points before
    // this call may no longer be used.
    vertices_.assign(static_cast<std::size_t>(vertices), KS_VERTEX{});
    indices_.assign(static_cast<std::size_t>(indices), 0);
    points_.assign(static_cast<std::size_t>(points), KS_POINT_VERTEX{});
}

void KCGLRecorder::ReleaseBuffers() {
    vertices_.clear();
    indices_.clear();
    points_.clear();
}

KS_VERTEX* KCGLRecorder::Vertices(int first, int count) { return Range(vertices_, first, count); }
std::uint16_t* KCGLRecorder::Indices(int first, int count) { return Range(indices_, first, count); }
KS_POINT_VERTEX* KCGLRecorder::Points(int first, int count) { return Range(points_, first, count); }

void KCGLRecorder::SetState(KE_DEVICE_STATE state, unsigned value) {
    const auto flag = static_cast<std::uint8_t>(value != 0 ? 1 : 0);
    switch (state) {
        case KE_DEVICE_STATE::ALPHA_BLEND: states_.blend = flag; break;
        case KE_DEVICE_STATE::DEST_BLEND_ONE: states_.additive = flag; break;
        case KE_DEVICE_STATE::DEPTH_TEST: states_.depthTest = flag; break;
        case KE_DEVICE_STATE::LIGHTING: break;  // no lights are ever set, so the unlit colour is drawn
        // Any value other than FILTER_POINT is recorded as linear, so two filter values that draw
        // alike also compare alike.
        case KE_DEVICE_STATE::MAG_FILTER: states_.magFilter = value == FILTER_POINT ? FILTER_POINT : FILTER_LINEAR; break;
        case KE_DEVICE_STATE::MIN_FILTER: states_.minFilter = value == FILTER_POINT ? FILTER_POINT : FILTER_LINEAR; break;
        case KE_DEVICE_STATE::POINT_SPRITES: pointSprites_ = flag != 0; break;
        case KE_DEVICE_STATE::ADDRESS_U: states_.wrapU = flag; break;
        case KE_DEVICE_STATE::ADDRESS_V: states_.wrapV = flag; break;
        case KE_DEVICE_STATE::ANTIALIAS: states_.antialias = flag; break;
        case KE_DEVICE_STATE::COUNT: break;
    }
}

void KCGLRecorder::SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix) {
    switch (which) {
        case KE_TRANSFORM::WORLD: world_ = matrix; break;
        case KE_TRANSFORM::VIEW: view_ = matrix; break;
        case KE_TRANSFORM::PROJECTION: projection_ = matrix; break;
    }
    // The product is only rebuilt at the next draw, so setting all three matrices costs one
    // rebuild.
    matrixDirty_ = true;
}

void KCGLRecorder::ForgetTexture(std::uintptr_t texture) {
    if (texture == texture_) texture_ = 0;
}

KS_GL_COMMAND KCGLRecorder::DrawBase() {
    if (matrixDirty_) {
        // Vertices are row vectors, so the matrix applied first stands leftmost.
        matrix_ = world_ * view_ * projection_;
        matrixDirty_ = false;
    }
    KS_GL_COMMAND c;
    c.states = states_;
    c.matrix = matrix_;
    c.texture = texture_;
    // The version is taken now, not when the command is drawn: after a later upload to the same
    // texture, an otherwise equal draw no longer counts as the same picture.
    c.textureVersion = textures_.Version(texture_);
    return c;
}

bool KCGLRecorder::RecordIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount) {
    const int indexCount = primitiveCount * VerticesPer(kind);
    if (primitiveCount <= 0 || vertexCount <= 0 || static_cast<std::size_t>(vertexCount) > vertices_.size() ||
        static_cast<std::size_t>(indexCount) > indices_.size()) {
        return false;
    }
    KS_GL_COMMAND c = DrawBase();
    c.primitive = kind;
    // Mesh draws always take the front of the buffers: 2 indexed triangles use the first 6
    // indices.
    frame_.AddMesh(c, vertices_.data(), vertexCount, indices_.data(), indexCount);
    return true;
}

bool KCGLRecorder::RecordArrays(KE_PRIMITIVE kind, int primitiveCount) {
    const int vertexCount = primitiveCount * VerticesPer(kind);
    if (primitiveCount <= 0 || static_cast<std::size_t>(vertexCount) > vertices_.size()) return false;
    KS_GL_COMMAND c = DrawBase();
    c.primitive = kind;
    frame_.AddMesh(c, vertices_.data(), vertexCount, nullptr, 0);
    return true;
}

bool KCGLRecorder::RecordPoints(int first, int count) {
    // The pointer is not needed, only the check that the points lie inside the buffer.
    if (count <= 0 || Range(points_, first, count) == nullptr) return false;
    // Each point becomes a quad of its size in pixels around its centre
    // (GL drivers cap the size of real points).
    sprites_.resize(static_cast<std::size_t>(count) * 4);
    // Each row is the x and y offset as a fraction of the size, then u and v. Positive y is up and
    // v = 0 is the top edge, so a point of size 8 has its first corner at (-4, 4) with uv (0, 0).
    static const float corners[4][4] = {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {-0.5f, -0.5f, 0, 1}};
    for (int i = 0; i < count; ++i) {
        const KS_POINT_VERTEX& p = points_[static_cast<std::size_t>(first + i)];
        for (int k = 0; k < 4; ++k) {
            KS_GL_SPRITE_VERTEX& s = sprites_[static_cast<std::size_t>(i * 4 + k)];
            s = {p.x, p.y, p.z, p.color, corners[k][2], corners[k][3], corners[k][0] * p.size, corners[k][1] * p.size};
            // Without point sprites all four corners sample the same spot, so the quad takes a
            // single texture colour.
            if (!pointSprites_) s.u = s.v = 0.0f;
        }
    }
    frame_.AddSprites(DrawBase(), sprites_.data(), count * 4);
    return true;
}

void KCGLRecorder::StartScene() {
    // shown_ is left alone, since the new scene is still to be compared with it.
    frame_.Reset();
    executed_ = 0;
}

}  // namespace KEL
