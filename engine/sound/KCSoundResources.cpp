#include "engine/sound/KCSoundResources.h"

#include <mutex>

#include "engine/resources/KCResource.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KCSoundStream.h"

namespace KEL {

bool RegisterSoundStreamKind() {
    KS_RESOURCE_CONVERTER converter;
    converter.convert = [](KS_RESOURCE_BYTES& bytes, const void* options) -> void* {
        KS_SOUND_STREAM_OPTIONS defaults;
        const auto* opts = options != nullptr ? static_cast<const KS_SOUND_STREAM_OPTIONS*>(options) : &defaults;
        // A device still opening in the background holds the sound lock
        // until it is open: wait for it before taking the lock, or the open
        // and this conversion (a loader reaching the sounds early) wait for
        // each other for ever.
        if (KCSoundDevice* opening = g_SoundDeviceInstance) opening->WaitForOpen();
        std::lock_guard<std::recursive_mutex> lock(g_SoundLock);
        KCSoundDevice* device = g_SoundDeviceInstance;
        if (device == nullptr || bytes.data == nullptr || bytes.size < 0) return nullptr;
        KCSoundStream* stream =
            device->CreateStream(bytes.data, static_cast<std::size_t>(bytes.size), opts->cntBuffers, opts->wholeFile);
        if (stream != nullptr) stream->KeepData(bytes.Take());
        return stream;
    };
    converter.release = [](void* payload) {
        // A device that is gone deleted the streams of its list itself.
        std::lock_guard<std::recursive_mutex> lock(g_SoundLock);
        if (g_SoundDeviceInstance != nullptr) g_SoundDeviceInstance->DestroyStream(static_cast<KCSoundStream*>(payload));
    };
    return KCResourceKinds::Register(KCResource::kKindSound, converter);
}

}  // namespace KEL

KCSoundResourceStreams::KCSoundResourceStreams(KCResourceManager* m) : manager(m) {}

KCSoundStream* KCSoundResourceStreams::AcquireStream(const std::string& path, int cntBuffers, bool wholeFile) {
    if (manager == nullptr) return nullptr;
    KS_SOUND_STREAM_OPTIONS options{cntBuffers, wholeFile};
    void* stream = manager->Acquire(path.c_str(), KCResource::kKindSound, &options);
    // Without a sound device no stream can be made, whatever the file holds.
    if (stream == nullptr && KEL::g_SoundDeviceInstance != nullptr) KEL::ReportUnreadable("sound", path);
    if (stream != nullptr) static_cast<KCSoundStream*>(stream)->SetName(path);
    return static_cast<KCSoundStream*>(stream);
}

void KCSoundResourceStreams::ReleaseStream(KCSoundStream* stream) {
    if (manager != nullptr) manager->ReleasePayload(stream, KCResource::kKindSound);
}
