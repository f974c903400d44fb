#pragma once
// A resources folder, a renderer on the recording device and a resource
// manager that converts textures, installed as the engine's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "tests/support/DataSet.h"
#include "tests/support/ResourcesFolder.h"
#include "tests/support/TestImages.h"

namespace KELTest {

class MediaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(renderer.Init(nullptr, 0.1f, 0.0f), 1);
        dev = static_cast<KEL::KCRecordingDevice*>(renderer.Device());
        ASSERT_TRUE(KEL::RegisterTextureKind());
        previousManager = KEL::g_ResourceManager;
        KEL::g_ResourceManager = &manager;
    }
    void TearDown() override {
        KEL::g_ResourceManager = previousManager;
        KCResourceKinds::Unregister(KCResource::kKindTexture);
    }

    // Writes a w x h PNG of one colour (RGBA bytes) into the resources folder.
    void WritePng(const std::string& name, int w, int h, std::uint32_t rgba = 0xff0000ffu) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < w * h; ++i) {
            for (int c = 3; c >= 0; --c) px.push_back(static_cast<std::uint8_t>(rgba >> (c * 8)));
        }
        const auto png = EncodePng(w, h, px);
        folder.Write(name, std::string(png.begin(), png.end()));
    }
#ifdef KEL_RESOURCES_DIR
    void MountDataSet(const std::string& repository) {
        ASSERT_EQ(manager.LoadRepository(CopyDataSet(folder, repository).c_str()), 1) << repository;
    }
#endif
    // Mounts what was written so far.
    void Mount() { manager.LoadMainRepository(); }
    int RefCount(const std::string& name) {
        KCResource* r = manager.Find(name.c_str());
        return r != nullptr ? r->refCount : -1000;
    }

    ResourcesFolder folder;
    KCRenderer renderer;
    KEL::KCRecordingDevice* dev = nullptr;
    KCResourceManager manager;
    KCResourceManager* previousManager = nullptr;
};

}  // namespace KELTest
