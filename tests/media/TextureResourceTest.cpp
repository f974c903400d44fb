// Textures by resource name: conversion through the renderer, the default
// texture for missing or broken files, counted references and release.
#include <string>
#include <thread>

#include "tests/media/MediaFixture.h"

namespace {

using KELTest::MediaFixture;
using TextureResources = MediaFixture;

// Textures are acquired by resource name, counted in the manager's record and freed by a separate
// collection. Acquiring decodes the file on first use and returns the same texture afterwards; a
// name that gives no picture yields the renderer's default texture, which is not counted.
// Releasing lowers the count, and FreeUnusedResources then destroys what nobody holds. The tests
// follow that path on the main thread, on a loader thread and after the renderer has gone.
TEST_F(TextureResources, MissingOrBrokenFilesGiveTheDefaultTextureWithoutAReference) {
    folder.Write("junk.png", "this is no image");
    folder.Write("empty.png", "");
    Mount();
    KS_TEXTURE* def = renderer.defaultTexture;
    for (const char* name : {"missing.png", "junk.png", "empty.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KEL::AcquireTexture(name), def);
        EXPECT_EQ(KEL::GetTexture(manager.Find(name)), def);
        // Releasing the default texture is harmless and reports false, so callers need not tell it
        // apart.
        EXPECT_FALSE(KEL::ReleaseTexture(def));
    }
    EXPECT_EQ(RefCount("junk.png"), 0);
    EXPECT_EQ(manager.Find("junk.png")->kind, KCResource::kKindNone);  // nothing stored
    EXPECT_EQ(KEL::GetTexture(nullptr), def);
}

TEST_F(TextureResources, AnImageThatCannotBeReadIsNamedOnceOnStderr) {
    folder.Write("noise.png", "this is no image either");
    WritePng("fine.png", 2, 2);
    Mount();
    testing::internal::CaptureStderr();
    // The second round asks for the same bad names again and must add no line. The exact
    // comparison below also proves that fine.png is silent.
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"nowhere.png", "noise.png", "fine.png"}) {
            KS_TEXTURE* t = KEL::AcquireTexture(name);
            if (KEL::IsRealTexture(t)) KEL::ReleaseTexture(t);
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Kelvane: the image \"nowhere.png\" cannot be read\n"
              "Kelvane: the image \"noise.png\" cannot be read\n");
    KEL::FreeUnusedResources();
}

TEST_F(TextureResources, ReferencesAreBalancedAndTheLastReleaseFreesThroughTheRenderer) {
    WritePng("a.png", 5, 3);
    Mount();
    const auto before = dev->textures.size();
    KS_TEXTURE* t = KEL::AcquireTexture("a.png");
    ASSERT_TRUE(KEL::IsRealTexture(t));
    EXPECT_EQ(t->width, 5);
    EXPECT_EQ(t->height, 3);
    EXPECT_EQ(KEL::AcquireTexture("a.png"), t);  // one texture, two references
    EXPECT_EQ(KEL::GetTexture(manager.Find("a.png")), t);
    EXPECT_EQ(RefCount("a.png"), 2);
    // Two acquisitions, one texture on the device.
    EXPECT_EQ(dev->textures.size(), before + 1);

    // The result is true only when the last reference goes: 2 to 1 gives false, 1 to 0 gives true.
    EXPECT_FALSE(KEL::ReleaseTexture(t));
    KEL::FreeUnusedResources();
    EXPECT_EQ(dev->textures.size(), before + 1);  // still held once
    EXPECT_TRUE(KEL::ReleaseTexture(t));
    KEL::FreeUnusedResources();
    EXPECT_EQ(dev->textures.size(), before);
    EXPECT_EQ(manager.Find("a.png")->kind, KCResource::kKindNone);

    // Asked again, the file is decoded again.
    KS_TEXTURE* again = KEL::AcquireTexture("a.png");
    EXPECT_TRUE(KEL::IsRealTexture(again));
    EXPECT_TRUE(KEL::ReleaseTexture(again));
    KEL::FreeUnusedResources();
}

TEST_F(TextureResources, DecodedOffTheMainThreadAndUploadedAtTheNextFrame) {
    WritePng("b.png", 4, 4, 0x11223344u);
    Mount();
    KS_TEXTURE* t = nullptr;
    std::thread loader([&] { t = KEL::AcquireTexture("b.png"); });
    // The join comes before t is read; the thread writes it through a reference.
    loader.join();
    ASSERT_TRUE(KEL::IsRealTexture(t));
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->texture, 0u);  // not on the device yet
    // The upload waits for the next frame, when the texture gets its device name.
    ASSERT_EQ(renderer.BeginFrame(), 1);
    ASSERT_NE(t->texture, 0u);
    const auto& px = dev->textures.at(t->texture).pixels;
    // 4 x 4 pixels of 4 bytes are 64; the colour 0x11223344 is stored with its highest byte first.
    ASSERT_EQ(px.size(), 64u);
    EXPECT_EQ(px[0], 0x11);
    EXPECT_EQ(px[3], 0x44);
    renderer.EndFrame();
    EXPECT_TRUE(KEL::ReleaseTexture(t));
    KEL::FreeUnusedResources();
}

TEST_F(TextureResources, ARendererThatIsGoneIsNotAskedToRelease) {
    WritePng("c.png", 2, 2);
    Mount();
    {
        KCRenderer second;  // the engine's renderer is replaced
        ASSERT_EQ(second.Init(nullptr, 0.1f, 0.0f), 1);
        KS_TEXTURE* t = KEL::AcquireTexture("c.png");
        ASSERT_NE(t, second.defaultTexture);
        // The count reaches zero here, but the record still has its payload when the renderer goes
        // out of scope.
        KEL::ReleaseTexture(t);
    }
    // The renderer destroyed its textures itself; the collection only drops
    // the record's payload.
    EXPECT_EQ(KEL::g_RendererInstance, nullptr);
    // With no renderer installed, this must clear the record without calling one.
    KEL::FreeUnusedResources();
}

}  // namespace
