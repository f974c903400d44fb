#pragma once
// One frame's drawing as the GL device was asked for it: every clear and draw
// in order, with the states, matrix and texture it used and a copy of its
// vertices and indices. The device draws a frame only once it is complete,
// and compares it with the frame on screen: a frame with the same picture
// needs no drawing and no present.
#include <cstdint>
#include <vector>

#include "engine/render/KIRenderDevice.h"
#include "engine/render/KS_MATRIX4.h"
#include "engine/render/KelRenderTypes.h"

namespace KEL {

// A point sprite expanded into one corner of its quad.
struct KS_GL_SPRITE_VERTEX {
    float x, y, z;
    std::uint32_t color;
    float u, v;
    float cx, cy;  // corner offset in back-buffer pixels
};

// The fixed-function states a draw depends on.
struct KS_GL_DRAW_STATES {
    std::uint8_t blend = 0;
    std::uint8_t additive = 0;
    std::uint8_t depthTest = 0;
    std::uint8_t antialias = 0;
    std::uint8_t magFilter = FILTER_POINT;
    std::uint8_t minFilter = FILTER_POINT;
    std::uint8_t wrapU = 0;
    std::uint8_t wrapV = 0;
    bool operator==(const KS_GL_DRAW_STATES&) const = default;
};

struct KS_GL_COMMAND {
    enum class KIND : std::uint8_t { CLEAR, INDEXED, ARRAYS, SPRITES };
    KIND kind = KIND::CLEAR;
    KE_PRIMITIVE primitive = KE_PRIMITIVE::TRIANGLES;
    KS_GL_DRAW_STATES states;
    KS_MATRIX4 matrix;  // world x view x projection
    // The texture (0 for none) and its contents' version when drawn.
    std::uintptr_t texture = 0;
    std::uint64_t textureVersion = 0;
    // INDEXED and ARRAYS: a range of the mesh vertices (and of the indices);
    // SPRITES: a range of the sprite vertices, four per sprite.
    int first = 0;
    int count = 0;
    int indexFirst = 0;
    int indexCount = 0;
    KS_COLOR clearColor = 0;
    float clearDepth = 1.0f;
};

class KCGLFrame {
public:
    void Reset();

    void AddClear(KS_COLOR color, float depth);
    // A mesh draw: vertexCount vertices and, when indexed, indexCount indices.
    void AddMesh(const KS_GL_COMMAND& base, const KS_VERTEX* vertices, int vertexCount, const std::uint16_t* indices,
                 int indexCount);
    void AddSprites(const KS_GL_COMMAND& base, const KS_GL_SPRITE_VERTEX* vertices, int vertexCount);

    // True when drawing this frame gives the same pixels as drawing other:
    // command by command the same drawing (SameDrawing).
    bool SamePicture(const KCGLFrame& other) const;

    const std::vector<KS_GL_COMMAND>& Commands() const { return commands_; }
    const std::vector<KS_VERTEX>& Vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& Indices() const { return indices_; }
    const std::vector<KS_GL_SPRITE_VERTEX>& Sprites() const { return sprites_; }
    // The most sprites one command draws.
    int MaxSprites() const { return maxSprites_; }

private:
    std::vector<KS_GL_COMMAND> commands_;
    std::vector<KS_VERTEX> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<KS_GL_SPRITE_VERTEX> sprites_;
    int maxSprites_ = 0;
};

// Two recorded commands, each read with the frame it belongs to, wherever
// their data lies in it.
// The same shape of draw: kind, primitive, states, matrix, texture contents,
// counts and indices; only vertices may differ. Clears never are.
bool SameShape(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b);
// Of two commands of the same shape: whether the count vertices from first
// on are the same bytes (a NaN position still equals itself).
bool SameVertices(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b, int first,
                  int count);
// The same drawing: the same clear, or the same shape with the same vertices.
bool SameDrawing(const KCGLFrame& fa, const KS_GL_COMMAND& a, const KCGLFrame& fb, const KS_GL_COMMAND& b);

}  // namespace KEL
