// The packs of the built data set: which folders are packs, every grid cell
// paired with a level file the board reads, the widgets the screens find by
// the cells' gui_ ids, the pictures the documents name, and the unlocking of
// the second pack by stars.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/packs/PackFolders.h"

namespace {

constexpr const char* kShippedPackItem = "pack_pc.xml";

class ShippedPacks : public KELTest::PackFolders {
protected:
    void SetUp() override {
        PackFolders::SetUp();
        for (const char* pack : {"pack01", "pack02", "tutorial01"}) {
            std::filesystem::copy(std::string(KEL_RESOURCES_DIR) + "/" + pack, folder.Path(pack),
                                  std::filesystem::copy_options::recursive);
        }
        ASSERT_TRUE(packs.Load(nullptr, kShippedPackItem));
    }
    void TearDown() override {
        manager.FreeUnused();
        packs.Unload();
        PackFolders::TearDown();
    }
    // The widget of the cell's tree whose id is the cell's value of the key.
    static KEL::KC_GUI_OBJECT* Widget(KCPagesItem* cell, const char* key, int offset = 0) {
        const KCProperty* id = cell->GetProperty(key);
        if (id == nullptr || cell->gui == nullptr) return nullptr;
        return cell->gui->root->FindById(id->asInt + offset);
    }

    KCPackManager packs;
};

TEST_F(ShippedPacks, EveryCellHasALevelTheBoardReads) {
    const struct {
        const char* pack;
        int category;
        std::size_t levels;
        int condition;
    } cases[] = {
        {"pack01", KCPack::kRegular, 12, 0},
        {"pack02", KCPack::kRegular, 6, 18},
        {"tutorial01", KCPack::kTutorial, 4, 0},
    };
    EXPECT_EQ(packs.GetCategory(KCPack::kRegular).size(), 2u);
    EXPECT_EQ(packs.GetCategory(KCPack::kTutorial).size(), 1u);
    for (const auto& row : cases) {
        KCPack* pack = packs.FindPack(row.pack, row.category);
        ASSERT_NE(pack, nullptr) << row.pack;
        EXPECT_EQ(pack->properties.Find("condition_to_pass")->asInt, row.condition) << row.pack;
        EXPECT_FALSE(pack->IsLocked()) << row.pack;
        ASSERT_EQ(pack->LevelCount(), row.levels) << row.pack;
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path(row.pack))) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        EXPECT_EQ(files, row.levels) << row.pack << ": nothing but level files at the top";
        for (std::size_t i = 0; i < pack->LevelCount(); ++i) {
            KCLevel* level = pack->LevelAt(i);
            const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
            EXPECT_EQ(level->Name(), std::string(row.pack) + ".level" + number);
            pugi::xml_document* file = manager.AcquireXml(level->GetProperty("path")->text.c_str());
            ASSERT_NE(file, nullptr) << level->Name();
            gcBoardSettings board;
            std::string error;
            EXPECT_TRUE(board.Load(file->document_element().child("settings"), &error)) << level->Name() << error;
            if (row.category == KCPack::kTutorial) {
                EXPECT_EQ(board.columns, 5) << level->Name();
                EXPECT_EQ(board.rows, 5) << level->Name();
            }
            if (std::string(row.pack) == "pack02") {
                EXPECT_GE(board.columns, 10) << level->Name();
                EXPECT_LE(board.columns, 15) << level->Name();
            }
            manager.ReleaseXml(file);
        }
    }
}

TEST_F(ShippedPacks, CellsHoldTheWidgetsTheScreensFind) {
    for (int category : {KCPack::kRegular, KCPack::kTutorial}) {
        for (KCPack& pack : packs.GetCategory(category)) {
            const std::string name = pack.Name();
            for (const char* key : {"gui_active", "gui_open", "gui_close"}) {
                EXPECT_NE(Widget(&pack, key), nullptr) << name << " " << key;
            }
            for (const char* key : {"gui_score", "gui_required"}) {
                EXPECT_NE(dynamic_cast<KEL::KC_GUI_WLABEL*>(Widget(&pack, key)), nullptr) << name << " " << key;
            }
            const KCProperty* background = pack.GetProperty("background");
            ASSERT_NE(background, nullptr) << name;
            EXPECT_NE(manager.Find(background->text.c_str()), nullptr) << background->text;
            EXPECT_NE(manager.Find((name + "/image icon.png").c_str()), nullptr) << name;
            for (std::size_t i = 0; i < pack.LevelCount(); ++i) {
                KCLevel* level = pack.LevelAt(i);
                for (const char* key : {"gui_active", "gui_open", "gui_close"}) {
                    EXPECT_NE(Widget(level, key), nullptr) << level->Name() << " " << key;
                }
                EXPECT_NE(dynamic_cast<KEL::KC_GUI_WLABEL*>(Widget(level, "gui_number")), nullptr) << level->Name();
                for (int star = 0; star < 3; ++star) {
                    EXPECT_NE(dynamic_cast<KEL::KC_GUI_IMAGE*>(Widget(level, "gui_star", star)), nullptr)
                        << level->Name() << " star " << star;
                }
            }
        }
    }
}

TEST_F(ShippedPacks, TheSecondPackOpensWithEighteenStars) {
    gcPlayer player;  // as the new-player template: the first level open
    KCPropertyMap open;
    open.SetBool("is_open", true);
    player.SetLevelProgress("pack01.level01", open);
    packs.RestoreProgress(&player);
    KCPack* first = packs.FindPack("pack01", KCPack::kRegular);
    KCPack* second = packs.FindPack("pack02", KCPack::kRegular);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());
    EXPECT_TRUE(packs.FindPack("tutorial01", KCPack::kTutorial)->IsOpen());

    for (std::size_t i = 0; i < 6; ++i) first->LevelAt(i)->properties.SetUnsigned("stars", 3);
    EXPECT_EQ(packs.GetTotalStars(), 18u);
    EXPECT_FALSE(second->Unlock(17));
    EXPECT_TRUE(second->Unlock(packs.GetTotalStars()));
    EXPECT_TRUE(second->GetFirstLevel()->IsOpen());
}

}  // namespace
