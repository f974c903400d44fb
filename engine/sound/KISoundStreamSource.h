#pragma once
// Where sound groups get the streams of their files: the game's resource
// manager, or any other owner of the files' bytes.
#include <string>

class KCSoundStream;

class KISoundStreamSource {
public:
    virtual ~KISoundStreamSource() = default;
    // The stream of the named Ogg Vorbis file with one reference more (the
    // file is converted on first use); null when the file is missing or is
    // not a playable sound.
    virtual KCSoundStream* AcquireStream(const std::string& path, int cntBuffers, bool wholeFile) = 0;
    // Drops one reference of a stream this source gave out.
    virtual void ReleaseStream(KCSoundStream* stream) = 0;
};
