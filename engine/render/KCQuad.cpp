/*
 * Keeps four vertices inside the object, in the order top left, top right, bottom right, bottom
 * left, and rewrites their sizes and texture coordinates before drawing. The rectangle uL, vT, uR,
 * vB is the base that SetFrame, UpdateTexCoords and DrawRegion work from; they change the vertices
 * and leave the base alone, so calls do not build on each other. The transform is either borrowed
 * or owned, and ownsTransform decides who deletes it.
 */
#include "engine/render/KCQuad.h"

#include <cmath>

#include "engine/render/KCRenderer.h"
#include "engine/render/KS_TRANSFORM3.h"

KCQuad::KCQuad() {
    // The mesh draws through this pointer, which must point into the same object; copying has to
    // set it again.
    vertices = vertexArray;
    vertexCount = 4;
    indices = KEL::g_QuadIndices;
    indexCount = 6;
    state = (state & ~0x50C0u) | KEL::RS_QUAD_DEFAULT;
}

KCQuad::KCQuad(KS_TEXTURE* t, KS_TRANSFORM3* transformToUse) : KCQuad() {
    // Without a texture the given transform is not taken either.
    if (t == nullptr) return;
    KS_TEXTURE_REGION region;
    region.texture = t;
    region.width = static_cast<float>(t->width);
    region.height = static_cast<float>(t->height);
    SetRegion(&region, transformToUse);
}

KCQuad::KCQuad(const KCQuad& other) : KC_MESH(other) {
    vertices = vertexArray;
    // The base copy brought the other quad's transform pointer along. ownsTransform is still false
    // here, so the assignment below deletes nothing.
    transform = nullptr;
    *this = other;
}

KCQuad& KCQuad::operator=(const KCQuad& other) {
    if (this == &other) return *this;
    // The owned transform goes first, because the base assignment overwrites the only pointer to
    // it.
    if (ownsTransform) delete transform;
    KC_MESH::operator=(other);
    // The base assignment copied a pointer to the other quad's vertices.
    vertices = vertexArray;
    for (int i = 0; i < 4; ++i) vertexArray[i] = other.vertexArray[i];
    uL = other.uL;
    vT = other.vT;
    uR = other.uR;
    vB = other.vB;
    flip = other.flip;
    // transform now points at the other quad's; an owned one is copied.
    if (other.ownsTransform && other.transform != nullptr) {
        transform = new KS_TRANSFORM3(*other.transform);
        ownsTransform = true;
    } else {
        // Both quads now use one borrowed transform, which must outlive them both.
        ownsTransform = false;
    }
    return *this;
}

KCQuad::~KCQuad() {
    if (ownsTransform) delete transform;
}

// Changes the texture alone: size and texture coordinates stay as they were, even if the new
// texture has other dimensions.
int KCQuad::SetTexture(KS_TEXTURE* t) {
    if (vertices == nullptr) return -1;
    if (t != nullptr) {
        state |= KEL::RS_TEXTURED;
    } else {
        state &= ~KEL::RS_TEXTURED;
    }
    texture = t;
    return 1;
}

void KCQuad::SetSize(float width, float height) { KEL::LayOutQuad(vertexArray, width, height); }

// The test comes before any change, so on -1 the quad is as it was.
int KCQuad::SetRegion(const KS_TEXTURE_REGION* region, KS_TRANSFORM3* transformToUse) {
    if (region == nullptr || region->texture == nullptr) return -1;
    texture = region->texture;
    flip = region->flip;
    SetTransform(transformToUse);
    uL = region->uL;
    vT = region->vT;
    uR = region->uR;
    vB = region->vB;
    SetSize(region->width, region->height);
    if (!flip) {
        SetUV(0, uL, vT);
        SetUV(1, uR, vT);
        SetUV(2, uR, vB);
        SetUV(3, uL, vB);
    } else {
        // In a turned picture, going right along the quad means going up in v, and going down
        // means going along u; the top left corner therefore reads (uL, vB).
        SetUV(0, uL, vB);
        SetUV(1, uL, vT);
        SetUV(2, uR, vT);
        SetUV(3, uR, vB);
    }
    SetColor(0xFFFFFFFFu);
    return 1;
}

void KCQuad::SetTransform(KS_TRANSFORM3* transformToUse) {
    // An owned transform is deleted here, so a pointer to it kept elsewhere is no longer valid
    // after this call.
    if (ownsTransform) delete transform;
    if (transformToUse != nullptr) {
        transform = transformToUse;
        ownsTransform = false;
    } else {
        transform = new KS_TRANSFORM3;
        ownsTransform = true;
    }
}

