#pragma once
// The converters that turn a resource's bytes into a payload, one per kind.
//
// A subsystem that loads its own kind of resource (textures, sound streams)
// registers a converter once, before the first resource of that kind is
// asked for:
//
//   KS_RESOURCE_CONVERTER c;
//   c.convert = [](KS_RESOURCE_BYTES& bytes, const void* options) -> void* {
//       // Make the payload from bytes.data / bytes.size. To keep the bytes
//       // alive inside the payload, take them with bytes.Take(); whatever is
//       // left in `bytes` is freed by the manager. Null means failure.
//   };
//   c.release = [](void* payload) { /* destroy the payload (and kept bytes) */ };
//   KCResourceKinds::Register(KCResource::kKindTexture, c);
//
// and then asks for payloads with KCResource::GetPayload(kind, options) or
// KCResourceManager::Acquire(name, kind, options), and drops them with
// KCResourceManager::ReleasePayload(payload, kind). Collections call
// `release` for payloads nobody references. The manager's destructor calls
// `release` only for kinds registered with releaseAtShutdown (memory-only
// payloads); payloads that live on a device are the subsystem's to free
// before it shuts down. XML documents (kind 4) are built in.
#include <cstdlib>
#include <functional>

struct KS_RESOURCE_BYTES {
    unsigned char* data = nullptr;  // allocated with std::malloc
    int size = 0;

    // Hands the bytes over to the caller, who frees them with std::free.
    unsigned char* Take() {
        unsigned char* p = data;
        data = nullptr;
        return p;
    }
};

struct KS_RESOURCE_CONVERTER {
    std::function<void*(KS_RESOURCE_BYTES& bytes, const void* options)> convert;
    std::function<void(void* payload)> release;
    bool releaseAtShutdown = false;
};

class KCResourceKinds {
public:
    // Installs (or replaces) the converter of a kind. Kinds 0 (nothing), 1
    // (raw bytes) and 4 (documents) are fixed: false for them, or when the
    // converter has no convert or release function.
    static bool Register(int kind, KS_RESOURCE_CONVERTER converter);
    static void Unregister(int kind);
    // A copy of the kind's converter; false when none is registered.
    static bool Get(int kind, KS_RESOURCE_CONVERTER* out);
};
