#pragma once
// The world a level runs in for fuzz targets: the gameplay documents (a small
// working set of each, which a target may replace), a 5 x 5 level, a player,
// a regular and a tutorial pack holding that level, the game fonts (the
// digits) on the recording renderer, and the resource manager over the
// fuzzer's resources folder. Made once per process.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelEngine.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCInputState.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzBmp.h"
#include "fuzz/FuzzRenderer.h"
#include "fuzz/FuzzResourcesFolder.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

namespace KelFuzz {

// The gameplay documents by key, each in the main repository as key + ".xml".
inline constexpr const char* kGameplayDocuments[] = {
    "settings",   "effects",     "numbers",      "ambient",        "check_mode",
    "hint_button", "pause_button", "reset_selection", "store_button",
};
inline constexpr std::size_t kGameplayDocumentCount = sizeof kGameplayDocuments / sizeof kGameplayDocuments[0];

// The working set, in the order of kGameplayDocuments.
inline const char* DefaultGameplayDocument(std::size_t index) {
    static const char* const kTexts[] = {
        R"(<settings sunime_one="1" sunime_bonus="3" max_hints="4"/>)",
        R"(<effects><animations>
  <animation name="square"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
  <animation name="cross"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
  <animation name="end_level"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
  <animation name="hint"><POS>900 600</POS><ANIMATION grid="1 1" frames="1" fps="10"/></animation>
  <animation name="money"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
</animations><settings><param key="open_delay" value="0.02"/><param key="end_level_time" value="0.5"/></settings>
<hint_fly deflection1="-40" deflection2="-20" speed="3000"/></effects>)",
        R"(<numbers>
  <numbersLeft font="digits" font_color="FF2E3B55" font_cross="FFA3ABB5" interval="20" shift_first="16 10"><ANIMATION grid="1 1" frames="1" fps="1"/></numbersLeft>
  <numbersUp font="digits" font_color="FF2E3B55" font_cross="FFA3ABB5" interval="20" shift_first="10 16"><ANIMATION grid="1 1" frames="1" fps="1"/></numbersUp>
</numbers>)",
        R"(<ambient>
  <border ul="c.png" ur="c.png" dl="c.png" dr="c.png" up="h.png" dn="h.png" lt="v.png" rt="v.png"/>
  <left_ear size="60"><background TEXTURE="ear.png"/><stick TEXTURE="stick.png"/><stickBlock TEXTURE="stickb.png"/></left_ear>
  <up_ear size="50"><background TEXTURE="ear.png"/><stick TEXTURE="stick.png"/><stickBlock TEXTURE="stickb.png"/></up_ear>
  <highlight vertical="band_v.png" horisontal="band_h.png" shift="0 0"/>
  <error_panel pos="20 30" grid="3 3" interval="4 6" ping="0.1">
    <sprite TEXTURE="mark.png"><ANIMATION grid="1 1" frames="1" fps="1" loop="0"/></sprite>
    <sprite_lock TEXTURE="lock.png"><ANIMATION grid="1 1" frames="1" fps="1"/></sprite_lock>
  </error_panel>
  <sunime fntName="digits" fntColor="FF102030" fntHotSpot="HS_MR" pos="1000 40"/>
</ambient>)",
        R"(<check_mode><CHECKBOX ID="0" TEXTURE="box.png"><POSITION>930 150</POSITION></CHECKBOX></check_mode>)",
        R"(<hint_button speed="0.1"><hint><POS>944 600</POS></hint><button_sprite><POS>944 600</POS><SIZE>20 20</SIZE></button_sprite></hint_button>)",
        R"(<pause_button><BUTTON5 ID="1" TEXTURE="p.png"><POSITION>980 44</POSITION></BUTTON5></pause_button>)",
        R"(<reset_selection time="0.05"><sprite><SIZE>40 40</SIZE></sprite></reset_selection>)",
        R"(<store_button speed="0.1"><BUTTON5 ID="1" TEXTURE="s.png"/></store_button>)",
    };
    return kTexts[index];
}

// The level every target plays: 5 x 5, "level.xml" in the main repository.
inline constexpr const char* kLevelName = "level.xml";

struct GameplayWorld {
    KCResourceManager manager;
    KCEventDispatcher events;
    KCInputState input;
    KCPlayerManager players;
    KCPackManager packs;
    KCPropertyMap documents;
    KCPropertyMap edition;
    KCFontLibrary fonts;
    KCFont font;

    GameplayWorld() {
        KELFuzz::RecordingRenderer();
        KEL::g_ResourceManager = &manager;
        // The digits of the money counter and the clues, 8 x 12 each.
        std::string description = R"(<font><common lineHeight="12" base="10" scaleW="128" scaleH="16"/><chars>)";
        for (int d = 0; d < 10; ++d) {
            description += "<char id=\"" + std::to_string('0' + d) + "\" x=\"" + std::to_string(d * 8) +
                           "\" y=\"0\" width=\"8\" height=\"12\" xadvance=\"8\"/>";
        }
        pugi::xml_document fontDocument;
        fontDocument.load_string((description + "</chars></font>").c_str());
        if (!font.Load(&fontDocument, KELFuzz::RecordingRenderer().CreateTexture(128, 16), 64)) std::abort();
        fonts.fonts["digits"] = &font;
        for (std::size_t i = 0; i < kGameplayDocumentCount; ++i) {
            WriteDocument(i, DefaultGameplayDocument(i));
            documents.SetString(kGameplayDocuments[i], std::string(kGameplayDocuments[i]) + ".xml");
        }
        std::string xml = R"(<level><settings elSize="24 24" grid="5 5" block="5 5" shiftBlock="-2 -2" position="500 400" bonuses="2">
  <block/><selection_yes/><selection_no/></settings><gElements>)";
        const char* picture = "##.#..###.#.#.#.###..#.##";
        for (const char* c = picture; *c != '\0'; ++c) xml += *c == '#' ? R"(<el type="100"/>)" : R"(<el type="101"/>)";
        WriteResourceFile(kLevelName, xml + "</gElements></level>");
        manager.LoadMainRepository();
        auto player = std::make_unique<gcPlayer>();
        player->items["error"] = 3;
        player->items["hint_start"] = 1;
        gcPlayer* made = player.get();
        players.AddPlayer(std::move(player));
        players.SelectPlayer(made);
        for (int category : {0, 1}) {
            KCPack& pack = packs.GetCategory(category).emplace_back();
            pack.category = category;
            auto* levelCell = new KCLevel;
            levelCell->properties.SetString("path", kLevelName);
            levelCell->properties.SetInt("number", 1);
            pack.levels.AddItem(levelCell);
            pack.currentLevel = levelCell;
        }
        packs.current = &packs.GetCategory(0).front();
    }

    // Replaces a gameplay document (its payload must be unreferenced).
    void WriteDocument(std::size_t index, std::string_view text) {
        WriteResourceFile(std::string(kGameplayDocuments[index]) + ".xml", text);
    }

    // A level controller on the world, its documents read as the game does
    // at start-up; the game object's side is the host when one is given.
    std::unique_ptr<gcGameplay> NewGameplay(gcGameplayHost* host = nullptr) {
        gcGameplayServices services;
        services.host = host;
        services.players = &players;
        services.packs = &packs;
        services.edition = &edition;
        auto level = std::make_unique<gcGameplay>(events, gcGameplayLinks{&documents, &fonts, nullptr, nullptr}, services);
        level->LoadSettings();
        level->LoadControls();
        level->LoadEffects();
        return level;
    }
};

}  // namespace KelFuzz
