#pragma once
// Leaderboard names of the game mapped to the identifiers of an outside
// game-centre service, read from an XML resource whose root's children carry
// the attributes "name" and "leaderboard_id".
#include <map>
#include <string>

class KCLeaderboardMap {
public:
    // Adds the entries of the resource; a name already present keeps its
    // first identifier. A missing or broken resource is a fatal load error.
    bool Load(const std::string& resourceName);
    // The identifier, or "" for an unknown name.
    std::string GetId(const std::string& name) const;

    std::map<std::string, std::string> ids;
};
