// The list box: rows and their limit, the draw count, pressing a row, the
// arrows, selections outside the rows, texts drawn as they are, colours, the
// XML keys; and the data set's widget XML loaded from the built folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "engine/gui/KC_GUI_PROGRESS_BAR.h"
#include "engine/gui/KC_GUI_SIMPLE_SLIDER.h"
#include "engine/gui/KC_GUI_SLIDER13.h"
#include "engine/render/KCQuad.h"
#include "tests/gui/WidgetInputFixture.h"

namespace {

using KEL::KC_GUI_LISTBOX;

// Indexes into input.keys, with the values the Windows virtual-key codes have for the up and down
// arrows.
constexpr int kUp = 38, kDown = 40;

// Each test builds its own list with List, drives it through the pointer helpers or Arrow, and
// then reads the widget's public fields or the quads that Drawn collects.
class ListBox : public KELTest::WidgetInput {
protected:
    // A list at (200, 100) over the 100 x 60 panel with the given rows
    // (one-letter texts), built.
    std::unique_ptr<KC_GUI_OBJECT> List(int rows, const std::string& attributes = "VISIBLE_COUNT='3'") {
        std::string items;
        // The letters repeat after five rows, so every row text is a single glyph from 'a' to 'e'
        // and the quad counts below can reckon one glyph quad per drawn row.
        for (int i = 0; i < rows; ++i) items += std::string("<I>") + static_cast<char>('a' + i % 5) + "</I>";
        auto w = Create("<LISTBOX ID='6' LIST_TEXTURE='selection.png' PANEL_TEXTURE='panel.png' "
                        "SLIDER12_TEXTURE='strip.png' FONT='font.xml' FONT_TEXTURE='font.png' " +
                        attributes + "><POSITION>200 100</POSITION><ITEMS>" + items + "</ITEMS></LISTBOX>");
        EXPECT_NE(w, nullptr);
        // EXPECT_NE does not stop the helper, so null has to be tested again. Row height, font and
        // quads depend on this build step, so the tests need it done before they press or draw.
        if (w != nullptr) w->RestoreResources();
        return w;
    }
    // Releases an arrow key over the list; the selection after it.
    int Arrow(KC_GUI_LISTBOX* list, int key) {
        // The key of the preceding call is still set to 255. Without this loop an up after a down
        // would release with both arrows marked.
        for (auto& k : input.keys) k = 0;
        input.keys[key] = 255;
        // The release answers nullptr whether or not the selection moved, so the new row can be
        // read only from the field.
        EXPECT_EQ(list->DispatchRelease(), nullptr);
        return list->selected;
    }
    // The quads drawn, with the colour of each one's first vertex.
    std::vector<KS_VERTEX> Drawn(KC_GUI_OBJECT* w) {
        w->Draw();
        std::vector<KS_VERTEX> first;
        for (const auto& d : TakeDraws()) {
            // A quad is four vertices and one draw may hold several quads, hence the step of 4
            // instead of one entry per draw.
            for (std::size_t i = 0; i < d.vertices.size(); i += 4) first.push_back(d.vertices[i]);
        }
        return first;
    }
};

TEST_F(ListBox, DrawCountLimitsTheRowsDrawn) {
    struct Case {
        int rows;
        const char* attributes;
        std::size_t quads;  // panel, row quads, selection, glyphs
    };
    // The selection adds a quad because a filled list starts with row 0 selected; the empty list
    // has none and shows its panel alone. With the row texture and a draw count of 2 the sum is
    // panel 1, row quads 2, selection 1 and glyphs 2, which makes 6.
    const Case cases[] = {
        {5, "", 1 + 1 + 3},                                    // default draw count 3
        {2, "", 1 + 1 + 2},
        {0, "", 1},
        {5, "VISIBLE_COUNT='4'", 1 + 1 + 4},
        {5, "ROW_TEXTURE='row.png' DRAW_COUNT='2'", 1 + 2 + 1 + 2},
        {5, "ROW_TEXTURE='row.png' DRAW_COUNT='0'", 1 + 5 + 1 + 5},  // 0: every row
        {5, "ROW_TEXTURE='row.png'", 1 + 1 + 3},                   // without its draw count the texture is not taken
        {5, "VISIBLE_COUNT='0'", 1},                               // no rows drawn, no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows " << c.attributes);
        auto w = List(c.rows, c.attributes);
        EXPECT_EQ(Drawn(w.get()).size(), c.quads);
    }
    auto w = List(5, "VISIBLE_COUNT='0'");
    EXPECT_EQ(As<KC_GUI_LISTBOX>(w)->rowHeight, 0);
    // The press is still answered with its code; only the search for a row comes to nothing, which
    // leaves -1 in the selection.
    EXPECT_EQ(PressAt(w.get(), 200, 100), KEL::GUI_EVENT_PRESS);
    EXPECT_EQ(As<KC_GUI_LISTBOX>(w)->selected, -1) << "no row height: no row under the pointer";
}

TEST_F(ListBox, PressSelectsTheRowUnderThePointer) {
    struct Case {
        int rows;
        float y;
        int code, selected;
    };
    // Panel from y 70 to 130, rows of 20.
    const Case cases[] = {
        {3, 71, 7, 0}, {3, 89, 7, 0}, {3, 90, 7, 1}, {3, 125, 7, 2}, {2, 125, 7, 1},  // the last row below the rows
        {0, 100, 7, -1}, {3, 131, 0, 0}, {3, 69, 0, 0},                               // outside: unchanged
    };
    // The row is the distance from the panel's top divided by the row height of 60 / 3 = 20: y 89
    // gives 19 / 20 = 0, y 90 gives 20 / 20 = 1, and y 125 gives 55 / 20 = 2, which is held at 1
    // when there are only two rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows at y " << c.y);
        auto w = List(c.rows);
        auto* list = As<KC_GUI_LISTBOX>(w);
        EXPECT_EQ(list->rowHeight, 20);
        EXPECT_EQ(PressAt(list, 200, c.y), c.code);
        EXPECT_EQ(list->selected, c.selected);
    }
    // Only a left press over the list counts.
    auto w = List(3);
    auto* list = As<KC_GUI_LISTBOX>(w);
    Pointer(200, 125);
    Button(0);
    list->DispatchMove();
    // Index 2 is the right button. The move before it has put the pointer over the list, so the
    // answer 0 can come only from the left button being up.
    input.keys[2] = 1;
    EXPECT_EQ(Code(list->DispatchPress()), 0);
    // The pointer has not moved off the list. Clearing the flag by hand shows that a press relies
    // on what the last move recorded and does not test the position again.
    list->captured = false;
    Button(1);
    EXPECT_EQ(Code(list->DispatchPress()), 0) << "the pointer was not seen over the list";
}

