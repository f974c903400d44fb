// The clue number panels: where each run's number stands, across block gaps,
// its colour once crossed, and the crossing animation above the numbers.
#include <gtest/gtest.h>

#include "tests/gameplay/BoardFixture.h"

using namespace PuzzleTest;

class NumbersPanelTest : public BoardFixture {};

// Row panel: the last run nearest the board, each earlier one an interval
// further left. Column panel: the same upwards. Lines step by the cell size
// and by the gap before every block.
TEST_F(NumbersPanelTest, RunsAndLinesArePlacedFromTheBoardEdge) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<p font="digits" font_color="FF000000" font_cross="FFFFFFFF" interval="20"
                                     shift_first="10 16"/>)"));
    // A row of runs 3 1 2 and ten rows in blocks of 5, cells 32, shift -4.
    std::vector<gcNumbers::Runs> lines(10);
    std::vector<std::unique_ptr<gcNumber>> owned;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (int length : i == 0 ? std::vector<int>{3, 1, 2} : std::vector<int>{1}) {
            owned.push_back(std::make_unique<gcNumber>());
            owned.back()->length = length;
            lines[i].push_back(owned.back().get());
        }
    }
    gcNumbersPanel rows(1);
    ASSERT_TRUE(rows.Load(doc.document_element(), -4, 32, 10, 5));
    rows.SetBoardCorner(200.0f, 100.0f);
    rows.Layout(&lines);
    const float xs[] = {150, 170, 190};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(rows.RunPosition(0, k).x, xs[k]) << k;
    const float ys[] = {120, 152, 184, 216, 248, 284, 316, 348, 380, 412};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(rows.RunPosition(i, 0).y, ys[i]) << i;
    // The runs' crossing animations sit at their places (no offset here).
    EXPECT_FLOAT_EQ(lines[0][1]->crossing.mesh.transform->position.x, 170.0f);

    gcNumbersPanel columns(0);
    ASSERT_TRUE(columns.Load(doc.document_element(), -4, 32, 10, 5));
    columns.SetBoardCorner(200.0f, 100.0f);
    columns.Layout(&lines);
    EXPECT_FLOAT_EQ(columns.RunPosition(0, 2).y, 84.0f);
    EXPECT_FLOAT_EQ(columns.RunPosition(0, 0).y, 44.0f);
    EXPECT_FLOAT_EQ(columns.RunPosition(0, 0).x, 214.0f);
    EXPECT_FLOAT_EQ(columns.RunPosition(5, 0).x, 200.0f + 10.0f + 4.0f + 5 * 32.0f + 4.0f);

    // Every required attribute.
    for (const char* attribute : {"font", "font_color", "font_cross", "interval", "shift_first"}) {
        pugi::xml_document cut;
        cut.append_copy(doc.document_element()).remove_attribute(attribute);
        gcNumbersPanel panel(1);
        EXPECT_FALSE(panel.Load(cut.document_element(), -4, 32, 10, 5)) << attribute;
    }
    EXPECT_FALSE(rows.Load(pugi::xml_node(), 0, 32, 10, 5));
}

// On a loaded level: a crossed run prints in the crossing colour and shows
// its crossing animation above every number; an empty line prints 0.
TEST_F(NumbersPanelTest, CrossedRunsTakeTheCrossingColourAndAnimation) {
    ASSERT_TRUE(LoadLevel({"###.#", ".....", "#####"}));
    Show();
    ASSERT_EQ(process->RowPanel().font, font.get());
    // Open the 3-run of row 0: unique longest, crossed at once.
    ASSERT_TRUE(process->BeginSelectionAt(GEElement::FILLED, {0, 0}, false));
    ASSERT_TRUE(process->ExtendSelection(GEElement::FILLED, {2, 0}, false));
    ASSERT_TRUE(process->ApplySelection(GEElement::FILLED, false));
    process->Update();
    process->Update();
    ASSERT_TRUE(process->Numbers().RowRuns()[0][0]->crossed);
    ASSERT_FALSE(process->Numbers().RowRuns()[0][1]->crossed);

    const auto draws = DrawFrame([&] { process->DrawNumbers(); });
    ASSERT_GE(draws.size(), 2u);
    // Numbers first (one batch of the font), the crossings after them.
    EXPECT_EQ(draws.front().texture, fontTexture->texture);
    const std::vector<KS_VECTOR2> strikes = QuadCentres(draws, "strike.png");
    EXPECT_GE(strikes.size(), 1u);
    EXPECT_NE(draws.back().texture, fontTexture->texture);
    // Row 0 prints "3" then "1" (left to right as laid out), the 3 crossed.
    const std::vector<KS_VERTEX>& v = draws.front().vertices;
    ASSERT_GE(v.size(), 8u);
    EXPECT_EQ(v[0].color, 0xFFA3ABB5u);
    EXPECT_EQ(v[4].color, 0xFF2E3B55u);
    // The empty row 1 prints one number, 0: its glyph's texture column.
    EXPECT_FLOAT_EQ(v[8].u, 0.0f);
    // The crossing sits on the crossed number.
    const KS_VECTOR2 at = process->RowPanel().RunPosition(0, 0);
    EXPECT_FLOAT_EQ(strikes[0].x, at.x);
    EXPECT_FLOAT_EQ(strikes[0].y, at.y);
    // Hidden: no font, no numbers; the crossings still draw.
    process->Hide();
    const auto hidden = DrawFrame([&] { process->DrawNumbers(); });
    for (const auto& d : hidden) EXPECT_NE(d.texture, fontTexture->texture);
    EXPECT_FALSE(hidden.empty());
    view->Release();
}

// A "numbers" document whose column panel fails fails the level's cells too:
// nothing of the level is left.
TEST_F(NumbersPanelTest, AFailedPanelFailsTheLevel) {
    std::string xml = NumbersXml();
    xml.replace(xml.find("<numbersUp font=\"digits\""), 24, "<numbersUp fnt=\"digits\"");
    folder.Write("numbers_broken.xml", xml);
    manager.LoadMainRepository();
    documents.SetString("numbers", "numbers_broken.xml");
    EXPECT_FALSE(LoadLevel({"#.", ".#"}));
    EXPECT_TRUE(process->List(gcProcess::kAllCells).empty());
    EXPECT_TRUE(process->Numbers().RowRuns().empty());
    EXPECT_FALSE(process->RowPanel().HasRuns());
    documents.SetString("numbers", "numbers.xml");
    EXPECT_TRUE(LoadLevel({"#.", ".#"}));
    EXPECT_EQ(process->List(gcProcess::kAllCells).size(), 4u);
}
