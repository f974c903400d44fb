// A level played by the input: each pair of bytes is one action of a player,
// a script or the game (pointer over a cell, button presses and releases,
// moves, frames of time, "gameplay::" commands, hints, restarts, reloads,
// pause and resume) on a 5 x 5 level, regular or tutorial. After every
// action: mistakes are never negative, the opened filled cells are filled
// cells of the level, a level finishes at most once until it is loaded
// again or given its second chance, and input is blocked whenever a lost or
// won level has not been given a second chance.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "fuzz/FuzzRenderer.h"
#include "fuzz/FuzzResourcesFolder.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

const char* const kCommands[] = {
    "pause",  "resume", "restart", "buy::refill_hint", "buy::error", "buy::secondchance", "add_money::7",
    "max_hint::2", "max_hint::-3", "control::is_block::1", "control::is_block::0", "control::check_mode::tool::0",
    "control::check_mode::tool::1", "control::reset_selection::reset", "process::undo", "process::is_block::true",
    "process::is_block::false", "process::reset_selection", "process::effect_start::line::filled::0::0::end_level",
    "process::effect_end", "ambient::errors::is_visible::0", "tutorial::next_step", "close", "buy", "control",
    "process", "",
};

void Write(const std::string& name, const std::string& text) {
    KelFuzz::WriteResource(name, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// What the level posts.
struct Finishes : KEL::gListener {
    int count = 0;
    void OnFinished() { ++count; }
};

struct World {
    KCResourceManager manager;
    KCEventDispatcher events;
    KCInputState input;
    KCPlayerManager players;
    KCPackManager packs;
    KCPropertyMap documents;
    KCPropertyMap edition;
    Finishes finishes;
    KCFontLibrary fonts;
    KCFont font;
    std::unique_ptr<gcGameplay> level;

    World() {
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
        Write("settings.xml", R"(<settings sunime_one="1" sunime_bonus="3" max_hints="4"/>)");
        Write("effects.xml", R"(<effects><animations>
  <animation name="square"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
  <animation name="cross"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
  <animation name="end_level"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
  <animation name="hint"><POS>900 600</POS><ANIMATION grid="1 1" frames="1" fps="10"/></animation>
  <animation name="money"><ANIMATION grid="1 1" frames="2" fps="20" loop="0"/></animation>
</animations><settings><param key="open_delay" value="0.02"/><param key="end_level_time" value="0.5"/></settings>
<hint_fly deflection1="-40" deflection2="-20" speed="3000"/></effects>)");
        Write("ambient.xml", R"(<ambient>
  <border ul="c.png" ur="c.png" dl="c.png" dr="c.png" up="h.png" dn="h.png" lt="v.png" rt="v.png"/>
  <left_ear size="60"><background TEXTURE="ear.png"/><stick TEXTURE="stick.png"/><stickBlock TEXTURE="stickb.png"/></left_ear>
  <up_ear size="50"><background TEXTURE="ear.png"/><stick TEXTURE="stick.png"/><stickBlock TEXTURE="stickb.png"/></up_ear>
  <highlight vertical="band_v.png" horisontal="band_h.png" shift="0 0"/>
  <error_panel pos="20 30" grid="3 3" interval="4 6" ping="0.1">
    <sprite TEXTURE="mark.png"><ANIMATION grid="1 1" frames="1" fps="1" loop="0"/></sprite>
    <sprite_lock TEXTURE="lock.png"><ANIMATION grid="1 1" frames="1" fps="1"/></sprite_lock>
  </error_panel>
  <sunime fntName="digits" fntColor="FF102030" fntHotSpot="HS_MR" pos="1000 40"/>
</ambient>)");
        Write("numbers.xml", R"(<numbers>
  <numbersLeft font="digits" font_color="FF2E3B55" font_cross="FFA3ABB5" interval="20" shift_first="16 10"><ANIMATION grid="1 1" frames="1" fps="1"/></numbersLeft>
  <numbersUp font="digits" font_color="FF2E3B55" font_cross="FFA3ABB5" interval="20" shift_first="10 16"><ANIMATION grid="1 1" frames="1" fps="1"/></numbersUp>
</numbers>)");
        Write("check_mode.xml", R"(<check_mode><CHECKBOX ID="0" TEXTURE="box.png"><POSITION>930 150</POSITION></CHECKBOX></check_mode>)");
        Write("hint_button.xml", R"(<hint_button speed="0.1"><hint><POS>944 600</POS></hint><button_sprite><POS>944 600</POS><SIZE>20 20</SIZE></button_sprite></hint_button>)");
        Write("pause_button.xml", R"(<pause_button><BUTTON5 ID="1" TEXTURE="p.png"><POSITION>980 44</POSITION></BUTTON5></pause_button>)");
        Write("reset_selection.xml", R"(<reset_selection time="0.05"><sprite><SIZE>40 40</SIZE></sprite></reset_selection>)");
        Write("store_button.xml", R"(<store_button speed="0.1"><BUTTON5 ID="1" TEXTURE="s.png"/></store_button>)");
        std::string xml = R"(<level><settings elSize="24 24" grid="5 5" block="5 5" shiftBlock="-2 -2" position="500 400" bonuses="2">
  <block/><selection_yes/><selection_no/></settings><gElements>)";
        const char* picture = "##.#..###.#.#.#.###..#.##";
        for (const char* c = picture; *c != '\0'; ++c) xml += *c == '#' ? R"(<el type="100"/>)" : R"(<el type="101"/>)";
        Write("level.xml", xml + "</gElements></level>");
        manager.LoadMainRepository();
        for (const char* key : {"settings", "effects", "numbers", "ambient", "check_mode", "hint_button", "pause_button",
                                "reset_selection", "store_button"}) {
            documents.SetString(key, std::string(key) + ".xml");
        }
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
            levelCell->properties.SetString("path", "level.xml");
            levelCell->properties.SetInt("number", 1);
            pack.levels.AddItem(levelCell);
            pack.currentLevel = levelCell;
        }
        gcGameplayServices services;
        services.players = &players;
        services.packs = &packs;
        services.edition = &edition;
        level = std::make_unique<gcGameplay>(events, gcGameplayLinks{&documents, &fonts, nullptr, nullptr}, services);
        level->LoadSettings();
        level->LoadControls();
        level->LoadEffects();
        finishes.Slot(EV_LEVEL_FINISHED) = KEL::MakeClosure<&Finishes::OnFinished>(&finishes);
        events.AddListener(&finishes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    gcGameplay& level = *world->level;
    KCInputState& input = world->input;
    KEL::g_InputInstance = &input;
    KEL::g_MousePosition = &input.mouseX;
    world->packs.current = &world->packs.GetCategory(size > 0 && (data[0] & 1) != 0 ? 1 : 0).front();
    for (std::uint8_t& key : input.keys) key = 0;
    Check(level.LoadLevel("level.xml"));
    world->finishes.count = 0;
    KEL::g_FrameDelta = 0.05f;
    for (std::size_t i = 1; i + 1 < size && i < 400; i += 2) {
        const std::uint8_t op = data[i] % 12;
        const std::uint8_t arg = data[i + 1];
        switch (op) {
            case 0: {
                const gcElement* cell = level.process.GetCell(arg % 6, (arg / 6) % 6);
                input.mouseX = cell != nullptr ? static_cast<int>(cell->transform.position.x) : arg * 4;
                input.mouseY = cell != nullptr ? static_cast<int>(cell->transform.position.y) : arg * 3;
                level.OnMouseMove();
                break;
            }
            case 1:
            case 2:
                input.keys[op] = 1;
                level.OnMouseDown(op);
                break;
            case 3:
            case 4:
                input.keys[op - 2] = 255;
                if (level.TakesInput()) level.OnMouseUp(op - 2);
                break;
            case 5: level.OnMouseMove(); break;
            case 6:
                for (int f = 0; f <= arg % 8; ++f) {
                    input.AgeKeys();
                    level.Update();
                    world->events.Flush();
                }
                break;
            case 7: {
                const std::string command = kCommands[arg % (sizeof kCommands / sizeof kCommands[0])];
                if (command == "restart" || command == "buy::secondchance") world->finishes.count = 0;
                level.OnMessageText(command);
                if (!level.active) {
                    Check(level.LoadLevel("level.xml"));
                    world->finishes.count = 0;
                }
                break;
            }
            case 8: level.UseHint(); break;
            case 9:
                world->finishes.count = 0;
                level.Restart();
                break;
            case 10:
                level.Unload();
                Check(level.LoadLevel("level.xml"));
                world->finishes.count = 0;
                break;
            default:
                if (level.paused) {
                    level.Resume();
                } else {
                    level.Pause();
                }
                break;
        }
        Check(level.results.mistakes >= 0);
        Check(world->finishes.count <= 1);
        if (level.finished) Check(!level.TakesInput());
        const auto& filled = level.process.List(gcProcess::kFilledCells);
        for (const gcElement* cell : level.process.List(gcProcess::kOpenedFilled)) {
            Check(cell->type == GEElement::FILLED && level.process.GetCell(cell->column, cell->row) == cell);
        }
        Check(level.process.List(gcProcess::kOpenedFilled).size() <= filled.size());
    }
    level.Unload();
    return 0;
}
