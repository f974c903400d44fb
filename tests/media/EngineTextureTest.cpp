// The started engine converts image resources into textures of its renderer,
// and the engine's release entry drops their references.
#include "engine/core/KelEngine.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCRenderer.h"
#include "engine/resources/KCResourceManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ResourcesFolder.h"
#include "tests/support/TestImages.h"

namespace {

using EngineTextures = KELTest::EngineFixture;

TEST_F(EngineTextures, ImagesLoadByNameOnceTheEngineIsUp) {
    KELTest::ResourcesFolder folder;
    // Four bytes for each of the 2 x 3 pixels, 24 in all. Width and height differ, so the height
    // check below would notice them exchanged.
    const auto png = KELTest::EncodePng(2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 255));
    folder.Write("a.png", std::string(png.begin(), png.end()));
    KEL::InitEngine("");
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    KS_TEXTURE* t = KEL::AcquireTexture("a.png");
    ASSERT_TRUE(KEL::IsRealTexture(t));
    EXPECT_EQ(t->height, 3);
    EXPECT_EQ(KEL::g_ResourceManager->Find("a.png")->refCount, 1);
    KEL::ReleaseResource(t);
    EXPECT_EQ(KEL::g_ResourceManager->Find("a.png")->refCount, 0);
    // Counted after the release on purpose: a reference count of 0 does not yet remove the texture
    // from the renderer. FreeUnusedResources does that, and exactly one texture goes.
    const auto before = KEL::g_Renderer->TextureCount();
    KEL::FreeUnusedResources();
    EXPECT_EQ(KEL::g_Renderer->TextureCount(), before - 1);
}

}  // namespace
