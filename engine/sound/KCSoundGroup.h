#pragma once
// A named group of sounds from the sound list: one volume for all of them,
// and a playlist that plays them one after another in name order.
#include <map>
#include <string>

#include <pugixml.hpp>

class KCSoundStream;
class KISoundStreamSource;

struct KS_SOUND {
    std::string name;
    // The resource name of the Ogg Vorbis file.
    std::string path;
    bool looped = false;
    // Decoded whole into one buffer (true) or streamed (false).
    bool streamed = false;
    int cnt_buffers = 0;
    KCSoundStream* stream = nullptr;

    // Reads "path", "streamed", "cnt_buffers", "name" and "looped".
    void Load(const pugi::xml_node& node);
};

class KCSoundGroup {
public:
    KCSoundGroup() = default;
    ~KCSoundGroup();
    KCSoundGroup(const KCSoundGroup&) = delete;
    KCSoundGroup& operator=(const KCSoundGroup&) = delete;

    // Every child element is a sound, stored under its name. 1.
    int Load(const pugi::xml_node& node);
    KS_SOUND* Find(const std::string& name);
    // The volume of every sound of the group, at once for those sounding.
    void SetVolume(float volume);
    // Starts the playlist at its first sound. 1, or -1 for an empty group.
    int Play();
    // Moves the playlist on once its current sound has stopped.
    void PlayNext();
    // Gives every sound without a stream the stream of its file. 1.
    int AcquireSounds(KISoundStreamSource& source);
    // Drops the stream reference of every sound and forgets the stream. 1.
    int ReleaseSounds(KISoundStreamSource& source);
    // Deletes every entry (not the streams).
    void Clear();

    // Restarts the sound from its start at the group's volume; nothing for
    // a sound without a stream or while the volume is 0.
    void Start(KS_SOUND* sound);

    std::map<std::string, KS_SOUND*> sounds;
    float volume = 1.0f;
    bool playing = false;
    std::map<std::string, KS_SOUND*>::iterator current = sounds.end();
};
