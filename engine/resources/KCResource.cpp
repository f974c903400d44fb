/*
 * Loads and frees the payload of a single record. With an owner, loading goes through the manager,
 * which locks and indexes the payload by its pointer; without one the record is converted
 * directly. Release respects the reference count, FreePayload does not.
 */
#include "engine/resources/KCResource.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"

void* KCResource::GetPayload(int wantedKind, const void* options) {
    if (owner != nullptr) return owner->Convert(this, wantedKind, options);
    return KCResourceManager::ConvertRecord(this, wantedKind, options);
}

pugi::xml_document* KCResource::GetXml() { return static_cast<pugi::xml_document*>(GetPayload(kKindXml)); }

void KCResource::FreePayload(bool shutdown) {
    if (data != nullptr) {
        if (kind == kKindBytes) {
            std::free(data);
        } else if (loaded) {
            KS_RESOURCE_CONVERTER converter;
            // A kind whose converter is gone can no longer be freed here; its
            // subsystem owns what is left.
            if (KCResourceKinds::Get(kind, &converter) && (!shutdown || converter.releaseAtShutdown)) {
                converter.release(data);
            }
        }
    }
    // The record itself survives with its name and container, so a later GetPayload can load the
    // file again.
    data = nullptr;
    kind = kKindNone;
    size = 0;
    refCount = 0;
    loaded = false;
}

bool KCResource::Release() {
    if (refCount > 0) return false;
    FreePayload(false);
    return true;
}
