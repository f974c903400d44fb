#pragma once
// The game's sounds by name: the groups of the sound list ("music", a
// playlist, and "sounds", the effects played by name), their volumes, and
// the playlist check run once per frame.
#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/sound/KCSoundGroup.h"

class KCSoundManager {
public:
    KCSoundManager() = default;
    ~KCSoundManager();
    KCSoundManager(const KCSoundManager&) = delete;
    KCSoundManager& operator=(const KCSoundManager&) = delete;

    // Every child element of the sound list's root is a group, stored under
    // its "name" (a repeated name replaces the earlier group). 1.
    int Load(const pugi::xml_node& node);
    KCSoundGroup* FindGroup(const std::string& name);
    // Restarts the named effect of the group "sounds" at the group's volume.
    // 1 (also when the volume is 0 and nothing plays), -1 when the group,
    // the sound or its stream is missing.
    int PlaySound(const std::string& name);
    // The play time in seconds of a group's sound; 0 when the group, the
    // sound or its stream is missing.
    double SoundLength(const std::string& group, const std::string& name);
    // Once per frame: every `interval` seconds, each playing group moves its
    // playlist on when the current sound has ended.
    void Update();
    void Clear();

    std::map<std::string, KCSoundGroup*> groups;
    bool enabled = false;
    float interval = 0.0f;
    float accumulator = 0.0f;
};
