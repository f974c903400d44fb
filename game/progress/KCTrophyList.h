#pragma once
// The game's trophies, read from the trophies document (a root "trophies"
// whose every child element is one trophy, G_TROPHY.h). Reports of values
// are checked against the named trophy; a trophy that becomes achieved is
// posted as EV_TROPHY_ACHIEVED (id -1, argument the G_TROPHY*) on the event
// dispatcher, at once.
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/progress/G_TROPHY.h"

class KCEventDispatcher;

class KCTrophyList {
public:
    KCTrophyList() = default;
    KCTrophyList(const KCTrophyList&) = delete;
    KCTrophyList& operator=(const KCTrophyList&) = delete;

    // Reads the child "trophies" of the named XML resource. A missing
    // document gives no trophies and false.
    bool Load(const std::string& resourceName);
    // False for a null element; otherwise one trophy per child element,
    // appended in order; true.
    bool LoadTrophies(pugi::xml_node element);
    // The first trophy of exactly that name, or null.
    G_TROPHY* FindTrophy(const std::string& name) const;
    // Checks the value against the named trophy (G_TROPHY::Check). When the
    // trophy became achieved, posts EV_TROPHY_ACHIEVED with it (when a
    // dispatcher is set) and answers true; an unknown name, an achieved
    // trophy or a value short of the target answer false.
    bool Report(const std::string& name, const KS_TROPHY_VALUE& value);
    // Deletes every trophy.
    void Clear();

    std::vector<std::unique_ptr<G_TROPHY>> trophies;  // in document order
    KCEventDispatcher* dispatcher = nullptr;          // not owned
};
