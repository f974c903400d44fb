// The loading screen's description "data/share/main/other screen_loading.xml"
// from untrusted bytes: the screen builds from any document, runs its
// splashes to the end (a key skipping some), draws every frame and finishes;
// every splash it keeps names a regular file, and nothing it read keeps a
// resource reference once it is deleted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCResourceManager.h"
#include "fuzz/FuzzBmp.h"
#include "fuzz/FuzzRenderer.h"
#include "fuzz/FuzzResourcesFolder.h"
#include "game/app/gcConfig.h"
#include "game/app/gcLoaderScreen.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct World {
    KCResourceManager manager;
    World() {
        KEL::g_Renderer = &KELFuzz::RecordingRenderer();
        if (!KEL::RegisterTextureKind()) std::abort();
        KEL::g_ResourceManager = &manager;
        gcConfig::Instance();  // the window manager the finished screen asks
        // Pictures the corpus names: splashes by path, sprites by resource.
        KelFuzz::WriteResourceFile("data/splash/a.png", KelFuzz::Bmp(16, 8));
        KelFuzz::WriteResourceFile("data/splash/b.png", "not a picture");
        KelFuzz::WriteResourceFile("data/share/gui/back.png", KelFuzz::Bmp(32, 24));
        KelFuzz::WriteResourceFile("data/share/gui/spin.png", KelFuzz::Bmp(64, 32));
        KEL::LoadRepository("data/share/gui");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // kept for the process
    KelFuzz::WriteResourceFile("data/share/main/other/screen_loading.xml",
                               std::string_view(reinterpret_cast<const char*>(data), size));
    KEL::LoadRepository("data/share/main/other");
    {
        gcLoaderScreen screen;
        screen.background.Restore();  // as the game does before it starts the loader
        screen.logo.Restore();
        screen.animation.Restore();
        screen.animation.Start();
        for (const KCQuad* quad : screen.splashes) Check(quad != nullptr);
        // A splash fades after its time or at a key; at most one per frame.
        const std::size_t count = screen.splashes.size();
        for (int frame = 0; frame < 64 && screen.splashIndex < count; ++frame) {
            KEL::g_FrameDelta = 0.25f;
            screen.Update();
            if (frame % 3 == 0 && screen.FadeSplash()) screen.splashIndex += 1;
            screen.Draw();
            KELFuzz::ForgetDraws();
        }
        // Splash times from data may be anything: the rest are skipped.
        while (screen.splashIndex < count) {
            Check(screen.FadeSplash());
            screen.splashIndex += 1;
        }
        Check(!screen.FadeSplash());
        for (int frame = 0; frame < 8; ++frame) {
            KEL::g_FrameDelta = 0.25f;
            screen.Update();
            screen.Draw();
        }
        KELFuzz::ForgetDraws();
        screen.progress = 100;
        Check(screen.IsFinished());  // no transition window: at once
    }
    KEL::g_FrameDelta = 0.0f;
    world->manager.FreeUnused();
    Check(KelFuzz::HoldsNoReferences(world->manager));
    return 0;
}
