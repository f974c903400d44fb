#include "engine/gui/KelGuiFont.h"

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/resources/KCResourceManager.h"

namespace KEL {

KCBitmapFont* NewGuiFont(const std::string& description, KS_TEXTURE* texture) {
    // A named description that cannot be read is a data set the game cannot
    // use: the load error names it.
    pugi::xml_document* document =
        g_ResourceManager != nullptr && !description.empty() ? RequireXml(description) : nullptr;
    const pugi::xml_node element = document != nullptr ? document->child("font") : pugi::xml_node();
    auto* font = new KCBitmapFont(element, texture);
    if (document != nullptr) g_ResourceManager->ReleaseXml(document);
    return font;
}

}  // namespace KEL
