// "players.xml" from untrusted bytes: parse, write back, and check that a
// second round changes nothing (the written form reads back as itself).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KCPlayerManager first;
    if (!first.LoadDocument(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    for (const auto& player : first.players) {
        auto* game = static_cast<gcPlayer*>(player.get());
        game->health.Update();
        game->AddStatistic("money", 7);
    }
    const std::string once = first.SaveDocument();
    KCPlayerManager second;
    if (!second.LoadDocument(once)) std::abort();
    const std::string twice = second.SaveDocument();
    KCPlayerManager third;
    if (!third.LoadDocument(twice)) std::abort();
    if (third.SaveDocument() != twice) std::abort();
    return 0;
}
