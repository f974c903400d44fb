/*
 * Holds a process-wide table from kind number to converter, guarded by one mutex. XML is answered
 * from built-in functions outside the table, so it works with nothing registered and cannot be
 * replaced.
 */
#include "engine/resources/KCResourceKinds.h"

#include <pugixml.hpp>

#include <map>
#include <mutex>

#include "engine/resources/KCResource.h"

namespace {

void* ParseXml(KS_RESOURCE_BYTES& bytes, const void*) {
    if (bytes.data == nullptr) return nullptr;
    auto* doc = new pugi::xml_document;
    // load_buffer parses its own copy of the text, so the document stays valid after the caller
    // frees the bytes.
    if (!doc->load_buffer(bytes.data, static_cast<size_t>(bytes.size))) {
        delete doc;
        return nullptr;
    }
    return doc;
}

void DeleteXml(void* payload) { delete static_cast<pugi::xml_document*>(payload); }

struct Registry {
    std::mutex lock;
    std::map<int, KS_RESOURCE_CONVERTER> kinds;
};

Registry& TheRegistry() {
    // Built on first use, so a converter may be registered even during static initialisation.
    static Registry registry;
    return registry;
}

bool IsFixedKind(int kind) {
    return kind == KCResource::kKindNone || kind == KCResource::kKindBytes || kind == KCResource::kKindXml;
}

}  // namespace

bool KCResourceKinds::Register(int kind, KS_RESOURCE_CONVERTER converter) {
    if (IsFixedKind(kind) || !converter.convert || !converter.release) return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.kinds[kind] = std::move(converter);
    return true;
}

void KCResourceKinds::Unregister(int kind) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.kinds.erase(kind);
}

bool KCResourceKinds::Get(int kind, KS_RESOURCE_CONVERTER* out) {
    if (kind == KCResource::kKindXml) {
        if (out != nullptr) {
            out->convert = &ParseXml;
            out->release = &DeleteXml;
            out->releaseAtShutdown = true;
        }
        return true;
    }
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.kinds.find(kind);
    if (it == r.kinds.end()) return false;
    // Copied under the lock, so the caller runs the converter with the lock released and a later
    // Unregister does not affect it.
    if (out != nullptr) *out = it->second;
    return true;
}
