/*
 * Builds and adjusts the quads that widgets draw, and pairs each texture reference taken with one
 * given back. RestoreQuadTexture and DropQuadTexture both decide by whether the quad holds a real
 * texture, so the quad itself is the record of ownership and no separate flag is needed.
 */
#include "engine/gui/KelGuiResources.h"

#include "engine/core/KelEngine.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

KCQuad* NewWidgetQuad(KS_TEXTURE* texture, KS_TRANSFORM3* transform) {
    auto* quad = new KCQuad;
    KS_TEXTURE_REGION region;
    region.texture = texture;
    if (texture != nullptr) {
        region.width = static_cast<float>(texture->width);
        region.height = static_cast<float>(texture->height);
        quad->SetRegion(&region, transform);
    } else {
        // Without a texture there is no size to lay the quad out with, so it only gets its
        // transform and the white colour.
        quad->SetTransform(transform);
        quad->SetColor(0xFFFFFFFFu);
    }
    return quad;
}

void RestoreQuadTexture(KCQuad* quad, const std::string& name) {
    if (quad == nullptr || IsRealTexture(quad->texture)) return;
    quad->SetTexture(AcquireTexture(name));
}

void DropQuadTexture(KCQuad* quad) {
    if (quad == nullptr || !IsRealTexture(quad->texture)) return;
    // The release needs the old pointer, so it comes before SetTexture replaces it.
    ReleaseTexture(quad->texture);
    quad->SetTexture(DefaultTexture());
}

void ResizeQuad(KCQuad* quad, float width, float height) {
    if (quad != nullptr) LayOutQuad(quad->vertexArray, width, height);
}

void CentreQuad(KCQuad* quad) {
    if (quad != nullptr) quad->SetHotSpot(0.0f, 0.0f, 4);
}

void SetQuadAlpha(KCQuad* quad, float a) { SetMeshAlpha(quad, a); }

bool ReleaseResourceByData(const void* payload) {
    if (payload == nullptr || g_ResourceManager == nullptr) return false;
    // The payload alone does not tell its kind, which ReleasePayload needs, so the record is
    // looked up first.
    KCResource* record = g_ResourceManager->FindByData(payload);
    if (record == nullptr) return false;
    return g_ResourceManager->ReleasePayload(payload, record->kind);
}

}  // namespace KEL
