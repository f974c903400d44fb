/*
 * Fills a map from leaderboard names to identifiers and looks names up in it.
 */
#include "engine/media/KCLeaderboardMap.h"

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"

bool KCLeaderboardMap::Load(const std::string& resourceName) {
    pugi::xml_document* doc = nullptr;
    if (KEL::g_ResourceManager != nullptr) doc = KEL::g_ResourceManager->AcquireXml(resourceName.c_str());
    if (doc == nullptr) KEL::FatalLoadError(resourceName);
    for (pugi::xml_node entry : doc->document_element().children()) {
        if (entry.type() != pugi::node_element) continue;
        // The strings are copied into the map, so the document can be released afterwards. A
        // missing attribute reads as an empty string, and emplace leaves an existing name
        // untouched.
        ids.emplace(entry.attribute("name").as_string(), entry.attribute("leaderboard_id").as_string());
    }
    KEL::g_ResourceManager->ReleaseXml(doc);
    return true;
}

std::string KCLeaderboardMap::GetId(const std::string& name) const {
    auto it = ids.find(name);
    return it != ids.end() ? it->second : std::string();
}
