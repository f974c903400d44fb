// A level screen on real pixels with the built data set: a 15 x 15 level of
// the first pack and a 20 x 20 board with the fullest clue strips such a
// board can have, each drawn with the block tiles, the ears, the highlight
// bands, some revealed cells (some clues crossed), mistakes in the panel and
// the money counter. Saved as level_15x15.png and level_20x20.png in the
// test's working folder. Checked as a player would look: every clue number
// on the screen, inside its strip, clear of its neighbours and of the board.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/platform/KCFrameTimer.h"
#include "game/gameplay/GG_EFFECT_BONUS.h"
#include "game/gameplay/gcBoardView.h"
#include "game/gameplay/gcEffectsDocument.h"
#include "game/gameplay/gcHintFlight.h"
#include "game/gameplay/gcProcess.h"
#include "tests/support/GLMediaFixture.h"
#include "tools/leveltool/LevelPicture.h"
#include "tools/leveltool/LevelTool.h"
#include "tools/leveltool/LevelWriter.h"

namespace {

class BoardPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        renderer->clearColor = 0xFFE9E2D4u;
        for (const char* repository : {"gameplay", "font", "particles"}) {
            ASSERT_FALSE(MountDataSet(repository).empty());
        }
        ASSERT_TRUE(fonts.Load("data/share/font fonts.xml"));
        for (const char* key : {"effects", "numbers", "ambient"}) {
            documents.SetString(key, std::string("data/share/gameplay ") + key + ".xml");
        }
        pugi::xml_document* effects = AcquireGameplayDocument(documents, "effects");
        gcLoadEffects(GameplayDocumentRoot(effects), board, hint, bonus, links);
        manager.ReleaseXml(effects);
    }
    void TearDown() override {
        process.reset();
        view.reset();
        board.animations.clear();
        board.blockSprite.Release();
        board.fillSelection.Release();
        board.crossSelection.Release();
        fonts.ReleaseTextures();
        KEL::g_FrameDelta = 0.0f;
        GLMediaFixture::TearDown();
    }

    // The level file of a picture as the level tool writes it.
    void LoadPicture(const std::string& text) {
        const leveltool::LevelPicture picture = leveltool::LevelPicture::Parse(text, "picture");
        leveltool::LevelSettings settings;
        leveltool::LevelTool::Prepare(picture, settings, std::nullopt);
        leveltool::LevelWriter::Build(level, picture, settings);
        const pugi::xml_node root = level.document_element();
        ASSERT_TRUE(board.Load(root.child("settings")));
        ASSERT_TRUE(process->Load(root.child("gElements")));
        process->OnLevelStarted();
        ASSERT_TRUE(view->Load());
        board.blockSprite.Restore();
        board.fillSelection.Restore();
        board.crossSelection.Restore();
        process->Show();
        view->Restore();
        view->errors.allowance = 6;
    }

    // Reveals the straight run from a to b with the tool and lets every
    // animation finish.
    void Reveal(gcCellPoint a, gcCellPoint b, GEElement::Type tool) {
        ASSERT_TRUE(process->BeginSelectionAt(tool, a, false));
        if (!(a == b)) process->ExtendSelection(tool, b, false);
        ASSERT_TRUE(process->ApplySelection(tool, false));
        Run(1.5f);
    }
    void Run(float seconds) {
        KEL::g_FrameDelta = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            process->Update();
            view->Update();
        }
    }

    void DrawScreen() {
        view->border.DrawBlocks();
        view->upEar.Draw();
        view->leftEar.Draw();
        view->highlight.Draw();
        process->Draw();
        view->Draw();
    }

    // Every clue number inside the screen and its strip, clear of its
    // neighbours in the line and of the board.
    void CheckClues(const char* name) {
        SCOPED_TRACE(name);
        struct Panel {
            gcNumbersPanel* panel;
            const std::vector<gcNumbers::Runs>* runs;
            bool rows;
        };
        int checked = 0;
        for (const Panel& p : {Panel{&process->RowPanel(), &process->Numbers().RowRuns(), true},
                               Panel{&process->ColumnPanel(), &process->Numbers().ColumnRuns(), false}}) {
            ASSERT_NE(p.panel->font, nullptr);
            const float half = static_cast<float>(p.panel->font->lineHeight) * 0.5f;
            for (std::size_t line = 0; line < p.runs->size(); ++line) {
                float previousEnd = -1e9f;
                for (std::size_t k = 0; k < (*p.runs)[line].size(); ++k) {
                    const KS_VECTOR2 at = p.panel->RunPosition(line, k);
                    const std::wstring text = std::to_wstring((*p.runs)[line][k]->length);
                    const float w = static_cast<float>(p.panel->font->GetLineWidth(text.c_str())) * 0.5f;
                    // Inside the screen with its margin.
                    EXPECT_GE(at.x - w, 8.0f);
                    EXPECT_GE(at.y - half, 8.0f);
                    if (p.rows) {
                        EXPECT_GT(at.x - w, previousEnd) << "row " << line << " run " << k;
                        previousEnd = at.x + w;
                        EXPECT_LT(at.x + w, board.cornerX);
                        EXPECT_GE(at.x - w, board.cornerX - 206.0f);
                        // Within its row.
                        EXPECT_NEAR(at.y, process->GetCell(0, static_cast<int>(line))->transform.position.y, 0.5f);
                    } else {
                        EXPECT_GT(at.y - half, previousEnd) << "column " << line << " run " << k;
                        previousEnd = at.y + half;
                        EXPECT_LT(at.y + half, board.cornerY);
                        EXPECT_GE(at.y - half, board.cornerY - 206.0f);
                        EXPECT_LE(w * 2.0f, static_cast<float>(board.cellWidth));
                        EXPECT_NEAR(at.x, process->GetCell(static_cast<int>(line), 0)->transform.position.x, 0.5f);
                    }
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 0);
        // The mistakes panel and the money stay clear of the clue strips: the
        // panel left of the column strip, it and the money above the row strip.
        EXPECT_LT(view->errors.x + 128.0f, board.cornerX);
        EXPECT_LT(static_cast<float>(view->money.y) + 20.0f, board.cornerY);
    }

    // Draws the screen, keeps its pixels and saves them under the name.
    void DrawAndSave(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(Frame([&] { DrawScreen(); }));
        ASSERT_EQ(pixels.size(), 1024u * 768u * 4u);
        Save(name);
    }
    // The colour at a design point.
    KELTest::Rgb At(float x, float y) const { return GLMediaFixture::At(static_cast<int>(x), static_cast<int>(y)); }

    KCFontLibrary fonts;
    KCPropertyMap documents;
    gcGameplayLinks links{&documents, &fonts, nullptr, nullptr};
    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    gcHintFlight hint;
    GG_EFFECT_BONUS bonus;
    std::unique_ptr<gcProcess> process = std::make_unique<gcProcess>(dispatcher, &board, links);
    std::unique_ptr<gcBoardView> view = std::make_unique<gcBoardView>(dispatcher, &board, links);
    pugi::xml_document level;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(BoardPixels, FifteenByFifteenLevel) {
    // A cat's head, 15 x 15 (its clues run to four numbers a line).
    LoadPicture(
        "bonuses: 3\n"
        ".#...........#.\n"
        ".##.........##.\n"
        ".###.......###.\n"
        ".####.....####.\n"
        ".#############.\n"
        "###############\n"
        "###..#####..###\n"
        "###..#####..###\n"
        "###############\n"
        "#######.#######\n"
        "##.###...###.##\n"
        "###############\n"
        ".#.#########.#.\n"
        "..###########..\n"
        "....#######....\n");
    // The cat's top rows, right; a cross drag over row 14's empty start;
    // two wrong cells; the pointer's drag on row 9.
    Reveal({0, 5}, {14, 5}, GEElement::FILLED);
    Reveal({0, 4}, {0, 0}, GEElement::EMPTY);
    Reveal({1, 0}, {1, 4}, GEElement::FILLED);
    Reveal({0, 14}, {3, 14}, GEElement::EMPTY);
    Reveal({1, 6}, {2, 6}, GEElement::EMPTY);   // filled cells with the cross: two mistakes
    Run(1.0f);
    view->money.money = 35;
    ASSERT_TRUE(process->BeginSelectionAt(GEElement::FILLED, {3, 9}, false));
    ASSERT_TRUE(process->ExtendSelection(GEElement::FILLED, {9, 9}, false));
    EXPECT_EQ(view->errors.MarkerCount(), 2u);
    ASSERT_NO_FATAL_FAILURE(DrawAndSave("level_15x15.png"));
    CheckClues("15 x 15");
    // An opened filled cell shows the ink square, an unopened one the paper.
    const gcElement* filled = process->GetCell(0, 5);
    const KELTest::Rgb ink = At(filled->transform.position.x, filled->transform.position.y);
    EXPECT_LT(ink.r, 80);
    const gcElement* closed = process->GetCell(14, 12);
    const KELTest::Rgb paper = At(closed->rect.left + 4, closed->rect.top + 4);
    EXPECT_GT(paper.r, 200);
    process->CancelSelection(true);
}

TEST_F(BoardPixels, TwentyByTwentyBoardWithFullestClues) {
    // Every other cell filled on the even rows and columns: ten 1-runs per
    // line; a long run at the bottom and a two-digit run on the right.
    std::string text;
    for (int r = 0; r < 20; ++r) {
        std::string row;
        for (int c = 0; c < 20; ++c) {
            bool filled = (r % 2 == 0) ? c % 2 == 0 : c % 5 == 1;
            if (r == 19) filled = c < 17;
            if (c == 19) filled = r >= 3 && r < 17 ? true : filled;
            row += filled ? '#' : '.';
        }
        text += row + "\n";
    }
    LoadPicture(text);
    Reveal({0, 0}, {19, 0}, GEElement::FILLED);
    Reveal({0, 19}, {16, 19}, GEElement::FILLED);
    Reveal({19, 3}, {19, 16}, GEElement::FILLED);
    Reveal({1, 1}, {1, 6}, GEElement::FILLED);   // wrong on the empty ones
    Run(2.0f);
    view->money.money = 120;
    ASSERT_TRUE(process->BeginSelectionAt(GEElement::EMPTY, {5, 12}, false));
    ASSERT_TRUE(process->ExtendSelection(GEElement::EMPTY, {5, 15}, false));
    ASSERT_NO_FATAL_FAILURE(DrawAndSave("level_20x20.png"));
    CheckClues("20 x 20");
    // Ten numbers in the fullest lines, and the whole board on the screen.
    EXPECT_EQ(process->Numbers().RowRuns()[2].size(), 10u);
    EXPECT_GE(board.cornerX - 206.0f, 8.0f);
    EXPECT_LE(board.cornerY + static_cast<float>(board.boardHeight), 760.0f);
    EXPECT_LE(board.cornerX + static_cast<float>(board.boardWidth), 840.0f);  // left of the controls
    EXPECT_GE(view->errors.MarkerCount(), 1u);
    process->CancelSelection(true);
}

// Every shipped 20 x 20 picture, solved, on the screen with its real clue
// strips: every clue inside the screen margin and its strip.
std::vector<std::string> ShippedTwentyByTwentyPictures() {
    std::vector<std::string> found;
    for (const auto& pack : std::filesystem::directory_iterator(KEL_LEVEL_PICTURES)) {
        if (!pack.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(pack.path())) {
            if (file.path().extension() != ".txt") continue;
            const leveltool::LevelPicture picture = leveltool::LevelPicture::Load(file.path().string());
            if (picture.columns == 20 && picture.rows == 20) {
                found.push_back(pack.path().filename().string() + "/" + file.path().filename().string());
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class ShippedBoardPixels : public BoardPixels, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedBoardPixels, SolvedOnTheScreen) {
    LoadPicture(ReadFile(std::string(KEL_LEVEL_PICTURES) + "/" + GetParam()));
    for (gcElement* cell : process->List(gcProcess::kFilledCells)) {
        ASSERT_TRUE(cell->Open(GEElement::FILLED, nullptr, nullptr, 0.0f));
    }
    Run(1.5f);
    std::string file = "shipped_" + GetParam() + ".png";
    std::replace(file.begin(), file.end(), '/', '_');
    ASSERT_NO_FATAL_FAILURE(DrawAndSave(file));
    CheckClues(GetParam().c_str());
    EXPECT_GE(board.cornerX - 206.0f, 8.0f);
    EXPECT_LE(board.cornerY + static_cast<float>(board.boardHeight), 760.0f);
    EXPECT_LE(board.cornerX + static_cast<float>(board.boardWidth), 840.0f);  // left of the controls
    // Every filled cell shows the ink square.
    for (const gcElement* cell : process->List(gcProcess::kFilledCells)) {
        EXPECT_LT(At(cell->transform.position.x, cell->transform.position.y).r, 80)
            << cell->column << "," << cell->row;
    }
}

INSTANTIATE_TEST_SUITE_P(TwentyByTwenty, ShippedBoardPixels, ::testing::ValuesIn(ShippedTwentyByTwentyPictures()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
