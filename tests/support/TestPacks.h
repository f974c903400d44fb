#pragma once
// Packs made in place for tests of the game (header only: the support
// library does not link the game).
#include <string>

#include "game/progress/KCLevel.h"
#include "game/progress/KCPackManager.h"

namespace KELTest {

// A pack of `count` levels appended to its category: "name", "number" (its
// place in the category); levels "<name>.level0<i>", "path" "level.xml",
// "number" i.
inline KCPack& MakeTestPack(KCPackManager& packs, const std::string& name, int category, int count) {
    KCPack& pack = packs.GetCategory(category).emplace_back();
    pack.category = category;
    pack.properties.SetString("name", name);
    pack.properties.SetInt("number", static_cast<int>(packs.GetCategory(category).size()));
    for (int i = 0; i < count; ++i) {
        auto* level = new KCLevel;
        level->properties.SetString("name", name + ".level0" + std::to_string(i + 1));
        level->properties.SetString("path", "level.xml");
        level->properties.SetInt("number", i + 1);
        pack.levels.AddItem(level);
    }
    return pack;
}

}  // namespace KELTest