TEST_F(ListBox, ArrowsMoveTheSelectionWithinTheRows) {
    auto w = List(5);
    auto* list = As<KC_GUI_LISTBOX>(w);
    list->selected = 2;
    EXPECT_EQ(Arrow(list, kDown), 2) << "only while the pointer is over the list";
    // Set directly in place of a pointer move; the same arrow that did nothing above now works.
    list->captured = true;
    // The selection stops at both ends, at 4 and at 0, and does not wrap round.
    const struct {
        int key, selected;
    } steps[] = {{kDown, 3}, {kDown, 4}, {kDown, 4}, {kUp, 3}, {kUp, 2}, {kUp, 1}, {kUp, 0}, {kUp, 0}};
    for (const auto& s : steps) EXPECT_EQ(Arrow(list, s.key), s.selected);
    // Rows 3 and 4 can be selected although they are not drawn.
    list->selected = 4;
    EXPECT_EQ(list->GetSelectedText(), std::wstring(L"e"));

    auto empty = List(0);
    auto* e = As<KC_GUI_LISTBOX>(empty);
    e->captured = true;
    // With no rows neither arrow may produce 0, which would be an index without a row.
    EXPECT_EQ(Arrow(e, kDown), -1);
    EXPECT_EQ(Arrow(e, kUp), -1);
}

TEST_F(ListBox, SelectionOutsideTheRowsReadsAsNone) {
    auto w = List(3);
    auto* list = As<KC_GUI_LISTBOX>(w);
    list->captured = true;
    // The values cover both sides of the range 0 to 2, including 3, the first index past the last
    // row.
    for (int selected : {-1, 3, 10, -7}) {
        SCOPED_TRACE(selected);
        list->selected = selected;
        EXPECT_EQ(list->GetSelectedText(), nullptr);
        EXPECT_EQ(list->SelectedRow(), -1);
        EXPECT_EQ(Drawn(list).size(), 1u + 3u) << "no selection drawn";
    }
    // The step is taken first and the result is then held to the rows: 10 + 1 = 11 and 10 - 1 = 9
    // both end at 2. Limiting before the step would make the up arrow land on 1. From -1 a down
    // arrow reaches the first row.
    list->selected = 10;
    EXPECT_EQ(Arrow(list, kDown), 2);
    list->selected = 10;
    EXPECT_EQ(Arrow(list, kUp), 2);
    list->selected = -1;
    EXPECT_EQ(Arrow(list, kDown), 0);
}

