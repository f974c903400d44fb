/*
 * Connects image files in the resource manager to textures of the current renderer. The registered
 * converter makes and frees the payloads, while the other functions take, look up and drop them.
 * Failures come back as the default texture, so callers get null only when there is no renderer to
 * supply one.
 */
#include "engine/media/KCTextureResources.h"

#include "engine/core/KelEngine.h"
#include "engine/render/KCRenderer.h"
#include "engine/resources/KCResource.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

bool RegisterTextureKind() {
    KS_RESOURCE_CONVERTER converter;
    converter.convert = [](KS_RESOURCE_BYTES& bytes, const void*) -> void* {
        KCRenderer* renderer = g_RendererInstance;
        if (renderer == nullptr || bytes.data == nullptr || bytes.size <= 0) return nullptr;
        KS_TEXTURE* t = renderer->LoadTextureFromMemory(bytes.data, static_cast<std::size_t>(bytes.size));
        // The default texture means the bytes were no image: nothing is stored.
        if (t == nullptr || t == renderer->defaultTexture) return nullptr;
        return t;
    };
    converter.release = [](void* payload) {
        // A renderer that is gone destroyed its textures itself.
        if (g_RendererInstance != nullptr) g_RendererInstance->ReleaseTexture(static_cast<KS_TEXTURE*>(payload));
    };
    converter.releaseAtShutdown = false;
    return KCResourceKinds::Register(KCResource::kKindTexture, converter);
}

KS_TEXTURE* DefaultTexture() { return g_RendererInstance != nullptr ? g_RendererInstance->defaultTexture : nullptr; }

// Without a renderer the default is null, so then each non-null texture counts as real.
bool IsRealTexture(const KS_TEXTURE* texture) { return texture != nullptr && texture != DefaultTexture(); }

KS_TEXTURE* GetTexture(KCResource* record) {
    if (record == nullptr) return DefaultTexture();
    void* payload = record->GetPayload(KCResource::kKindTexture);
    return payload != nullptr ? static_cast<KS_TEXTURE*>(payload) : DefaultTexture();
}

KS_TEXTURE* AcquireTexture(const std::string& name) {
    if (g_ResourceManager == nullptr || name.empty()) return DefaultTexture();
    // Unlike GetTexture, this takes a reference, which the caller gives back through
    // ReleaseTexture.
    void* payload = g_ResourceManager->Acquire(name.c_str(), KCResource::kKindTexture);
    if (payload != nullptr) return static_cast<KS_TEXTURE*>(payload);
    // Without a renderer no image can be made, whatever the file holds.
    if (g_RendererInstance != nullptr) ReportUnreadable("image", name);
    return DefaultTexture();
}

bool ReleaseTexture(KS_TEXTURE* texture) {
    // The default texture was handed out without a reference, so there is none to drop.
    if (!IsRealTexture(texture) || g_ResourceManager == nullptr) return false;
    return g_ResourceManager->ReleaseTexture(texture);
}

}  // namespace KEL
