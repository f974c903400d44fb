/*
 * Builds a playable level controller out of documents and images written to a scratch folder, then
 * drives it for the tests. SetUp writes and mounts the resources, creates the player, sounds and
 * windows, and hands gcGameplay pointers to them, so these must outlive it. A test then makes a
 * pack, starts a level from a picture, and advances it frame by frame or opens runs of cells
 * directly through the process. The frame delta is a global shared with the engine, so it keeps
 * its last value until TearDown clears it.
 */
#include "tests/gameplay/GameplayFixture.h"

#include "engine/platform/KCFrameTimer.h"
#include "tests/support/TestPacks.h"

namespace PuzzleTest {

namespace {

// Gives the window manager no window of the game's own for any document, so a test gets just the
// kinds the manager can build itself.
KCWindow* NoGameWindows(const pugi::xml_document&) { return nullptr; }

}  // namespace

void GameplayFixture::SetUp() {
    BoardFixture::SetUp();
    // The level controller brings its own process and board view.
    process.reset();
    view.reset();
    // These names must match the TEXTURE attributes in the documents written below.
    WritePng("counter.png", 100, 20);
    WritePng("pause.png", 320, 64);
    WritePng("store.png", 320, 64);
    WritePng("reset.png", 40, 40);
    WritePng("box.png", 250, 30);
    folder.Write("settings.xml", R"(<settings sunime_one="2" sunime_bonus="5" max_hints="4"/>)");
    folder.Write("effects.xml", R"(<effects><animations>
  <animation name="square" TEXTURE="y.png"><ANIMATION grid="1 1" frames="1" fps="10" loop="0"/></animation>
  <animation name="cross" TEXTURE="n.png"><ANIMATION grid="1 1" frames="1" fps="10" loop="0"/></animation>
  <animation name="end_level" TEXTURE="y.png"><ANIMATION grid="1 1" frames="1" fps="10" loop="0"/></animation>
  <animation name="hint" TEXTURE="y.png"><HOT_SPOT>HS_MID</HOT_SPOT><POS>944 600</POS><ANIMATION grid="1 1" frames="1" fps="10"/></animation>
  <animation name="money" TEXTURE="y.png"><ANIMATION grid="1 1" frames="1" fps="10" loop="0"/></animation>
</animations>
<settings><param key="open_delay" value="0"/><param key="end_level_time" value="1.0"/></settings>
<hint_fly deflection1="-40" deflection2="-20" speed="2000"/>
<bonus_effect speed="2000" deflection="-50" endpos="54 190">
  <font fntName="digits" fntColor="FFC98A12" fntHotSpot="HS_MID">
    <motion time="0.3" start="54 170" endoffset="0 -36"/><text value="+%i"/>
  </font>
</bonus_effect>
</effects>)");
    folder.Write("check_mode.xml",
                 R"(<check_mode><CHECKBOX ID="0" TEXTURE="box.png"><POSITION>930 150</POSITION></CHECKBOX></check_mode>)");
    folder.Write("hint_button.xml", R"(<hint_button speed="0.5" delay="2">
  <hint TEXTURE="y.png"><HOT_SPOT>HS_MID</HOT_SPOT><POS>944 600</POS><ANIMATION grid="1 1" frames="1" fps="1"/></hint>
  <button_sprite TEXTURE="counter.png"><HOT_SPOT>HS_MID</HOT_SPOT><POS>944 600</POS></button_sprite>
</hint_button>)");
    folder.Write("pause_button.xml",
                 R"(<pause_button><BUTTON5 ID="1" TEXTURE="pause.png"><POSITION>980 44</POSITION></BUTTON5></pause_button>)");
    folder.Write("reset_selection.xml", R"(<reset_selection time="0.1" begin_color="255 170 178 190" mid_color="255 61 143 209" end_color="255 205 90 78">
  <TRANSFORM>932 290 0 0 0 0 0 0 0 1 1 1</TRANSFORM>
  <sprite TEXTURE="reset.png"><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION grid="1 1" frames="1" fps="1" loop="0"/></sprite>
</reset_selection>)");
    folder.Write("store_button.xml", R"(<store_button speed="0.5">
  <TRANSFORM>944 600 0 0 0 0 0 0 0 1 1 1</TRANSFORM>
  <BUTTON5 ID="1" TEXTURE="store.png"><POSITION>0 0</POSITION></BUTTON5>
</store_button>)");
    Mount();
    // Each key doubles as the file name, so "effects" leads to "effects.xml"; a document added
    // here needs a file written under the same name.
    for (const char* key : {"settings", "effects", "check_mode", "hint_button", "pause_button", "reset_selection",
                            "store_button"}) {
        documents.SetString(key, std::string(key) + ".xml");
    }
    input = std::make_unique<KCInputState>();
    auto made = std::make_unique<gcPlayer>();
    made->name = L"Ann";
    made->items["error"] = 3;
    made->items["hint_start"] = 0;
    made->items["life"] = 3;
    made->health.count = 3;
    made->music_volume = 0.6f;
    // Taken before the move below, after which made no longer gives access to the player.
    player = made.get();
    ASSERT_TRUE(players.AddPlayer(std::move(made)));
    players.SelectPlayer(player);
    pugi::xml_document list;
    ASSERT_TRUE(list.load_string(R"(<sound><group name="music"/><group name="sounds"/></sound>)"));
    sounds.Load(list.first_child());
    windows = std::make_unique<KCWindowManager>(&strings, &NoGameWindows);
    gcGameplayServices services;
    services.playSound = Closure<void(std::string)>{this, &GameplayFixture::LogSound};
    services.sounds = &sounds;
    services.players = &players;
    services.packs = &packs;
    services.windows = windows.get();
    services.edition = &edition;
    services.host = &host;
    links.strings = &strings;
    gameplay = std::make_unique<gcGameplay>(dispatcher, links, services);
    ASSERT_TRUE(gameplay->LoadSettings());
    ASSERT_TRUE(gameplay->LoadControls());
    ASSERT_TRUE(gameplay->LoadEffects());
}

void GameplayFixture::TearDown() {
    // The controller goes first because it was given raw pointers to the window manager and the
    // other services.
    gameplay.reset();
    windows.reset();
    input.reset();
    KEL::g_FrameDelta = 0.0f;
    BoardFixture::TearDown();
}

KCPack& GameplayFixture::MakePack(const std::string& name, int category, int count) {
    return KELTest::MakeTestPack(packs, name, category, count);
}

bool GameplayFixture::Start(const std::vector<std::string>& picture, KCPack& pack, std::size_t index,
                            const Layout& layout) {
    std::string xml = LevelXml(picture, layout);
    // The count 29 is the exact length of the searched path, so the whole of it becomes
    // "block.png". If LevelXml stops writing that path, find returns npos and replace throws
    // std::out_of_range.
    xml.replace(xml.find("data/share/gameplay block.png"), 29, "block.png");
    // The counter rises before use, giving level1.xml, level2.xml and so on, so a second Start in
    // one test doesn't overwrite the first file.
    const std::string file = "level" + std::to_string(++levelCount) + ".xml";
    folder.Write(file, xml);
    manager.LoadMainRepository();
    packs.current = &pack;
    // The result is dereferenced on the next line, so index must name a level the pack really has.
    pack.currentLevel = pack.LevelAt(index);
    pack.currentLevel->properties.SetString("path", file);
    const bool started = gameplay->LoadLevel(file);
    if (started) gameplay->Show();
    return started;
}

void GameplayFixture::Frames(int count, float delta) {
    KEL::g_FrameDelta = delta;
    for (int i = 0; i < count; ++i) {
        // Controller first, then windows, then the dispatcher, so the flush comes after both
        // updates of the same frame.
        gameplay->Update();
        windows->Update();
        dispatcher.Flush();
    }
}

// A failed ASSERT here returns from Open alone; the calling test carries on with the failure
// recorded.
void GameplayFixture::Open(gcCellPoint a, gcCellPoint b, GEElement::Type tool) {
    gcProcess& p = gameplay->process;
    ASSERT_TRUE(p.BeginSelectionAt(tool, a, false));
    // A run of one cell is complete once begun, so only a longer run is extended.
    if (!(a == b)) {
        ASSERT_TRUE(p.ExtendSelection(tool, b, false));
    }
    ASSERT_TRUE(p.ApplySelection(tool, false));
    // Three frames with no time passing are enough because the effects document sets open_delay to
    // 0.
    Frames(3, 0.0f);
}

std::vector<std::string> GameplayFixture::Sounds() {
    std::vector<std::string> taken;
    // Swapping with an empty list hands over the log and clears it in one step, so the next call
    // starts afresh.
    taken.swap(played);
    return taken;
}

void GameplayFixture::PointAt(int column, int row) {
    gcElement* cell = gameplay->process.GetCell(column, row);
    ASSERT_NE(cell, nullptr);
    // Pointer cuts the coordinates to whole pixels, so 100.5 becomes 100.
    Pointer(cell->transform.position.x, cell->transform.position.y);
}

KCWindow_Confirm* GameplayFixture::AddConfirm(const std::string& name) {
    const std::string file = "confirm" + std::to_string(++confirmCount) + ".xml";
    // The name goes into the XML unescaped, so it must not contain quotes, ampersands or angle
    // brackets.
    folder.Write(file, "<window _type=\"G_WINDOW_CONFIRM\" _name=\"" + name +
                           "\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"7\"><GUI/></window>");
    manager.LoadMainRepository();
    // Null when the load gives no window or one of another type, so callers should check the
    // result before using it.
    return dynamic_cast<KCWindow_Confirm*>(windows->LoadWindow(file));
}

}  // namespace PuzzleTest
