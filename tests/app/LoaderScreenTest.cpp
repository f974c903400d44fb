// The loading screen's splashes on the fake clock: timing, skipping with a
// key, and when the screen may finish.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KCQuad.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/resources/KCResourceManager.h"
#include "game/app/gcApp.h"
#include "game/app/gcLoaderScreen.h"
#include "tests/app/AppFixture.h"

namespace {

using KELTest::AppFixture;
using KELTest::ResourcesFolder;

class LoaderScreen : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_GE(KEL::InitEngine(""), -108);
        KELTest::WriteAppData(folder, {});
        KEL::LoadRepository("");
        KEL::LoadRepository("data/share/main/other");
        screen = new gcLoaderScreen;
        KEL::g_LoaderScreen = screen;
    }
    void TearDown() override {
        delete screen;
        KEL::g_LoaderScreen = nullptr;
        AppFixture::TearDown();
    }
    // Runs frames of 0.1 s up to time t (seconds since the screen showed).
    void RunTo(float t) {
        while (now + 0.05f < t) {
            KEL::g_FrameDelta = 0.1f;
            screen->Update();
            now += 0.1f;
        }
    }
    unsigned char Alpha(int splash) { return screen->splashes[splash]->vertexArray[0].color >> 24; }

    ResourcesFolder folder;
    gcLoaderScreen* screen = nullptr;
    float now = 0.0f;
};

TEST_F(LoaderScreen, ReadsTheDescriptionAndSkipsMissingPictures) {
    EXPECT_FLOAT_EQ(screen->splashTime, 2.0f);
    EXPECT_FLOAT_EQ(screen->fadeTime, 0.2f);
    ASSERT_EQ(screen->splashes.size(), 2u);  // the missing file is skipped
    EXPECT_FLOAT_EQ(screen->splashes[1]->transform->position.x, 10.0f);
    EXPECT_NE(screen->fill.mesh.texture, nullptr);
}

TEST_F(LoaderScreen, OnlyTheFirstSplashIsDecodedBeforeTheFirstFrameAndTheNextOneAfterIt) {
    ASSERT_EQ(screen->splashes.size(), 2u);
    EXPECT_NE(screen->splashes[0]->texture, nullptr);
    EXPECT_EQ(screen->splashes[1]->texture, nullptr);
    screen->Update();  // the frame before the first drawn one
    EXPECT_EQ(screen->splashes[1]->texture, nullptr);
    screen->Draw();
    screen->Update();
    EXPECT_NE(screen->splashes[1]->texture, nullptr);
    EXPECT_FLOAT_EQ(screen->splashes[1]->transform->position.x, 10.0f);
    EXPECT_EQ(Alpha(1), 255);
}

TEST_F(LoaderScreen, AFadeFirstDecodesTheSplashItUncovers) {
    ASSERT_EQ(screen->splashes[1]->texture, nullptr);
    gcApp::OnKeyDown(reinterpret_cast<void*>(1));  // before any frame was drawn
    EXPECT_EQ(screen->splashIndex, 1u);
    EXPECT_NE(screen->splashes[1]->texture, nullptr);
    EXPECT_FLOAT_EQ(screen->splashes[1]->transform->position.y, 20.0f);
    EXPECT_EQ(Alpha(1), 255);
}

TEST_F(LoaderScreen, SplashesAreReadFromRegularFilesOnly) {
    // A folder, a device that never ends and a pipe are no pictures; the
    // regular file beside them still is.
    folder.Write("splash/pipe/.keep", "");
    const std::string pipe = folder.Path("splash/fifo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    folder.Write("data/share/main/other/screen_loading.xml",
                 "<screen><splashes>"
                 "<a><FILE>splash/pipe</FILE></a><b><FILE>/dev/zero</FILE></b><c><FILE>splash/fifo</FILE></c>"
                 "<d><FILE>splash/two.png</FILE><POS>10 20</POS></d>"
                 "</splashes></screen>\n");
    delete screen;
    KEL::FreeUnusedResources();
    screen = new gcLoaderScreen;
    KEL::g_LoaderScreen = screen;
    ASSERT_EQ(screen->splashes.size(), 1u);
    EXPECT_FLOAT_EQ(screen->splashes[0]->transform->position.x, 10.0f);
}

TEST_F(LoaderScreen, EachSplashFadesAfterItsTimeAndTheGameWaitsForTheLast) {
    screen->progress = 100;  // loading already done: only the splashes hold it
    RunTo(1.9f);
    EXPECT_EQ(screen->splashIndex, 0u);
    EXPECT_EQ(Alpha(0), 255);
    RunTo(2.1f);
    EXPECT_EQ(screen->splashIndex, 1u);
    RunTo(2.5f);
    EXPECT_EQ(Alpha(0), 0);     // faded within 0.2 s
    EXPECT_EQ(Alpha(1), 255);
    EXPECT_FALSE(screen->IsFinished());
    RunTo(3.9f);
    EXPECT_EQ(screen->splashIndex, 1u);
    RunTo(4.1f);
    EXPECT_EQ(screen->splashIndex, 2u);
    EXPECT_TRUE(screen->IsFinished());
}

TEST_F(LoaderScreen, AKeyStartsTheNextFadeAtOnceAndReleasesAndMovesDoNothing) {
    RunTo(0.5f);
    gcApp::OnKeyUp(reinterpret_cast<void*>(65));
    gcApp::OnMouseMove(nullptr);
    EXPECT_EQ(screen->splashIndex, 0u);
    gcApp::OnKeyDown(reinterpret_cast<void*>(1));
    EXPECT_EQ(screen->splashIndex, 1u);
    RunTo(2.4f);
    EXPECT_EQ(screen->splashIndex, 1u);
    RunTo(2.6f);
    EXPECT_EQ(screen->splashIndex, 2u);  // two seconds after the key
    // Loading not complete: the screen stays.
    EXPECT_FALSE(screen->IsFinished());
    screen->progress = 100;
    EXPECT_TRUE(screen->IsFinished());
}

}  // namespace