void KCQuad::SetFrame(int columns, int index) {
    if (columns < 1) columns = 1;
    // With 4 columns, index 5 is column 1 of row 1: it spans uL + 0.25 du to uL + 0.5 du and vT +
    // dv to vT + 2 dv.
    const float r = static_cast<float>(index % columns);
    const float q = static_cast<float>(index / columns);
    const float c = 1.0f / static_cast<float>(columns);
    const float du = uR - uL;
    const float dv = vB - vT;
    if (!flip) {
        const float left = uL + r * c * du;
        const float right = uL + (r * c + c) * du;
        const float top = vT + q * dv;
        const float bottom = vT + (q + 1.0f) * dv;
        SetUV(0, left, top);
        SetUV(1, right, top);
        SetUV(2, right, bottom);
        SetUV(3, left, bottom);
    } else {
        // Turned: rows go along u and columns go back from the bottom in v. Index 5 of 4 columns
        // takes u from uL + du to uL + 2 du, and v from vT + 0.75 dv down to vT + 0.5 dv.
        const float u0 = uL + q * du;
        const float u1 = uL + (q + 1.0f) * du;
        const float vA = vT + (1.0f - r * c) * dv;
        const float vC = vT + (1.0f - r * c - c) * dv;
        SetUV(0, u0, vA);
        SetUV(1, u0, vC);
        SetUV(2, u1, vC);
        SetUV(3, u1, vA);
    }
}

void KCQuad::UpdateTexCoords() {
    if (texture == nullptr || texture->width <= 0 || texture->height <= 0) return;
    // How often the texture fits into the quad: 256 pixels over a 64 pixel texture give 4.
    // Coordinates beyond the texture's edge repeat only when the wrap bits are set.
    const float fx = std::trunc(Width()) / static_cast<float>(texture->width);
    const float fy = std::trunc(Height()) / static_cast<float>(texture->height);
    const float du = uR - uL;
    const float dv = vB - vT;
    if (!flip) {
        SetUV(0, uL, vT);
        SetUV(1, uL + du * fx, vT);
        SetUV(2, uL + du * fx, vT + dv * fy);
        SetUV(3, uL, vT + dv * fy);
    } else {
        SetUV(0, uL, vB);
        SetUV(1, uL, vT + (1.0f - fx) * dv);
        SetUV(2, uL + du * fy, vT + (1.0f - fx) * dv);
        SetUV(3, uL + du * fy, vB);
    }
}

void KCQuad::SetHotSpot(float x, float y, int code) {
    if (transform == nullptr || code < 0 || code > 8) return;
    const float steps[3] = {0.0f, 0.5f, 1.0f};
    // Code 5 is column 2, row 1: on a 100 x 40 quad the pivot lies at (100, 20) before the shift.
    // It uses the present size, so a later size change does not move it.
    transform->pivot.x = x + Width() * steps[code % 3];
    transform->pivot.y = y + Height() * steps[code / 3];
}

void KCQuad::AnchorHotSpot(float x, float y, int code) { SetHotSpot(x, y, code); }

// What is set for this draw stays afterwards: position, pivot, size and texture coordinates keep
// these values until another call changes them.
void KCQuad::DrawRegion(float x, float y, float a, float b, float c, float d, float width, float height) {
    // The position is written next, so a quad without a transform gets an owned one.
    if (transform == nullptr) SetTransform(nullptr);
    transform->position.x = x;
    transform->position.y = y;
    const float du = uR - uL;
    const float dv = vB - vT;
    auto u = [&](float f) { return uL + f * du; };
    auto v = [&](float f) { return vT + f * dv; };
    if (!flip) {
        SetUV(0, u(a), v(b));
        SetUV(1, u(c), v(b));
        SetUV(2, u(c), v(d));
        SetUV(3, u(a), v(d));
    } else {
        SetUV(0, u(b), v(1.0f - a));
        SetUV(1, u(b), v(1.0f - c));
        SetUV(2, u(d), v(1.0f - c));
        SetUV(3, u(d), v(1.0f - a));
    }
    SetSize(width, height);
    // Code 0 puts the pivot back at the top left corner, so a hot spot set earlier does not shift
    // this draw.
    SetHotSpot(0.0f, 0.0f, 0);
    KEL::DrawMesh(*this);
}
