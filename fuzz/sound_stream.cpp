// Opens arbitrary bytes as a sound stream through the engine's memory
// callbacks and decodes all of it. The first byte picks whole-file or
// streamed mode; the rest is the file.
#include <cstddef>
#include <cstdint>

#include "engine/sound/KCSoundStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    KCSoundStream stream;
    if (stream.Open(data + 1, size - 1, 1, (data[0] & 1) != 0) != 1) return 0;
    // Every chunk until the end or an error; a streamed file of a few
    // kilobytes cannot hold more than a few hundred chunks.
    for (int i = 0; i < 4096; ++i) {
        if (stream.Decode(0) <= 0) break;
    }
    return 0;
}