TEST_F(ListBox, RowsSelectItemAndTexts) {
    auto w = List(0);
    auto* list = As<KC_GUI_LISTBOX>(w);
    // An empty list gives an empty text here, whereas GetSelectedText answers nullptr when nothing
    // is selected.
    EXPECT_EQ(list->GetFirstItemText(), std::wstring());
    list->AddItem("Anna");
    list->AddItem("Борис");
    list->AddItem("Anna");
    // The limit is lowered to the number of rows already present, so the next AddItem is dropped
    // without disturbing them.
    list->maxRows = 3;
    list->AddItem("Dora");
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[1], L"Борис");
    EXPECT_EQ(list->GetFirstItemText(), std::wstring(L"Anna"));
    list->SelectItem(L"Anna");
    EXPECT_EQ(list->selected, 2) << "the later of two equal rows";
    list->SelectItem(L"Nobody");
    EXPECT_EQ(list->selected, 2);
    EXPECT_EQ(list->GetSelectedText(), std::wstring(L"Anna"));
}

TEST_F(ListBox, RowTextsAreDrawnAsTheyAreInTheirColours) {
    auto w = List(0, "VISIBLE_COUNT='3' FONT_COLOR='255 16 32 48' FONT_SELECTED_COLOR='255 200 210 220'");
    auto* list = As<KC_GUI_LISTBOX>(w);
    // Both texts hold a percent sign, which a printf-style format would interpret. Taken
    // literally, each must give exactly three glyph quads.
    list->AddItem("50%");
    list->AddItem("a%d");
    list->selected = 1;
    const std::vector<KS_VERTEX> q = Drawn(list);
    // The draw order fixes the indexes used below: 0 is the panel, 1 to 3 are row 0, 4 is the
    // selection and 5 to 7 are row 1. The selection comes just before its own row's text, so that
    // text lies on top of it.
    ASSERT_EQ(q.size(), 1u + 3u + 1u + 3u) << "panel, '5' '0' '%', selection, 'a' '%' 'd' (drawn as '?')";
    // Text at the panel's left edge plus a twentieth of its width; row i's
    // line at 70 + 20 i + 10 - 8; the selection centred on row 1.
    EXPECT_FLOAT_EQ(q[1].x, 155.0f);
    // One glyph advance of 8 after the first: 155 + 8.
    EXPECT_FLOAT_EQ(q[2].x, 163.0f);
    EXPECT_FLOAT_EQ(q[1].y, 72.0f);
    EXPECT_FLOAT_EQ(q[4].x, 150.0f);
    // Row 1 spans 90 to 110, so its centre is 100, and a top edge at 90 means a selection quad 20
    // high.
    EXPECT_FLOAT_EQ(q[4].y, 90.0f);
    EXPECT_FLOAT_EQ(q[5].y, 92.0f);
    // The four numbers are alpha, red, green and blue in decimal: 255 16 32 48 becomes FF 10 20
    // 30.
    EXPECT_EQ(q[1].color, 0xFF102030u);
    EXPECT_EQ(q[5].color, 0xFFC8D2DCu);
    list->SetAlpha(0.5f);
    // Only the top byte changes: 0.5 x 255 = 127.5, rounded to 128, which is 0x80.
    EXPECT_EQ(Drawn(list)[1].color, 0x80102030u);

    // "FONT_COLOR" alone colours every row; "FONT_SELECTED_COLOR" wins whatever the order.
    auto one = List(2, "FONT_COLOR='255 1 2 3'");
    EXPECT_EQ(As<KC_GUI_LISTBOX>(one)->selectedColor, 0xFF010203u);
    auto both = List(2, "FONT_SELECTED_COLOR='255 9 9 9' FONT_COLOR='255 1 2 3'");
    EXPECT_EQ(As<KC_GUI_LISTBOX>(both)->color, 0xFF010203u);
    EXPECT_EQ(As<KC_GUI_LISTBOX>(both)->selectedColor, 0xFF090909u);
}

