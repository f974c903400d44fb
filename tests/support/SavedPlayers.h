#pragma once
// Reads one value from a saved "players.xml": the "value" of the "param"
// with the given key of a player's pack, level or statistics, as the file
// holds it (flags as "1" and "0").
// Tests check the values a step changes (stars, times, locks), not that a
// name is present: every save writes every pack and level that has a file.
#include <string>

#include <pugixml.hpp>

namespace KELTest {

// The text of <player name=PLAYER>/<LIST>/<ITEM name=NAME>/param[key=KEY]
// (LIST "levels" with ITEM "level", or "packs" with "pack"), or "<none>"
// when the file, the player, the entry or the key is missing.
inline std::string SavedProgress(const std::string& playersXml, const std::string& player, const std::string& list,
                                 const std::string& name, const std::string& key) {
    pugi::xml_document doc;
    if (!doc.load_string(playersXml.c_str())) return "<none>";
    const std::string item = list == "packs" ? "pack" : "level";
    for (pugi::xml_node p : doc.document_element().children("player")) {
        if (player != p.attribute("name").value()) continue;
        for (pugi::xml_node entry : p.child(list.c_str()).children(item.c_str())) {
            if (name != entry.attribute("name").value()) continue;
            for (pugi::xml_node param : entry.children("param")) {
                if (key == param.attribute("key").value()) return param.attribute("value").value();
            }
        }
    }
    return "<none>";
}

// The text of <player name=PLAYER>/statistic/param[key=KEY], or "<none>".
inline std::string SavedStatistic(const std::string& playersXml, const std::string& player, const std::string& key) {
    pugi::xml_document doc;
    if (!doc.load_string(playersXml.c_str())) return "<none>";
    for (pugi::xml_node p : doc.document_element().children("player")) {
        if (player != p.attribute("name").value()) continue;
        for (pugi::xml_node param : p.child("statistic").children("param")) {
            if (key == param.attribute("key").value()) return param.attribute("value").value();
        }
    }
    return "<none>";
}

}  // namespace KELTest
