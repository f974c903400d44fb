#pragma once
// What the puzzle's parts reach outside the gameplay: the edition's gameplay
// documents (key -> resource name), the game fonts, the text table and the
// game's command sink. The level controller hands them in; a part without a
// link does without what it would give (see each part).
#include <string>

#include <pugixml.hpp>

class KCFontLibrary;
class KCPropertyMap;
class KCStringTable;

// Runs a "::" command of the game ("gameplay::process::undo" ...).
class gcCommandSink {
public:
    virtual ~gcCommandSink() = default;
    virtual void SendCommand(const std::string& command) = 0;
};

struct gcGameplayLinks {
    const KCPropertyMap* documents = nullptr;
    const KCFontLibrary* fonts = nullptr;
    const KCStringTable* strings = nullptr;
    gcCommandSink* commands = nullptr;
};

// The gameplay document under the key, acquired as XML (release it with
// KCResourceManager::ReleaseXml). A resource that is missing or no XML
// document is the fatal load error naming its file; a key without a resource
// name is the fatal load error "gameplay." + key.
pugi::xml_document* AcquireGameplayDocument(const KCPropertyMap& documents, const char* key);
// The document's root: its first element child.
pugi::xml_node GameplayDocumentRoot(const pugi::xml_document* document);
