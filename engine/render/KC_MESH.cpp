/*
 * Sets the renderer's shared world matrix for a mesh, then hands over its arrays, texture and
 * state. The matrix must be set first, because the renderer transforms vertices by it on the CPU.
 * With no renderer instance, drawing does nothing.
 */
#include "engine/render/KC_MESH.h"

#include "engine/render/KCRenderer.h"
#include "engine/render/KS_TRANSFORM3.h"

void KC_MESH::SetColor(KS_COLOR argb) {
    for (int i = 0; i < vertexCount; ++i) vertices[i].color = argb;
}

namespace KEL {

const std::uint16_t g_QuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Writes only x and y; z, colour and the other vertex fields keep their values, so the caller sets
// those.
void LayOutQuad(KS_VERTEX* v, float width, float height) {
    v[0].x = v[0].y = 0.0f;
    v[1].x = width;
    v[1].y = 0.0f;
    v[2].x = width;
    v[2].y = height;
    v[3].x = 0.0f;
    v[3].y = height;
}

namespace {
void Submit(KCRenderer* r, const KC_MESH& mesh) {
    r->DrawMesh(mesh.vertices, mesh.texture, &mesh.state, mesh.vertexCount, mesh.indices, mesh.indexCount);
}
}  // namespace

void DrawMesh(const KC_MESH& mesh) {
    KCRenderer* r = g_RendererInstance;
    if (r == nullptr) return;
    // The matrix still holds the previous mesh's placement, so without this reset transforms would
    // accumulate.
    r->world.SetIdentity();
    if (mesh.transform != nullptr) r->world.ApplyTransform(mesh.transform->GetWorld());
    Submit(r, mesh);
}

void DrawMeshAt(KC_MESH* mesh, float x, float y, float angle, float sx, float sy) {
    KCRenderer* r = g_RendererInstance;
    if (r == nullptr || mesh == nullptr || mesh->transform == nullptr) return;
    KS_TRANSFORM3* t = mesh->transform;
    const KS_VECTOR3 keptPosition = t->position;
    const KS_VECTOR3 keptRotation = t->rotation;
    const KS_VECTOR3 keptScale = t->scale;
    t->position = {x, y, 0.0f};
    t->rotation = {0.0f, 0.0f, angle};
    // With sx 2 and sy 0 the scale becomes (2, 2, 1), a uniform enlargement instead of a flattened
    // mesh.
    t->scale = {sx, sy != 0.0f ? sy : sx, 1.0f};
    r->world.SetIdentity();
    r->world.ApplyTransform(*t);
    Submit(r, *mesh);
    t->position = {keptPosition.x, keptPosition.y, 0.0f};
    t->rotation = keptRotation;
    t->scale = {keptScale.x, keptScale.y != 0.0f ? keptScale.y : keptScale.x, 1.0f};
}

}  // namespace KEL
