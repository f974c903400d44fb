// The game object without a loader: profiles, the delegate's volumes and
// cursor, the hearts' countdown, lost hearts and the busy state.
#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/sound/KCSoundGroup.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "tests/app/AppFixture.h"

namespace {

using KELTest::AppFixture;

// The tests drive a game object directly, with no loader run: the fixture fills in by hand the
// edition keys, sound groups and player template they rely on. The game is also the delegate of
// the player list, so creating or selecting a profile calls back into it, and the effects are read
// from the sound groups, the cursor and the player's health.
class GameObject : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config = StartConfig();
        config->edition.SetString("platform", "pc");
        config->edition.SetInt("heart", 1);
        // The groups must exist before any profile is selected, since the volumes are written to
        // them and Volume dereferences the group it finds.
        for (const char* name : {"music", "sounds"}) config->context->sounds.groups[name] = new KCSoundGroup;
        game = new gcGame;
        config->context->game = game;
        // New profiles copy these values: three hearts, one coming back every ten seconds. The two
        // volumes differ so that a mix-up of the groups would show.
        game->playerTemplate.items["life"] = 3;
        game->playerTemplate.health.count = 3;
        game->playerTemplate.health.period = 10;
        game->playerTemplate.music_volume = 0.25f;
        game->playerTemplate.sound_volume = 0.5f;
        config->context->players.delegate = game;
    }
    void TearDown() override {
        // The game goes first, while the settings and their context still exist.
        delete game;
        StopConfig();
        AppFixture::TearDown();
    }
    float Volume(const char* group) { return config->context->sounds.FindGroup(group)->volume; }

    gcConfig* config = nullptr;
    gcGame* game = nullptr;
};

TEST_F(GameObject, TheFirstProfileIsSelectedAndATakenNameIsRefused) {
    gcPlayer* ann = game->CreatePlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(game->CurrentPlayer(), ann);
    EXPECT_EQ(ann->items["life"], 3);          // a copy of the template
    EXPECT_FLOAT_EQ(Volume("music"), 0.25f);  // the delegate set the volumes
    EXPECT_FLOAT_EQ(Volume("sounds"), 0.5f);
    // A refused name gives null and adds nothing, which is why the list holds two players at the
    // end and not three.
    EXPECT_EQ(game->CreatePlayer(L"Ann"), nullptr);
    gcPlayer* bob = game->CreatePlayer(L"Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(game->CurrentPlayer(), ann);  // only the first one is selected
    EXPECT_EQ(config->context->players.players.size(), 2u);
}

TEST_F(GameObject, ProfilesLoadedCreateTheDefaultPlayerOnlyWhenTheEditionAsks) {
    // The edition has no default_player key yet, so no profile is made and the volumes come from
    // the template.
    game->OnPlayersLoaded(&config->context->players);
    EXPECT_EQ(game->CurrentPlayer(), nullptr);
    EXPECT_FLOAT_EQ(Volume("music"), 0.25f);  // the template's volumes
    config->edition.SetInt("default_player", 1);
    game->OnPlayersLoaded(&config->context->players);
    ASSERT_NE(game->CurrentPlayer(), nullptr);
    EXPECT_EQ(game->CurrentPlayer()->name, L"player");
}

TEST_F(GameObject, TheGameCursorAndTheSystemCursorNeverShowTogether) {
    KEL::KCHeadlessWindow* window = KEL::KCHeadlessWindow::Current();
    gcPlayer* ann = game->CreatePlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(game->cursor.enabled);
    EXPECT_FALSE(window->CursorVisible());
    // The field is written directly, so the test itself has to call OnCursorModeChanged to have
    // both cursors switched.
    ann->game_cursor = false;
    game->OnCursorModeChanged();
    EXPECT_FALSE(game->cursor.enabled);
    EXPECT_TRUE(window->CursorVisible());
    ann->game_cursor = true;
    game->OnCursorModeChanged();
    EXPECT_TRUE(game->cursor.enabled);
    EXPECT_FALSE(window->CursorVisible());
}

TEST_F(GameObject, HeartsComeBackWhenTheCountdownRunsOut) {
    // The wall clock is set before the profile is made and the hearts are lost; from there the
    // test moves time only through the frame delta.
    clock.SetWallSeconds(1000);
    gcPlayer* ann = game->CreatePlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    game->LoseHeart();
    game->LoseHeart();
    EXPECT_EQ(ann->health.count, 1);
    ASSERT_TRUE(ann->health.increment);
    // Two losses still leave one countdown of a single period, not twenty seconds.
    EXPECT_DOUBLE_EQ(ann->health.countdown, 10.0);
    KEL::g_FrameDelta = 0.5f;
    // 19 steps of 0.5 s make 9.5 s, just short of the period of 10; the twentieth step completes
    // it. One heart returns, giving 2 of 3, so the countdown goes on for the last.
    for (int i = 0; i < 19; ++i) game->Update();
    EXPECT_EQ(ann->health.count, 1);
    game->Update();  // 10 s
    EXPECT_EQ(ann->health.count, 2);
    EXPECT_TRUE(ann->health.increment);  // the next one is counting down
    // While a purchase is busy nothing but the spinner runs.
    game->busy = true;
    const double left = ann->health.countdown;
    game->Update();
    EXPECT_DOUBLE_EQ(ann->health.countdown, left);
}

TEST_F(GameObject, HeartsAreLostOnlyWhenTheEditionUsesThem) {
    gcPlayer* ann = game->CreatePlayer(L"Ann");
    ASSERT_NE(ann, nullptr);
    // The key is changed on a living player: with 0 the loss leaves 3 hearts, and back at 1 the
    // next call takes one, so LoseHeart follows the current value.
    config->edition.SetInt("heart", 0);
    game->LoseHeart();
    EXPECT_EQ(ann->health.count, 3);
    config->edition.SetInt("heart", 1);
    game->LoseHeart();
    EXPECT_EQ(ann->health.count, 2);
}

}  // namespace
