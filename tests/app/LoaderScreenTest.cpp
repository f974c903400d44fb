// The loading screen's splashes on the fake clock: timing, skipping with a
// key, and when the screen may finish.
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCThread.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KCQuad.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/resources/KCResourceManager.h"
#include "game/app/gcApp.h"
#include "game/app/gcLoaderScreen.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestImages.h"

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
    void SetAlpha(int splash, unsigned alpha) {
        for (KS_VERTEX& v : screen->splashes[splash]->vertexArray) v.color = (v.color & 0x00FFFFFFu) | (alpha << 24);
    }
    // A screen of two real pictures over a fill of the given alpha.
    void RebuildWithPictures(int fillAlpha) {
        const std::vector<std::uint8_t> red(4 * 4 * 4, 200), blue(4 * 4 * 4, 90);
        for (const auto& [name, pixels] : {std::pair{"one", red}, std::pair{"two", blue}}) {
            const std::vector<std::uint8_t> png = KELTest::EncodePng(4, 4, pixels);
            folder.Write(std::string("splash/") + name + ".png", std::string(png.begin(), png.end()));
        }
        Rebuild("<screen><splashes back_color=\"" + std::to_string(fillAlpha) + " 10 20 30\">"
                "<a><FILE>splash/one.png</FILE></a><c><FILE>splash/two.png</FILE></c>"
                "</splashes></screen>\n");
    }
    // A new screen over the given description of the loading screen.
    void Rebuild(const std::string& description) {
        folder.Write("data/share/main/other/screen_loading.xml", description);
        delete screen;
        KEL::FreeUnusedResources();
        screen = new gcLoaderScreen;
        KEL::g_LoaderScreen = screen;
    }
    // The textures of the draws of one frame of the screen.
    std::vector<KS_DEVICE_TEXTURE> DrawnTextures() {
        KEL::KCRecordingDevice* device = KEL::KCRecordingDevice::Current();
        device->draws.clear();
        EXPECT_EQ(KEL::g_Renderer->BeginFrame(), 1);
        screen->Draw();
        KEL::g_Renderer->EndFrame();
        std::vector<KS_DEVICE_TEXTURE> textures;
        for (const KEL::KS_RECORDED_DRAW& draw : device->draws) textures.push_back(draw.texture);
        return textures;
    }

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
    // Without a "transition" the fade window follows the screen; an empty
    // one names none.
    EXPECT_EQ(screen->transition, "Fade_Transition");
    Rebuild("<screen><splashes transition=\"\" time_per_splash=\"0.5\"/></screen>\n");
    EXPECT_EQ(screen->transition, "");
    EXPECT_FLOAT_EQ(screen->splashTime, 0.5f);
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

TEST_F(LoaderScreen, AFullyShownSplashOnAnOpaqueFillHidesWhatLiesUnderIt) {
    RebuildWithPictures(255);
    ASSERT_EQ(screen->splashes.size(), 2u);
    ASSERT_NE(KEL::KCRecordingDevice::Current(), nullptr);
    DrawnTextures();
    screen->Update();  // the second splash is decoded after the first frame
    const KS_DEVICE_TEXTURE fill = screen->fill.mesh.texture->texture;
    const KS_DEVICE_TEXTURE first = screen->splashes[0]->texture->texture;
    const KS_DEVICE_TEXTURE second = screen->splashes[1]->texture->texture;
    ASSERT_NE(first, second);
    const struct {
        const char* what;
        unsigned firstAlpha, secondAlpha;
        std::vector<KS_DEVICE_TEXTURE> drawn;
    } cases[] = {
        {"the first splash shown: nothing under it", 255, 255, {fill, first}},
        {"the first fading: the second shows through", 128, 255, {fill, second, fill, first}},
        {"the first gone: the second on its fill", 0, 255, {fill, second, fill, first}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetAlpha(0, c.firstAlpha);
        SetAlpha(1, c.secondAlpha);
        EXPECT_EQ(DrawnTextures(), c.drawn);
    }
    // Two frames of a waiting splash, the spinner turning under it, are the
    // same scene.
    SetAlpha(0, 255);
    const std::vector<KEL::KS_RECORDED_DRAW> before = (DrawnTextures(), KEL::KCRecordingDevice::Current()->draws);
    RunTo(0.5f);
    DrawnTextures();
    const std::vector<KEL::KS_RECORDED_DRAW>& after = KEL::KCRecordingDevice::Current()->draws;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i].vertices.size(), before[i].vertices.size());
        EXPECT_EQ(std::memcmp(after[i].vertices.data(), before[i].vertices.data(),
                              after[i].vertices.size() * sizeof(KS_VERTEX)), 0);
    }
}

TEST_F(LoaderScreen, AFillThatLetsThroughHidesNothing) {
    RebuildWithPictures(128);
    ASSERT_EQ(screen->splashes.size(), 2u);
    DrawnTextures();
    screen->Update();
    const KS_DEVICE_TEXTURE fill = screen->fill.mesh.texture->texture;
    const std::vector<KS_DEVICE_TEXTURE> drawn = DrawnTextures();
    // Both splashes, each on its fill, over what lies under them.
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_EQ(std::vector<KS_DEVICE_TEXTURE>(drawn.end() - 4, drawn.end()),
              (std::vector<KS_DEVICE_TEXTURE>{fill, screen->splashes[1]->texture->texture, fill,
                                              screen->splashes[0]->texture->texture}));
}

std::atomic<int> g_LoaderRuns{0};
int CountRun(void*) {
    g_LoaderRuns += 1;
    return 1;
}

TEST_F(LoaderScreen, TheLoaderThreadStartsOnlyAfterTheFirstFrame) {
    g_LoaderRuns = 0;
    screen->threadFn = &CountRun;
    EXPECT_TRUE(screen->Start());
    EXPECT_TRUE(screen->LoaderStartPending());
    screen->Update();  // the update before the first frame
    EXPECT_EQ(screen->thread, nullptr);
    screen->Draw();
    EXPECT_EQ(screen->thread, nullptr);
    screen->Update();  // the first frame has been presented
    EXPECT_FALSE(screen->LoaderStartPending());
    ASSERT_NE(screen->thread, nullptr);
    screen->Join();
    EXPECT_EQ(g_LoaderRuns.load(), 1);
    EXPECT_EQ(screen->ExitCode(), 1);
    screen->Update();
    EXPECT_EQ(g_LoaderRuns.load(), 1);  // once
}

TEST_F(LoaderScreen, SplashesAreReadFromRegularFilesOnly) {
    // A folder, a device that never ends and a pipe are no pictures; the
    // regular file beside them still is.
    folder.Write("splash/pipe/.keep", "");
    const std::string pipe = folder.Path("splash/fifo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Rebuild("<screen><splashes>"
            "<a><FILE>splash/pipe</FILE></a><b><FILE>/dev/zero</FILE></b><c><FILE>splash/fifo</FILE></c>"
            "<d><FILE>splash/two.png</FILE><POS>10 20</POS></d>"
            "</splashes></screen>\n");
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
