/*
 * Reads the cursor's texture name from an XML resource and puts it on a sprite, created at the
 * first load.
 */
#include "engine/media/KCCursor.h"

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"

bool KCCursor::Load(const std::string& resourceName) {
    if (KEL::g_ResourceManager == nullptr) return false;
    pugi::xml_document* doc = KEL::g_ResourceManager->AcquireXml(resourceName.c_str());
    if (doc == nullptr) return false;
    // Copied into a string, because the text belongs to the document released below.
    const std::string file = doc->document_element().child("file").text().as_string();
    if (sprite) {
        sprite->SetFile(file);
    } else {
        sprite = std::make_unique<KEL::G_SPRITE>(file);
    }
    // Stored too, so later size changes keep the tip at the top left.
    sprite->hotSpot = 0;
    sprite->SetHotSpot(0.0f, 0.0f, 0);
    KEL::g_ResourceManager->ReleaseXml(doc);
    return true;
}
