#pragma once
// One file of a repository: its name and container, its bytes once loaded,
// and the payload they were converted into, counted by its users.
#include <string>

namespace pugi {
class xml_document;
}
class KCResourceManager;

struct KCResource {
    // Payload kinds. Kinds other than raw bytes are made by the converters
    // registered with KCResourceKinds; documents are built in.
    static constexpr int kKindNone = 0;
    static constexpr int kKindBytes = 1;
    static constexpr int kKindTexture = 2;
    static constexpr int kKindSound = 3;
    static constexpr int kKindXml = 4;

    std::string name;       // the file name inside its repository
    std::string container;  // the repository path below the resources folder; empty: main
    std::string password;   // the zip password
    int size = 0;           // bytes of the loaded raw data
    void* data = nullptr;   // the raw bytes (std::malloc) or the converted payload, by kind
    int refCount = 0;
    int kind = kKindNone;
    bool loaded = false;    // data holds a converted payload
    bool marked = false;    // delete once the payload is freed (main repository)
    KCResourceManager* owner = nullptr;

    // The payload of the given kind, converting the file on first use; null
    // when the file cannot be loaded or converted, or when the record holds
    // a payload of another kind. Does not count a reference (a document's
    // count is reset to 0 when it is parsed).
    void* GetPayload(int wantedKind, const void* options = nullptr);
    // The file as an XML document.
    pugi::xml_document* GetXml();
    // Frees the payload when nobody references it (refCount <= 0): true then,
    // and the record is back to kind 0. False while referenced. The caller
    // holds the owner's lock when there is an owner.
    bool Release();
    // Frees the payload whatever the count (raw bytes and kinds that are
    // released at shutdown only, when `shutdown` is set).
    void FreePayload(bool shutdown);
};
