/*
 * Shares one stream per file path and counts its users. The first request reads the file into a
 * map entry and builds the stream over those bytes, later requests get the same stream, and the
 * last release drops both.
 */
#include "engine/sound/KCSoundFileStreams.h"

#include "engine/sound/KCSoundDevice.h"

KCSoundFileStreams::KCSoundFileStreams(KCSoundDevice* d, ReadFn r) : device(d), read(std::move(r)) {}

KCSoundFileStreams::~KCSoundFileStreams() {
    for (auto& [path, entry] : entries) device->DestroyStream(entry.stream);
}

KCSoundStream* KCSoundFileStreams::AcquireStream(const std::string& path, int cntBuffers, bool wholeFile) {
    auto it = entries.find(path);
    if (it == entries.end()) {
        Entry entry;
        if (device == nullptr || !read || !read(path, &entry.bytes)) return nullptr;
        // The bytes move into the map before the stream is made over them.
        it = entries.emplace(path, std::move(entry)).first;
        // Map entries stay at their address while others come and go, so the pointer into the
        // bytes holds until this entry is erased.
        it->second.stream = device->CreateStream(it->second.bytes.data(), it->second.bytes.size(), cntBuffers, wholeFile);
        if (it->second.stream == nullptr) {
            entries.erase(it);
            return nullptr;
        }
    }
    // A path already loaded keeps the cntBuffers and wholeFile of its first request.
    ++it->second.references;
    return it->second.stream;
}

void KCSoundFileStreams::ReleaseStream(KCSoundStream* stream) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second.stream != stream) continue;
        if (--it->second.references <= 0) {
            device->DestroyStream(stream);
            entries.erase(it);
        }
        return;
    }
}

int KCSoundFileStreams::References(const std::string& path) const {
    auto it = entries.find(path);
    return it != entries.end() ? it->second.references : 0;
}
