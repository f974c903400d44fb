/*
 * Loads sounds from XML into a map sorted by name and plays them singly or as a looping playlist.
 * Loaded sounds have no stream: AcquireSounds must run before anything can be heard, and
 * ReleaseSounds before Clear or destruction, which delete the entries without returning their
 * references. PlayNext is meant to be called repeatedly, since each call moves the playlist by one
 * sound at most.
 */
#include "engine/sound/KCSoundGroup.h"

#include <cstdlib>

#include "engine/sound/KCSoundStream.h"
#include "engine/sound/KISoundStreamSource.h"

void KS_SOUND::Load(const pugi::xml_node& node) {
    path = node.attribute("path").as_string();
    streamed = node.attribute("streamed").as_bool();
    const char* buffers = node.attribute("cnt_buffers").value();
    // A missing or non-numeric attribute gives 0, while "4x" gives 4.
    cnt_buffers = static_cast<int>(std::strtol(buffers, nullptr, 10));
    name = node.attribute("name").as_string();
    // True when the first character is '1', 'T', 't', 'Y' or 'y'.
    looped = node.attribute("looped").as_bool();
    stream = nullptr;
}

KCSoundGroup::~KCSoundGroup() { Clear(); }

int KCSoundGroup::Load(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        auto* sound = new KS_SOUND;
        sound->Load(child);
        auto [it, added] = sounds.emplace(sound->name, sound);
        if (!added) {
            // A repeated name replaces the earlier entry.
            delete it->second;
            it->second = sound;
        }
    }
    return 1;
}

KS_SOUND* KCSoundGroup::Find(const std::string& name) {
    auto it = sounds.find(name);
    return it != sounds.end() ? it->second : nullptr;
}

void KCSoundGroup::SetVolume(float v) {
    volume = v;
    for (auto& [name, sound] : sounds) {
        // A stream without a source is passed over here, as Start hands it the current volume
        // before it plays.
        if (sound->stream != nullptr && sound->stream->HasSource()) sound->stream->SetGain(v);
    }
}

void KCSoundGroup::Start(KS_SOUND* sound) {
    if (sound == nullptr || sound->stream == nullptr || !(volume > 0.0f)) return;
    // Play returns at once for a stream already marked playing, so without this Stop the sound
    // would carry on instead of restarting.
    sound->stream->Stop();
    sound->stream->SetGain(volume);
    sound->stream->Play();
}

int KCSoundGroup::Play() {
    if (sounds.empty()) return -1;
    current = sounds.begin();
    Start(current->second);
    playing = true;
    return 1;
}

void KCSoundGroup::PlayNext() {
    if (!playing || current == sounds.end()) return;
    KCSoundStream* stream = current->second->stream;
    if (stream != nullptr && stream->IsMarkedPlaying()) return;
    // Past the last name the playlist wraps: with "a" and "b", "b" is followed by "a", and a lone
    // sound repeats.
    if (++current == sounds.end()) current = sounds.begin();
    Start(current->second);
}

int KCSoundGroup::AcquireSounds(KISoundStreamSource& source) {
    for (auto& [name, sound] : sounds) {
        // The streamed flag is passed as wholeFile, so true means decoded whole.
        if (sound->stream == nullptr) sound->stream = source.AcquireStream(sound->path, sound->cnt_buffers, sound->streamed);
    }
    return 1;
}

int KCSoundGroup::ReleaseSounds(KISoundStreamSource& source) {
    for (auto& [name, sound] : sounds) {
        if (sound->stream == nullptr) continue;
        source.ReleaseStream(sound->stream);
        // The source may free the stream now: no pointer to it is kept.
        sound->stream = nullptr;
    }
    return 1;
}

void KCSoundGroup::Clear() {
    for (auto& [name, sound] : sounds) delete sound;
    sounds.clear();
    current = sounds.end();
    playing = false;
}
