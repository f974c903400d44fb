// The packs of the built data set: which folders are packs, every grid cell
// paired with a level file the board reads, boards growing pack by pack, the
// widgets the screens find by the cells' gui_ ids, the pictures the documents
// name, the later packs unlocking by stars, and the level intro's tips fitting
// every level they can be shown on.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/resources/KCStringTable.h"
#include "game/gameplay/GEElement.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcWindow_GameStart.h"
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

// What a level's picture holds, for the level intro's tips: each row's and
// each column's runs of filled cells, as the clue panels show them.
struct PictureLines {
    std::vector<std::vector<int>> runs;  // rows, then columns
    std::vector<int> lengths;            // the cells of each of those lines
    bool emptyCells = false;

    static PictureLines Of(const pugi::xml_node& level, int columns, int rows) {
        std::vector<bool> filled;
        for (const pugi::xml_node& cell : level.child("gElements").children("el")) {
            filled.push_back(cell.attribute("type").as_int() == GEElement::FILLED);
        }
        PictureLines picture;
        filled.resize(static_cast<std::size_t>(columns * rows), false);
        auto addLine = [&](int count, auto at) {
            std::vector<int> line;
            int run = 0;
            for (int i = 0; i < count; ++i) {
                if (at(i)) {
                    ++run;
                } else {
                    picture.emptyCells = true;
                    if (run > 0) line.push_back(run);
                    run = 0;
                }
            }
            if (run > 0) line.push_back(run);
            picture.runs.push_back(line);
            picture.lengths.push_back(count);
        };
        for (int r = 0; r < rows; ++r) addLine(columns, [&](int c) { return filled[r * columns + c]; });
        for (int c = 0; c < columns; ++c) addLine(rows, [&](int r) { return filled[r * columns + c]; });
        return picture;
    }
    // The cells a line's runs and the single gaps between them leave over.
    int Room(std::size_t line) const {
        int used = 0;
        for (int run : runs[line]) used += run;
        used += runs[line].empty() ? 0 : static_cast<int>(runs[line].size()) - 1;
        return lengths[line] - used;
    }
    bool HasEmptyCells() const { return emptyCells; }
    bool HasEmptyLine() const {
        return std::any_of(runs.begin(), runs.end(), [](const std::vector<int>& line) { return line.empty(); });
    }
    bool HasLineItsClueFills() const {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (!runs[i].empty() && Room(i) == 0) return true;
        }
        return false;
    }
    // A line where a run is longer than the room left over: it fills cells
    // wherever it starts.
    bool HasRunLongerThanItsRoom() const {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            for (int run : runs[i]) {
                if (run > Room(i)) return true;
            }
        }
        return false;
    }
};

// What a tip's words say about the level it is shown on. A tip's text must
// hold exactly one of these phrases, so a tip reworded to a new claim is
// checked by it (or fails until its claim is added here).
struct TipClaim {
    const char* words;
    const char* needs;  // what the level must hold; null: true of any level
    bool (PictureLines::*holds)() const;
};

const TipClaim kTipClaims[] = {
    {"A 0 ", "line without filled cells", &PictureLines::HasEmptyLine},
    {"add up to its length", "line its clue fills", &PictureLines::HasLineItsClueFills},
    {"biggest numbers", "run longer than its line's room", &PictureLines::HasRunLongerThanItsRoom},
    {"the less room is left", "run longer than its line's room", &PictureLines::HasRunLongerThanItsRoom},
    {"Cross out cells you know are empty", "empty cells", &PictureLines::HasEmptyCells},
    {"back and forth", nullptr, nullptr},
    {"hint button", nullptr, nullptr},
    {"struck through", nullptr, nullptr},
    {"does not fill", nullptr, nullptr},
    {"Fewer mistakes", nullptr, nullptr},
};

// The level intro ("GP_Start") of a regular pack's level draws its tip by the
// game's own rule; tutorial levels open with their lessons instead. Every tip
// the rule can draw must fit every regular level: a tip pointing at a line
// of 0 on a picture without one sends the player looking for nothing.
TEST_F(ShippedPacks, EveryTipTheLevelIntroCanDrawFitsEveryRegularLevel) {
    pugi::xml_document intro;
    ASSERT_TRUE(intro.load_file(KEL_RESOURCES_DIR "/data/share/screens_level/GP_Start.xml"));
    std::vector<std::string> tips;  // by index: the settings' keys "0", "1", ...
    for (const pugi::xml_node& param : intro.document_element().child("settings").children("param")) {
        const std::size_t key = param.attribute("key").as_uint();
        if (tips.size() <= key) tips.resize(key + 1);
        tips[key] = param.attribute("value").as_string();
    }
    ASSERT_FALSE(tips.empty());
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_file(KEL_RESOURCES_DIR "/data/en/strings.xml"));
    KCStringTable strings;
    strings.Load(sheet.child("Workbook").child("Worksheet").child("Table").child("Row"));

    // The tips the intro can draw, over many start times.
    std::set<std::size_t> drawn;
    for (std::uint32_t time = 0; time < 10000; ++time) drawn.insert(gcWindow_GameStart::PickTip(time, tips.size()));
    struct DrawnTip {
        std::string text;
        const TipClaim* claim;
    };
    std::vector<DrawnTip> drawnTips;
    for (std::size_t index : drawn) {
        ASSERT_LT(index, tips.size());
        std::string text = strings.GetText(tips[index].c_str());
        ASSERT_NE(text, tips[index]) << "tip " << index << " has no text";
        std::replace(text.begin(), text.end(), '\n', ' ');  // the words may wrap
        const TipClaim* claim = nullptr;
        for (const TipClaim& candidate : kTipClaims) {
            if (text.find(candidate.words) == std::string::npos) continue;
            EXPECT_EQ(claim, nullptr) << tips[index] << " makes two claims: \"" << text << "\"";
            claim = &candidate;
        }
        EXPECT_NE(claim, nullptr) << tips[index] << ": a tip whose claim this test does not know: \"" << text << "\"";
        if (claim != nullptr) drawnTips.push_back({text, claim});
    }

    std::size_t levels = 0;
    for (KCPack& pack : packs.GetCategory(KCPack::kRegular)) {
        for (std::size_t i = 0; i < pack.LevelCount(); ++i) {
            KCLevel* level = pack.LevelAt(i);
            pugi::xml_document* file = manager.AcquireXml(level->GetProperty("path")->text.c_str());
            ASSERT_NE(file, nullptr) << level->Name();
            gcBoardSettings board;
            ASSERT_TRUE(board.Load(file->document_element().child("settings"))) << level->Name();
            const PictureLines picture = PictureLines::Of(file->document_element(), board.columns, board.rows);
            manager.ReleaseXml(file);
            ++levels;
            for (const DrawnTip& tip : drawnTips) {
                if (tip.claim->holds == nullptr) continue;
                EXPECT_TRUE((picture.*(tip.claim->holds))())
                    << level->Name() << " can show \"" << tip.text << "\" but holds no " << tip.claim->needs;
            }
        }
    }
    EXPECT_GE(levels, 12u);
}

}  // namespace
