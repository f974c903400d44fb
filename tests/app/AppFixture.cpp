#include "tests/app/AppFixture.h"

#include <cstdlib>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"

namespace KELTest {
namespace {

std::string Param(const std::string& key, const std::string& value) {
    return "  <param key=\"" + key + "\" value=\"" + value + "\" />\n";
}

struct HookState {
    FrameHook hook;
    int frame = 0;
    int maxFrames = 0;
};
HookState* g_Hook = nullptr;

int RunHook(void*) {
    HookState& state = *g_Hook;
    ++state.frame;
    if (state.hook) state.hook(state.frame);
    if (state.frame == state.maxFrames) {
        ADD_FAILURE() << "the game was still running after " << state.maxFrames << " frames";
        KEL::g_AppSettings->running = false;
    }
    return 1;
}

}  // namespace

void WriteAppData(const ResourcesFolder& folder, const AppData& data) {
    folder.Write("game.xml", "<game>\n" + Param("lang", "en") + Param("edition", data.edition) +
                                 Param("fullscreen", "false") + Param("company", "Test Co") +
                                 Param("product", "Test Game") + "</game>\n");
    std::string editions = "<editions>\n";
    for (const std::string& type : data.editionTypes) {
        editions += "<edition>\n" + Param("type", type) + Param("platform", "pc") +
                    Param("gameplay", "data/share/main/other gameplay.xml") +
                    Param("player", "data/share/main/other player.xml") + Param("inapp", "") + Param("ad", "") +
                    Param("leaderboard", "") + Param("default_player", data.defaultPlayer) + Param("heart", "1") +
                    "</edition>\n";
    }
    folder.Write("data/share/main/other/editions.xml", editions + "</editions>\n");
    folder.Write("data/share/main/other/gameplay.xml", "<gameplay>" + Param("settings", "none") + "</gameplay>\n");
    if (data.playerTemplate) {
        folder.Write("data/share/main/other/player.xml",
                     "<player sound_volume=\"0.7\" music_volume=\"0.5\" game_cursor=\"true\">"
                     "<playeritems><item name=\"life\" count=\"3\"/></playeritems>"
                     "<health count=\"3\" time_refill_heart=\"600\"/></player>\n");
    }
    folder.Write("data/share/main/other/sound.xml", "<sound><group name=\"music\"/><group name=\"sounds\"/></sound>\n");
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
    EngineFixture::SetUp();
    setenv("XDG_DATA_HOME", userHome.Path().c_str(), 1);
    userFolder = userHome.Text() + "Test Co/Test Game/";
    KEL::g_AppPhase = 0;
}

void AppFixture::TearDown() {
    unsetenv("XDG_DATA_HOME");
    EngineFixture::TearDown();
}

int AppFixture::RunGame(FrameHook hook, int maxFrames) {
    HookState state{std::move(hook), 0, maxFrames};
    g_Hook = &state;
    gcApp::InstallCallbacks();
    KEL::g_OnUpdate->fn = &RunHook;
    int result = gcApp::RunGame();
    g_Hook = nullptr;
    return result;
}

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
    config->context = nullptr;
}

void AppFixture::Close() { KEL::KCHeadlessWindow::Current()->PushClose(); }

}  // namespace KELTest
