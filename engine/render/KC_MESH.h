#pragma once
// The draw record every drawable hands to the renderer, and the ways of
// drawing it.
#include <cstdint>

#include "engine/render/KelRenderTypes.h"

struct KS_TRANSFORM3;

struct KC_MESH {
    KS_VERTEX* vertices = nullptr;
    int vertexCount = 0;
    const std::uint16_t* indices = nullptr;
    int indexCount = 0;
    KS_TEXTURE* texture = nullptr;
    KS_RENDER_STATE state = 0;
    KS_TRANSFORM3* transform = nullptr;

    // Sets the colour of every vertex.
    void SetColor(KS_COLOR argb);
};

namespace KEL {

// The two triangles of a quad over vertices 0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left.
extern const std::uint16_t g_QuadIndices[6];
// Places the four vertices of a quad: 0 at (0, 0), 1 at (width, 0),
// 2 at (width, height), 3 at (0, height).
void LayOutQuad(KS_VERTEX* vertices, float width, float height);

// World matrix := identity, then the world transform of the mesh's transform
// with its parents (none without one), then the renderer draws the mesh.
void DrawMesh(const KC_MESH& mesh);
// Draws the mesh at (x, y) turned by angle and scaled by sx, sy (sy 0: sx),
// ignoring the transform's parents; the transform is left as it was. The mesh
// must have a transform.
void DrawMeshAt(KC_MESH* mesh, float x, float y, float angle, float sx, float sy);

}  // namespace KEL
