/*
 * Owns the sound groups by name, looks sounds up through them and drives their playlists from a
 * timer. Load fills the groups, but their streams must be acquired separately before PlaySound or
 * SoundLength finds anything to use. Deleting a group does not release its streams, so that has to
 * happen before Clear, destruction or loading a repeated name.
 */
#include "engine/sound/KCSoundManager.h"

#include "engine/platform/KCFrameTimer.h"
#include "engine/sound/KCSoundStream.h"

KCSoundManager::~KCSoundManager() { Clear(); }

int KCSoundManager::Load(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        auto* group = new KCSoundGroup;
        KCSoundGroup*& slot = groups[child.attribute("name").as_string()];
        // A new name starts with a null slot, for which delete does nothing.
        delete slot;
        slot = group;
        group->Load(child);
    }
    return 1;
}

KCSoundGroup* KCSoundManager::FindGroup(const std::string& name) {
    auto it = groups.find(name);
    return it != groups.end() ? it->second : nullptr;
}

int KCSoundManager::PlaySound(const std::string& name) {
    KCSoundGroup* group = FindGroup("sounds");
    if (group == nullptr) return -1;
    KS_SOUND* sound = group->Find(name);
    if (sound == nullptr || sound->stream == nullptr) return -1;
    group->Start(sound);
    return 1;
}

double KCSoundManager::SoundLength(const std::string& group, const std::string& name) {
    KCSoundGroup* found = FindGroup(group);
    if (found == nullptr) return 0.0;
    const KS_SOUND* sound = found->Find(name);
    return sound != nullptr && sound->stream != nullptr ? sound->stream->TotalSeconds() : 0.0;
}

void KCSoundManager::Update() {
    if (!enabled) return;
    accumulator += KEL::g_FrameDelta.load();
    if (interval > accumulator) {
        // With an interval of 0.5 and 0.2 accumulated, this asks for 0.3.
        KEL::WakeWithin(interval - accumulator);  // a track may have ended by then
        return;
    }
    // Time beyond the interval is dropped, not carried over.
    accumulator = 0.0f;
    for (auto& [name, group] : groups) {
        if (group->playing) group->PlayNext();
    }
}

void KCSoundManager::Clear() {
    for (auto& [name, group] : groups) delete group;
    groups.clear();
}
