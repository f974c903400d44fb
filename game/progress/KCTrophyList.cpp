/*
 * Reads trophies from an XML resource and checks reported values against them. The list owns the
 * trophies, and the event carries a bare pointer to one, which Clear makes invalid.
 */
#include "game/progress/KCTrophyList.h"

#include "engine/core/KCEventDispatcher.h"
#include "engine/resources/KCResourceManager.h"
#include "game/gameplay/gcGameEvents.h"

bool KCTrophyList::Load(const std::string& resourceName) {
    pugi::xml_document* doc = KEL::AcquireXml(resourceName);
    if (doc == nullptr) return false;
    const bool loaded = LoadTrophies(doc->child("trophies"));
    // Released only after the nodes have been read, and also when the root was missing, so each
    // acquired document is given back.
    KEL::ReleaseXml(doc);
    return loaded;
}

bool KCTrophyList::LoadTrophies(pugi::xml_node element) {
    if (!element) return false;
    for (pugi::xml_node node : element.children()) {
        if (node.type() != pugi::node_element) continue;
        auto trophy = std::make_unique<G_TROPHY>();
        trophy->Load(node);
        trophies.push_back(std::move(trophy));
    }
    return true;
}

G_TROPHY* KCTrophyList::FindTrophy(const std::string& name) const {
    for (const auto& trophy : trophies) {
        if (trophy->name == name) return trophy.get();
    }
    return nullptr;
}

bool KCTrophyList::Report(const std::string& name, const KS_TROPHY_VALUE& value) {
    G_TROPHY* trophy = FindTrophy(name);
    // An unknown name stops before Check. The result is true for an achieved trophy even when no
    // dispatcher is set to announce it.
    if (trophy == nullptr || !trophy->Check(value)) return false;
    if (dispatcher != nullptr) dispatcher->Post(EV_TROPHY_ACHIEVED, trophy);
    return true;
}

void KCTrophyList::Clear() { trophies.clear(); }