TEST_F(ListBox, XmlKeys) {
    auto w = List(4, "MAX_ROW='2' LEFT_MARGIN='5' UPPER_MARGIN='-3' SLIDER_BTN_DIST='2.5' SLIDER_DISTANCE='9'");
    auto* list = As<KC_GUI_LISTBOX>(w);
    EXPECT_EQ(list->items.size(), 4u) << "the limit is read after the items";
    // Four rows already exceed the limit of 2, so the refusal has to hold for any count at or
    // above the limit; a test for equality would let this row in.
    list->AddItem("x");
    EXPECT_EQ(list->items.size(), 4u);
    EXPECT_EQ(list->maxRows, 2u);
    EXPECT_EQ(list->leftMargin, 5);
    EXPECT_EQ(list->upperMargin, -3);
    EXPECT_FLOAT_EQ(list->sliderButtonDistance, 2.5f);
    EXPECT_EQ(list->drawCount, 3);
    // The temporary list lives until the end of this statement, so the pointer taken from it is
    // still valid for the read.
    EXPECT_EQ(As<KC_GUI_LISTBOX>(List(1))->sliderButtonDistance, 1.5f);
    EXPECT_EQ(Create("<LISTBOX ID='6' LIST_TEXTURE='s' PANEL_TEXTURE='p' FONT='f' FONT_TEXTURE='t'/>"), nullptr)
        << "the slider texture is required";

    // A size before the build changes nothing; after it, everything follows.
    auto sized = List(3, "VISIBLE_COUNT='3'");
    auto* s = As<KC_GUI_LISTBOX>(sized);
    // The new height of 90 over three rows gives 30 each. The panel now spans 55 to 145, so the
    // press at y 144 below falls on row 89 / 30 = 2.
    s->SetSize(80, 90);
    EXPECT_EQ(s->rowHeight, 30);
    EXPECT_EQ(s->hotSpot->a, 80.0f);
    EXPECT_EQ(s->panel->Width(), 80.0f);
    EXPECT_EQ(s->selectionQuad->Width(), 80.0f);
    EXPECT_EQ(s->selectionQuad->Height(), 16.0f) << "the font's line height";
    EXPECT_EQ(PressAt(s, 200, 100 + 44), KEL::GUI_EVENT_PRESS);
    EXPECT_EQ(s->selected, 2);
}

TEST_F(ListBox, DataSetWidgetXmlLoadsFromTheBuiltFolder) {
    MountDataSet("gui");
    MountDataSet("font");
    pugi::xml_document* doc = manager.AcquireXml("data/share/gui value_text_widgets.xml");
    ASSERT_NE(doc, nullptr);
    KCGUI_Root root;
    root.Load(doc->document_element());
    // The document goes back before any check runs, so the names and texts compared below must not
    // depend on it.
    manager.ReleaseXml(doc);
    ASSERT_EQ(root.root->children.size(), 5u);
    root.RestoreResources();
    auto* slider = dynamic_cast<KEL::KC_GUI_SLIDER13*>(root.root->FindById(1));
    auto* simple = dynamic_cast<KEL::KC_GUI_SIMPLE_SLIDER*>(root.root->FindById(2));
    auto* bar = dynamic_cast<KEL::KC_GUI_PROGRESS_BAR*>(root.root->FindById(3));
    auto* box = dynamic_cast<KEL::KC_GUI_LINEBOX*>(root.root->FindById(4));
    auto* list = dynamic_cast<KC_GUI_LISTBOX*>(root.root->FindById(5));
    // A missing id or a widget of another type gives a null cast. The assertion is fatal because
    // everything after it dereferences these pointers.
    ASSERT_TRUE(slider && simple && bar && box && list);
    EXPECT_EQ(slider->knobSize, 32.0f);
    EXPECT_EQ(slider->value, 40.0f);
    ASSERT_NE(slider->valueChanged, nullptr);
    EXPECT_EQ(slider->valueChanged->name, "options.volume");
    EXPECT_EQ(simple->trackHalfWidth, 240.0f);
    EXPECT_EQ(bar->width, 256.0f);
    EXPECT_EQ(box->maxLength, 16u);
    // The font can be read only after RestoreResources has built it.
    EXPECT_GT(box->font->glyphCount, 100);
    EXPECT_EQ(list->items.size(), 6u);
    EXPECT_EQ(list->items[3], L"Дарья");
    EXPECT_EQ(list->rowHeight, 36);
    EXPECT_EQ(list->drawCount, 5);
    root.Draw();
    EXPECT_FALSE(TakeDraws().empty());
    root.ReleaseResources();
    // The root is still alive here, so the zero counts come from ReleaseResources and not from
    // destructors.
    for (const char* t : {"data/share/gui slider13.png", "data/share/gui linebox.png", "data/share/font gui_16.png",
                          "data/share/gui listbox_row.png", "data/share/gui progress_bar.png"}) {
        EXPECT_EQ(RefCount(t), 0) << t;
    }
}

}  // namespace
