// The sound list ("data/share/main/other sound.xml") from untrusted bytes:
// any document loads into groups without fault; every group and sound is
// found again by its name; the game's two groups take their streams from the
// resource manager (real Ogg Vorbis files among them), play their playlist
// over some frames, play every effect by name, and give every stream back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/sound/KCSoundResources.h"
#include "fuzz/FuzzResourcesFolder.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A sound of the sound_stream target's corpus, without its first byte (that
// target's mode byte).
std::string CorpusSound(const char* name) {
    const std::string bytes = KelFuzz::CorpusFile(std::string("sound_stream/") + name);
    return bytes.empty() ? bytes : bytes.substr(1);
}

struct World {
    KCResourceManager manager;
    KCSoundDevice device{nullptr};  // no audio backend: streams decode, nothing sounds
    World() {
        if (!KEL::RegisterSoundStreamKind()) std::abort();
        KEL::g_ResourceManager = &manager;
        KelFuzz::WriteResourceFile("click.ogg", CorpusSound("click_whole"));
        KelFuzz::WriteResourceFile("music.ogg", CorpusSound("music_streamed"));
        KelFuzz::WriteResourceFile("broken.ogg", "not a sound");
        KEL::LoadRepository("");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    {
        KCSoundManager sounds;
        sounds.Load(doc.child("sound"));
        for (const auto& [name, group] : sounds.groups) {
            Check(sounds.FindGroup(name) == group);
            for (const auto& [soundName, sound] : group->sounds) Check(group->Find(sound->name) == sound);
        }
        KCSoundResourceStreams source(&world->manager);
        for (const char* name : {"music", "sounds"}) {
            if (KCSoundGroup* group = sounds.FindGroup(name)) group->AcquireSounds(source);
        }
        if (KCSoundGroup* music = sounds.FindGroup("music")) {
            music->SetVolume(0.8f);
            Check(music->Play() == (music->sounds.empty() ? -1 : 1));
        }
        sounds.enabled = true;
        sounds.interval = 0.25f;
        KEL::g_FrameDelta = 0.1f;
        for (int frame = 0; frame < 12; ++frame) {
            sounds.Update();
            world->device.UpdateStreams();
        }
        if (KCSoundGroup* effects = sounds.FindGroup("sounds")) {
            for (const auto& [name, sound] : effects->sounds) {
                Check(sounds.PlaySound(name) == (sound->stream != nullptr ? 1 : -1));
                Check(sounds.SoundLength("sounds", name) >= 0.0);
            }
            effects->SetVolume(0.0f);  // muted: playing does nothing
            for (const auto& [name, sound] : effects->sounds) sounds.PlaySound(name);
        }
        sounds.PlaySound("");
        for (const char* name : {"music", "sounds"}) {
            KCSoundGroup* group = sounds.FindGroup(name);
            if (group == nullptr) continue;
            group->ReleaseSounds(source);
            for (const auto& [soundName, sound] : group->sounds) Check(sound->stream == nullptr);
        }
    }
    KEL::g_FrameDelta = 0.0f;
    world->manager.FreeUnused();
    Check(KelFuzz::HoldsNoReferences(world->manager));
    Check(world->device.streams.empty());
    return 0;
}
