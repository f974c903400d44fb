#include "game/gameplay/gcGameplayLinks.h"

#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"

pugi::xml_document* AcquireGameplayDocument(const KCPropertyMap& documents, const char* key) {
    const std::string caption = std::string("gameplay.") + key;
    const KCProperty* name = documents.Find(key);
    pugi::xml_document* document = nullptr;
    if (name != nullptr && !name->text.empty() && KEL::g_ResourceManager != nullptr) {
        document = KEL::g_ResourceManager->AcquireXml(name->text.c_str());
    }
    // The file is named when the key names one; a key the gameplay list
    // lacks has no file to name.
    if (document == nullptr) KEL::FatalLoadError(name != nullptr && !name->text.empty() ? name->text : caption);
    return document;
}

pugi::xml_node GameplayDocumentRoot(const pugi::xml_document* document) {
    if (document == nullptr) return {};
    for (pugi::xml_node child = document->first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}
