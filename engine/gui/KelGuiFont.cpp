#include "engine/gui/KelGuiFont.h"

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

KCBitmapFont* NewGuiFont(const std::string& description, KS_TEXTURE* texture) {
    pugi::xml_document* document =
        g_ResourceManager != nullptr ? g_ResourceManager->AcquireXml(description.c_str()) : nullptr;
    const pugi::xml_node element = document != nullptr ? document->child("font") : pugi::xml_node();
    auto* font = new KCBitmapFont(element, texture);
    if (document != nullptr) g_ResourceManager->ReleaseXml(document);
    return font;
}

}  // namespace KEL
