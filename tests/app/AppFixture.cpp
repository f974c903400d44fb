/*
 * Gives application tests a small set of game data files and ways to run the game on them.
 * WriteAppData writes the files, with switches in AppData that leave some out; RunGame then steps
 * the whole application until it ends or a limit is hit. StartConfig and StopConfig are a lighter
 * pair for tests that need only the engine and an emptied configuration, and they belong around
 * the test body in that order.
 */
#include "tests/app/AppFixture.h"

#include <chrono>
#include <cstdlib>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"

namespace KELTest {
namespace {

// The texts go in unescaped, so they have to be valid inside an XML attribute already.
std::string Param(const std::string& key, const std::string& value) {
    return "  <param key=\"" + key + "\" value=\"" + value + "\" />\n";
}

}  // namespace

// Resource names separate folder and file with a space, so "data/share/main/other gameplay.xml" is
// the file written below as "data/share/main/other/gameplay.xml".
void WriteAppData(const ResourcesFolder& folder, const AppData& data) {
    folder.Write("game.xml", "<game>\n" + Param("lang", "en") + Param("edition", data.edition) +
                                 Param("fullscreen", "false") + Param("company", "Test Co") +
                                 Param("product", "Test Game") + "</game>\n");
    std::string editions = "<editions>\n";
    // Every type gets the same block apart from its name. `data.edition` in game.xml is written
    // independently, so a test can also name an edition that is not in this list.
    for (const std::string& type : data.editionTypes) {
        editions += "<edition>\n" + Param("type", type) + Param("platform", "pc") +
                    Param("gameplay", "data/share/main/other gameplay.xml") +
                    Param("player", "data/share/main/other player.xml") + Param("inapp", data.inapp ? "data/share/main/other inapp.xml" : "") + Param("ad", "") +
                    Param("leaderboard", "") + Param("default_player", data.defaultPlayer) + Param("heart", "1") +
                    Param("trophies", "data/share/main/other trophies.xml") +
                    Param("store", "data/share/main/other store.xml") + Param("scenes", data.windowList) +
                    "</edition>\n";
    }
    folder.Write("data/share/main/other/editions.xml", editions + "</editions>\n");
    folder.Write("data/share/main/other/gameplay.xml", "<gameplay>" + Param("settings", "none") + "</gameplay>\n");
    // The editions name this file even when it is not written, which lets a test start with the
    // player template missing. The trophies and store switches work the same way; for `inapp` the
    // parameter is emptied as well.
    if (data.playerTemplate) {
        folder.Write("data/share/main/other/player.xml",
                     "<player sound_volume=\"0.7\" music_volume=\"0.5\" game_cursor=\"true\">"
                     "<playeritems><item name=\"life\" count=\"3\"/></playeritems>"
                     "<health count=\"3\" time_refill_heart=\"600\"/></player>\n");
    }
    folder.Write("data/share/main/other/sound.xml", "<sound><group name=\"music\"/><group name=\"sounds\"/></sound>\n");
    if (data.trophies) folder.Write("data/share/main/other/trophies.xml", "<trophies/>\n");
    if (data.inapp) folder.Write("data/share/main/other/inapp.xml", "<inapp><item name=\"life\" id=\"x.life\"/></inapp>\n");
    if (data.store) folder.Write("data/share/main/other/store.xml", "<store/>\n");
    if (data.cursor) folder.Write("data/share/main/other/gCursor.xml", "<cursor><file>data/share/gui cursor.png</file></cursor>\n");
    if (data.fontList) folder.Write("data/share/font/fonts.xml", "<fonts/>\n");
    folder.Write("data/en/strings.xml",
                 "<Workbook><Worksheet><Table>"
                 "<Row><Cell><Data>windowname_txt_premium</Data></Cell><Cell><Data>Fixture Game</Data></Cell></Row>"
                 "</Table></Worksheet></Workbook>\n");
    if (data.letterbox) {
        folder.Write("data/data.xml",
                     "<data><ear><ear_tile TEXTURE=\"data/share/gui tile.png\"/>"
                     "<ear_line TEXTURE=\"data/share/gui line.png\"/></ear></data>\n");
    }
    // Three splashes are listed but only one.png and two.png are written, so the middle entry
    // points to a missing file.
    if (data.splashes) {
        folder.Write("data/share/main/other/screen_loading.xml",
                     "<screen><splashes time_per_splash=\"2\" time_fade=\"0.2\" back_color=\"255 10 20 30\">"
                     "<a><FILE>splash/one.png</FILE><POS>512 384</POS><HOT_SPOT/></a>"
                     "<b><FILE>splash/missing.png</FILE></b>"
                     "<c><FILE>splash/two.png</FILE><POS>10 20</POS></c>"
                     "</splashes></screen>\n");
        // Undecodable pictures still count (they show the default texture).
        folder.Write("splash/one.png", "not a picture");
        folder.Write("splash/two.png", "not a picture");
    }
}

void AppFixture::SetUp() {
    GameWalk::SetUp();
    // The path repeats the "company" and "product" values written to game.xml; change them
    // together.
    userFolder = userHome.Text() + "Test Co/Test Game/";
}

// Runs the game from Start to Finish and returns Finish's result. The hook is called on every
// step, loading included, before the limits are checked.
int AppFixture::RunGame(FrameHook hook, int maxFrames) {
    // The loader thread works in real time while the steps run on the fake
    // clock: how many steps the loading takes depends on the machine, so
    // only the steps of the game phase count, and the loading has a limit in
    // real time.
    const auto loadingEnd = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    int gameFrames = 0;
    onStep = [&](int frame) {
        if (hook) hook(frame);
        if (KEL::g_AppPhase == 1) ++gameFrames;
        // `maxFrames` has to be above 0: with 0 the count already matches on the first step,
        // during loading. Clearing `running` asks the loop to end, so Finish still runs after the
        // failure is recorded.
        if (gameFrames == maxFrames) {
            ADD_FAILURE() << "the game was still running after " << maxFrames << " frames";
            KEL::g_AppSettings->running = false;
        } else if (KEL::g_AppPhase == 0 && std::chrono::steady_clock::now() > loadingEnd) {
            ADD_FAILURE() << "the game was still loading after 180 s";
            KEL::g_AppSettings->running = false;
        }
    };
    if (Start()) {
        while (Step()) {
        }
    }
    // Finish is called even when Start returned false.
    const int result = Finish();
    // The callback holds references to this function's locals, so it must not outlive the call.
    onStep = nullptr;
    return result;
}

// The configuration is a shared instance, so entries left by an earlier test are cleared and the
// context is replaced. A failed engine check is recorded, but the set-up carries on.
gcConfig* AppFixture::StartConfig() {
    EXPECT_GE(KEL::InitEngine(""), -108);
    gcConfig* config = gcConfig::Instance();
    delete config->context;
    config->context = new gcContext;
    config->game.entries.clear();
    config->edition.entries.clear();
    config->gameplay.entries.clear();
    return config;
}

void AppFixture::StopConfig() {
    gcConfig* config = gcConfig::Instance();
    delete config->context;
    // The null keeps the next StartConfig from deleting the same context twice.
    config->context = nullptr;
}

// Needs a current headless window, so call it while the game is up, for example from a RunGame
// hook.
void AppFixture::Close() { KEL::KCHeadlessWindow::Current()->PushClose(); }

}  // namespace KELTest
