/*
 * Builds a fresh game for each test around the config's shared context, whose windows, trophies,
 * packs and players the helpers then fill. SetUp wires the game to the fixture's own store and ad
 * registry before it loads the profiles, the shop items and the products. A failed assertion there
 * skips the test body, while TearDown still runs. AddWindow and AddConfirm write a small XML file
 * and load it through the engine, and Frames drives the game object directly.
 */
#include "tests/app/RewardsFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundGroup.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/progress/KCLevel.h"
#include "tests/support/TestPacks.h"

namespace KELTest {

// A file that can't be opened gives an empty string, which SetUp's load_string then rejects.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(std::getenv("KEL_TEST_DATA")) + "/inapp/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RewardsFixture::SetUp() {
    AppFixture::SetUp();
    config = StartConfig();
    config->edition.SetString("platform", "pc");
    config->edition.SetInt("heart", 1);
    config->game.SetString("company", "Test Co");
    config->game.SetString("product", "Test Game");
    for (const char* name : {"music", "sounds"}) config->context->sounds.groups[name] = new KCSoundGroup;
    // AddWindow's XML names this type, so it is registered before a test can load such a window.
    KCWindowRegistry::Register(RecordingWindow::kType, &RecordingWindow::Create);

    game = new gcGame;
    config->context->game = game;
    game->storeManager = &store;
    game->adRegistry = &ads;
    // New players start from this template, so a trophy for 4 lives isn't met by the 3 given here.
    game->playerTemplate.items["life"] = 3;
    game->playerTemplate.items["error"] = 3;
    game->playerTemplate.health.count = 3;
    game->playerTemplate.health.period = 600;
    config->context->players.delegate = game;
    // The profiles are read (none yet), so they are saved from now on.
    config->context->players.Load(userFolder);

    // The shop's items of the data set and the in-app fixture's products,
    // confirmed by the test store.
    pugi::xml_document items;
    ASSERT_TRUE(items.load_file(KEL_RESOURCES_DIR "/data/share/main/other/store.xml"));
    ASSERT_TRUE(config->context->storeItems.Load(items.first_child()));
    pugi::xml_document products;
    ASSERT_TRUE(products.load_string(ReadFixture("products.xml").c_str()));
    ASSERT_TRUE(store.Load(products.document_element(), KCStoreManager::kDefaultAppKey, nullptr));
    store.delegate = game;
}

void RewardsFixture::TearDown() {
    // Frames leaves its delta in this global, so it is cleared for the next test.
    KEL::g_FrameDelta = 0.0f;
    delete game;
    StopConfig();
    AppFixture::TearDown();
}

// The counter is shared with AddConfirm and goes up before use: window1.xml, window2.xml and so
// on, so files stay distinct even when window names repeat.
RecordingWindow* RewardsFixture::AddWindow(const std::string& name) {
    const std::string file = "window" + std::to_string(++windowCount) + ".xml";
    folder.Write(file, std::string("<window _type=\"") + RecordingWindow::kType + "\" _name=\"" + name +
                           "\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"3\"><GUI/></window>");
    KEL::g_ResourceManager->LoadMainRepository();
    return dynamic_cast<RecordingWindow*>(config->context->windows.LoadWindow(file));
}

KCWindow_Confirm* RewardsFixture::AddConfirm(const std::string& name) {
    const std::string file = "window" + std::to_string(++windowCount) + ".xml";
    folder.Write(file, "<window _type=\"G_WINDOW_CONFIRM\" _name=\"" + name +
                           "\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"7\"><GUI/></window>");
    KEL::g_ResourceManager->LoadMainRepository();
    return dynamic_cast<KCWindow_Confirm*>(config->context->windows.LoadWindow(file));
}

// A failed assertion here returns only from this helper; the calling test carries on, marked as
// failed.
void RewardsFixture::LoadTrophies(const std::string& children) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<trophies>" + children + "</trophies>").c_str()));
    ASSERT_TRUE(config->context->trophies.LoadTrophies(doc.first_child()));
}

KCPack& RewardsFixture::MakePack(const std::string& name, int category, int count, int starred, unsigned stars) {
    KCPack& pack = MakeTestPack(config->context->packs, name, category, count);
    // Levels past the starred ones are set to 0 explicitly: count 4, starred 2, stars 3 gives 3,
    // 3, 0, 0.
    for (int i = 0; i < count; ++i) pack.LevelAt(i)->properties.SetUnsigned("stars", i < starred ? stars : 0u);
    return pack;
}

void RewardsFixture::Frames(int count, float delta) {
    KEL::g_FrameDelta = delta;
    for (int i = 0; i < count; ++i) game->Update();
}

// CreatePlayer makes only the first player current by itself, so later ones are selected here.
gcPlayer* RewardsFixture::NewPlayer(const std::wstring& name) {
    gcPlayer* player = game->CreatePlayer(name);
    if (player != nullptr) config->context->players.SelectPlayer(player);
    return player;
}

}  // namespace KELTest
