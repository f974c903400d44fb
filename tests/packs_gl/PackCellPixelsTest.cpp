// The cells of the shipped packs on real pixels: an open and a closed pack
// card, and the level grid of the first pack with open and closed levels.
// Saved as pack_cells.png in the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/KC_GUI_WLABEL.h"
#include "game/progress/KCPackManager.h"
#include "tests/support/GLMediaFixture.h"

namespace {

using KELTest::Hex;

class PackCellPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        for (const char* repository : {"gui", "font"}) ASSERT_FALSE(MountDataSet(repository).empty());
        for (const char* pack : {"pack01", "pack02"}) {
            std::filesystem::copy(std::string(KEL_RESOURCES_DIR) + "/" + pack, folder.Path(pack),
                                  std::filesystem::copy_options::recursive);
        }
        ASSERT_TRUE(packs.Load(nullptr, "pack_pc.xml"));
    }
    void TearDown() override {
        for (KCPack& pack : packs.GetCategory(KCPack::kRegular)) {
            pack.ReleaseResources();
            pack.levels.ReleaseResources();
        }
        manager.FreeUnused();
        packs.Unload();
        GLMediaFixture::TearDown();
    }
    // The look the packs and levels screens give a cell.
    static void Show(KCPagesItem* cell, bool open, bool active) {
        cell->SetGuiVisible(cell->GetProperty("gui_open")->asInt, open);
        cell->SetGuiVisible(cell->GetProperty("gui_close")->asInt, !open);
        cell->SetGuiVisible(cell->GetProperty("gui_active")->asInt, active);
        if (const KCProperty* number = cell->GetProperty("gui_number")) cell->SetGuiVisible(number->asInt, open);
    }

    KCPackManager packs;
};

TEST_F(PackCellPixels, OpenAndClosedPacksAndLevels) {
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    KCPack* second = packs.FindPack("pack02", KCPack::kRegular);
    Show(first, true, true);
    Show(second, false, false);
    auto* score = dynamic_cast<KEL::KC_GUI_WLABEL*>(first->gui->root->FindById(first->GetProperty("gui_score")->asInt));
    ASSERT_NE(score, nullptr);
    first->transform.position = {150.0f, 120.0f, 0.0f};
    second->transform.position = {390.0f, 120.0f, 0.0f};
    for (std::size_t i = 0; i < first->LevelCount(); ++i) Show(first->LevelAt(i), i < 5, i == 4);
    first->levels.SetPosition(512.0f, 470.0f);
    for (KCPack* pack : {first, second}) pack->RestoreResources();
    first->levels.RestoreResources();
    renderer->ProcessPendingTextures();

    ASSERT_NO_FATAL_FAILURE(Frame([&] {
        first->Draw();
        second->Draw();
        first->levels.Draw();
    }));
    Save("pack_cells.png");

    // The card's paper, the open level tile's accent and the closed one's grey.
    EXPECT_EQ(At(150, 120 + 80), Hex(0xFBF7EF));
    const KS_TRANSFORM3 open = first->LevelAt(0)->gui->root->transform->GetWorld();
    const KS_TRANSFORM3 closed = first->LevelAt(7)->gui->root->transform->GetWorld();
    EXPECT_EQ(At(static_cast<int>(open.position.x) - 30, static_cast<int>(open.position.y)), Hex(0x3D8FD1));
    EXPECT_EQ(At(static_cast<int>(closed.position.x) - 30, static_cast<int>(closed.position.y)), Hex(0xA3ABB5));
}

}  // namespace
