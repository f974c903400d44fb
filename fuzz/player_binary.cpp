// The binary profile form from untrusted bytes: reading stops cleanly at any
// bad length, and a profile that read whole writes back to bytes that read
// back to the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/progress/gcPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gcPlayer player;
    KCBinaryReader in(data, size);
    if (!player.Read(in)) return 0;
    KCBinaryWriter once;
    player.Write(once);
    gcPlayer again;
    KCBinaryReader back(once.Bytes().data(), once.Bytes().size());
    if (!again.Read(back) || back.BytesLeft() != 0) std::abort();
    KCBinaryWriter twice;
    again.Write(twice);
    if (twice.Bytes() != once.Bytes()) std::abort();
    return 0;
}
