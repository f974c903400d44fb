/*
 * Hands out counted textures by name, falling back on the renderer's default texture for an empty
 * name, a failed load or an absent resource manager.
 */
#include "engine/media/KelMediaTextures.h"

#include "engine/core/KelEngine.h"
#include "engine/render/KCRenderer.h"
#include "engine/resources/KCResource.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

KS_TEXTURE* DefaultTexture() {
    return g_RendererInstance != nullptr ? g_RendererInstance->defaultTexture : nullptr;
}

KS_TEXTURE* AcquireTexture(const char* resourceName) {
    KCResourceManager* manager = g_ResourceManager;
    if (manager == nullptr || resourceName == nullptr || *resourceName == '\0') return DefaultTexture();
    auto texture = static_cast<KS_TEXTURE*>(manager->Acquire(resourceName, KCResource::kKindTexture));
    return texture != nullptr ? texture : DefaultTexture();
}

void DropTexture(KS_TEXTURE** texture) {
    KS_TEXTURE* t = *texture;
    // A dropped slot holds the default texture or null, so dropping it again stops here and
    // releases nothing twice.
    if (t == nullptr || t == DefaultTexture()) return;
    if (g_ResourceManager != nullptr) g_ResourceManager->ReleaseTexture(t);
    *texture = DefaultTexture();
}

}  // namespace KEL
