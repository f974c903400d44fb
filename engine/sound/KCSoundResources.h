#pragma once
// Sound streams as resources: the resource manager's conversion of an Ogg
// Vorbis file into a stream of the sound device, and the stream source that
// sound groups take their streams from in the game.
#include <string>

#include "engine/sound/KISoundStreamSource.h"

class KCResourceManager;

// What a sound resource is converted with.
struct KS_SOUND_STREAM_OPTIONS {
    int cntBuffers = 1;
    bool wholeFile = false;
};

namespace KEL {
// Registers the conversion of sound resources (kind 3): a stream of the
// current sound device that keeps the file's bytes, destroyed through the
// device when the resource is freed.
bool RegisterSoundStreamKind();
}  // namespace KEL

// Streams acquired by resource name from a resource manager, one reference
// each, released through the manager.
class KCSoundResourceStreams : public KISoundStreamSource {
public:
    explicit KCSoundResourceStreams(KCResourceManager* manager);

    KCSoundStream* AcquireStream(const std::string& path, int cntBuffers, bool wholeFile) override;
    void ReleaseStream(KCSoundStream* stream) override;

private:
    KCResourceManager* manager;
};
