// The packs of the built data set: which folders are packs, every grid cell
// paired with a level file the board reads, boards growing pack by pack, the
// widgets the screens find by the cells' gui_ ids, the pictures the documents
// name, and the later packs unlocking by stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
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
        for (const auto& entry : std::filesystem::directory_iterator(KEL_RESOURCES_DIR)) {
            const std::string pack = entry.path().filename().string();
            if (!entry.is_directory() || (pack.rfind("pack", 0) != 0 && pack.rfind("tutorial", 0) != 0)) continue;
            std::filesystem::copy(entry.path(), folder.Path(pack), std::filesystem::copy_options::recursive);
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

// Every regular pack holds a dozen pictures; boards grow from pack to pack (the
// longer side of every board within the pack's range, the mean board area
// above the previous pack's) up to true 20 x 20 boards. Packs are filled by
// theme and solving work first, so the ranges overlap: the second pack ends
// with a 20 x 20 robot and the later packs reach down to 13 or 15 cells.
TEST_F(ShippedPacks, EveryCellHasALevelTheBoardReads) {
    const struct {
        const char* pack;
        int category;
        std::size_t levels;
        int condition;
        int shortest, longest;  // the range of a board's longer side
    } cases[] = {
        {"tutorial01", KCPack::kTutorial, 6, 0, 5, 5},   {"pack01", KCPack::kRegular, 12, 0, 8, 15},
        {"pack02", KCPack::kRegular, 12, 24, 10, 20},    {"pack03", KCPack::kRegular, 12, 48, 13, 20},
        {"pack04", KCPack::kRegular, 12, 72, 15, 20},    {"pack05", KCPack::kRegular, 12, 96, 15, 20},
    };
    EXPECT_EQ(packs.GetCategory(KCPack::kRegular).size(), 5u);
    EXPECT_EQ(packs.GetCategory(KCPack::kTutorial).size(), 1u);
    double previousArea = 0.0;
    int fullBoards = 0;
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
        double area = 0.0;
        for (std::size_t i = 0; i < pack->LevelCount(); ++i) {
            KCLevel* level = pack->LevelAt(i);
            const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
            EXPECT_EQ(level->Name(), std::string(row.pack) + ".level" + number);
            pugi::xml_document* file = manager.AcquireXml(level->GetProperty("path")->text.c_str());
            ASSERT_NE(file, nullptr) << level->Name();
            gcBoardSettings board;
            std::string error;
            EXPECT_TRUE(board.Load(file->document_element().child("settings"), &error)) << level->Name() << error;
            const int longer = std::max(board.columns, board.rows);
            EXPECT_GE(longer, row.shortest) << level->Name();
            EXPECT_LE(longer, row.longest) << level->Name();
            EXPECT_EQ(std::distance(file->document_element().child("gElements").begin(),
                                    file->document_element().child("gElements").end()),
                      board.columns * board.rows)
                << level->Name();
            area += board.columns * board.rows;
            fullBoards += board.columns == 20 && board.rows == 20 ? 1 : 0;
            manager.ReleaseXml(file);
        }
        area /= static_cast<double>(row.levels);
        EXPECT_GT(area, previousArea) << row.pack << ": boards grow from pack to pack";
        previousArea = area;
    }
    EXPECT_GE(fullBoards, 4) << "20 x 20 boards in the last pack";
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

// A new player has the first pack open and the others closed; each later pack
// opens at its "condition_to_pass" stars, not one fewer, and a player who
// earns two stars a level in the packs before it gets there.
TEST_F(ShippedPacks, LaterPacksOpenByStars) {
    gcPlayer player;  // as the new-player template: the first level open
    KCPropertyMap open;
    open.SetBool("is_open", true);
    player.SetLevelProgress("pack01.level01", open);
    packs.RestoreProgress(&player);
    EXPECT_TRUE(packs.FindPack("tutorial01", KCPack::kTutorial)->IsOpen());
    std::deque<KCPack>& regular = packs.GetCategory(KCPack::kRegular);
    ASSERT_EQ(regular.size(), 5u);
    EXPECT_TRUE(regular[0].IsOpen());
    unsigned reachable = 0;  // two stars on every level of the packs before
    unsigned previous = 0;
    for (std::size_t p = 1; p < regular.size(); ++p) {
        KCPack& pack = regular[p];
        EXPECT_FALSE(pack.IsOpen()) << pack.Name();
        reachable += 2 * static_cast<unsigned>(regular[p - 1].LevelCount());
        const unsigned condition = pack.properties.Find("condition_to_pass")->asUnsigned;
        EXPECT_GT(condition, previous) << pack.Name() << ": more stars than the pack before";
        EXPECT_LE(condition, reachable) << pack.Name();
        previous = condition;
        EXPECT_FALSE(pack.Unlock(condition - 1)) << pack.Name();
        EXPECT_FALSE(pack.IsOpen()) << pack.Name();
        EXPECT_TRUE(pack.Unlock(condition)) << pack.Name();
        EXPECT_TRUE(pack.GetFirstLevel()->IsOpen()) << pack.Name();
    }
    // Stars earned on the first pack count: eight levels of three stars open the second.
    for (std::size_t i = 0; i < 8; ++i) regular[0].LevelAt(i)->properties.SetUnsigned("stars", 3);
    EXPECT_EQ(packs.GetTotalStars(), 24u);
}

}  // namespace
