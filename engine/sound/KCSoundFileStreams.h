#pragma once
// A stream source over a function that reads a file's bytes by name: one
// stream per file, kept with its bytes while it is referenced.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/sound/KISoundStreamSource.h"

class KCSoundDevice;

class KCSoundFileStreams : public KISoundStreamSource {
public:
    // Fills the bytes of the named file; false when there is no such file.
    using ReadFn = std::function<bool(const std::string& name, std::vector<unsigned char>* bytes)>;

    KCSoundFileStreams(KCSoundDevice* device, ReadFn read);
    ~KCSoundFileStreams() override;
    KCSoundFileStreams(const KCSoundFileStreams&) = delete;
    KCSoundFileStreams& operator=(const KCSoundFileStreams&) = delete;

    KCSoundStream* AcquireStream(const std::string& path, int cntBuffers, bool wholeFile) override;
    void ReleaseStream(KCSoundStream* stream) override;

    // References held on the named file's stream (0 when not loaded).
    int References(const std::string& path) const;

private:
    struct Entry {
        std::vector<unsigned char> bytes;
        KCSoundStream* stream = nullptr;
        int references = 0;
    };

    KCSoundDevice* device;
    ReadFn read;
    std::map<std::string, Entry> entries;
};
