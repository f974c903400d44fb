// Panels: hover, press, click and drag with the grab offset kept; the
// nine-part layout with its minimum size and tiling; restore, restore,
// release leaving every texture's count as it was, for every widget kind;
// the data set's sample widget tree.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/KS_CALLBACK.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_CHECKBOX5.h"
#include "engine/gui/KC_GUI_CHECKBOX_IOS.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_PANEL.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/render/KCQuad.h"
#include "tests/gui/WidgetFixture.h"

namespace {

using KEL::KC_GUI_PANEL;
using KEL::KC_GUI_PANEL9;
using Widgets = KELTest::WidgetFixture;

// The SIZE child sets the width at load time, but the first restore replaces it with the 16 x 16
// pixels of the texture. A size that has to last must therefore be set after that restore.
TEST_F(Widgets, PanelTakesItsTextureSizeAtTheFirstRestore) {
    auto* panel = static_cast<KC_GUI_PANEL*>(
        Load("<PANEL ID='1' TEXTURE='data/share/gui panel_mid.png'><SIZE>300 200</SIZE></PANEL>"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 300.0f);
    EXPECT_TRUE(panel->movable);
    gui->RestoreResources();
    EXPECT_EQ(panel->width, 16.0f);
    EXPECT_EQ(panel->height, 16.0f);
    // After the restore SetSize carries the new size through to the quad, the pivot and the hot
    // spot. The pivot sits at half the size, 80 / 2 = 40, while the hot spot's b holds the full
    // height.
    panel->SetSize(120, 80);
    EXPECT_FLOAT_EQ(panel->quad->Width(), 120.0f);
    EXPECT_FLOAT_EQ(panel->transform->pivot.y, 40.0f);
    EXPECT_FLOAT_EQ(panel->hotSpot->b, 80.0f);
    // An ID alone is not enough: without a TEXTURE attribute the element yields null.
    EXPECT_EQ(Load("<PANEL ID='1'/>"), nullptr);
}

TEST_F(Widgets, MovablePanelFollowsThePointerKeepingItsGrabOffset) {
    // The callback is a lambda without captures, as a plain function pointer requires, so it can
    // only reach a static counter. The counter is reset because a static outlives one run of the
    // test.
    static int grabs = 0;
    grabs = 0;
    // Two scripts name the same event. The checks below show that the later one wins and that the
    // callback's user pointer is the panel itself.
    auto* panel = static_cast<KC_GUI_PANEL*>(Load(
        "<PANEL ID='1' TEXTURE='data/share/gui panel_mid.png'><POSITION>200 200</POSITION>"
        "<SCRIPTS><S EVENT='GRAB'>first</S><S EVENT='GRAB'>second</S></SCRIPTS></PANEL>"));
    ASSERT_NE(panel->dragCallback, nullptr);
    EXPECT_EQ(panel->dragCallback->name, "second");
    EXPECT_EQ(panel->dragCallback->user, panel);
    // Adding the id instead of one also proves that the right object came through the pointer. The
    // id is 1, so the sum equals the number of calls.
    panel->dragCallback->fn = [](void* p) {
        grabs += static_cast<KC_GUI_PANEL*>(p)->event.id;
        return 0;
    };
    gui->RestoreResources();
    // This must follow the restore, which would otherwise shrink the panel to 16 px. At 200, 200
    // it now spans 150 to 250 on both axes, so a pointer at 210 is over it.
    panel->SetSize(100, 100);

    // The codes are 3 for entering, 4 for leaving, 7 for a press, 8 for the click on release, 9
    // for a drag and 0 for no answer. Press and release ignore x and y and act where the last move
    // left the pointer. The first grab at 210 with the panel at 200 gives an offset of 10, so the
    // move to 250, 230 puts the panel at 240, 230.
    struct Step {
        const char* action;
        float x, y;
        int code;
        float px, py;  // the panel's position after the step
        bool dragging;
    } steps[] = {
        {"move", 210, 200, 3, 200, 200, false},
        {"rpress", 0, 0, 0, 200, 200, false},    // only the left button grabs
        {"press", 0, 0, 7, 200, 200, true},      // 10 px right of the position
        {"move", 250, 230, 9, 240, 230, true},
        {"move", 280, 260, 9, 270, 260, true},
        {"release", 0, 0, 8, 270, 260, false},
        {"move", 290, 260, 0, 270, 260, false},
        {"move", 400, 400, 4, 270, 260, false},
        {"press", 0, 0, 0, 270, 260, false},     // not over it
        {"release", 0, 0, 0, 270, 260, false},
        // The hover test runs before the drag step: a fast move leaves the
        // panel's old rectangle (the leave is replaced by the drag code) and
        // a release then is not over it, so the drag goes on until a
        // release over the panel.
        {"move", 300, 270, 3, 270, 260, false},
        {"press", 0, 0, 7, 270, 260, true},      // grabbed 30, 10 from the position
        {"move", 500, 500, 9, 470, 490, true},
        {"release", 0, 0, 0, 470, 490, true},
        {"move", 510, 500, 9, 480, 490, true},   // back over it
        {"release", 0, 0, 8, 480, 490, false},
    };
    // The steps form one sequence: each starts from the hover, drag and position state the step
    // before it left, so a row cannot be moved or dropped alone.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_EQ(Perform(s.action, s.x, s.y), s.code);
        EXPECT_EQ(panel->transform->position.x, s.px);
        EXPECT_EQ(panel->transform->position.y, s.py);
        EXPECT_EQ(panel->dragging, s.dragging);
    }
    // These values come from the second grab, 300 - 270 = 30 and 270 - 260 = 10, and they stay in
    // place after the release.
    EXPECT_EQ(panel->grabX, 30);
    EXPECT_EQ(panel->grabY, 10);
    EXPECT_EQ(grabs, 4) << "the drag callback runs on every drag move";
}

TEST_F(Widgets, FixedPanelClicksButNeverDrags) {
    auto* panel = static_cast<KC_GUI_PANEL*>(
        Load("<PANEL ID='1' TEXTURE='data/share/gui panel_mid.png' MOVABLE='no'><POSITION>50 50</POSITION></PANEL>"));
    gui->RestoreResources();
    EXPECT_FALSE(panel->movable);
    // No size is set after the restore, so the panel is 16 px wide and spans 42 to 58. The move to
    // 55 stays inside it and answers 0, neither a new enter nor a drag, and the move to 80 leaves
    // it.
    const std::vector<std::pair<std::string, int>> steps = {
        {"move", 3}, {"press", 7}, {"move", 0}, {"release", 8}, {"move", 4}};
    // The zeros belong to the press and the release, which do not use the coordinate.
    const float xs[] = {50, 0, 55, 0, 80};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Perform(steps[i].first, xs[i], 50), steps[i].second) << i;
        EXPECT_EQ(panel->transform->position.x, 50.0f);
    }
}

// The data set's frame: 24 x 24 corners, edges 24 thick and 16 long, a
// 16 x 16 middle.
std::string Panel9(const std::string& extra, const std::string& children) {
    std::string xml = "<PANEL9 ID='3'";
    // Both arrays run row by row in the same order and are paired by index, so i = 5 gives TX_2_3
    // the rt file. Reordering one alone would put textures on the wrong pieces.
    const char* keys[] = {"TX_1_1", "TX_1_2", "TX_1_3", "TX_2_1", "TX_2_2", "TX_2_3", "TX_3_1", "TX_3_2", "TX_3_3"};
    const char* files[] = {"ul", "up", "ur", "lt", "mid", "rt", "dl", "dn", "dr"};
    for (int i = 0; i < 9; ++i) xml += std::string(" ") + keys[i] + "='data/share/gui panel_" + files[i] + ".png'";
    // The first argument lands among the attributes and the second between the tags. The position
    // at 400, 300 is fixed, and the expected coordinates in the tests below rely on it.
    return xml + " " + extra + "><POSITION>400 300</POSITION>" + children + "</PANEL9>";
}

TEST_F(Widgets, NinePartLayoutWithItsMinimum) {
    // The minimum is two corners, 24 + 24 = 48, on each axis, and the middle gets what remains. A
    // size of 100 x 60 leaves 52 x 12; a width of 10 is raised to 48 and leaves a middle of width
    // 0.
    struct Case {
        const char* size;  // SIZE child, or none
        float width, height, middleW, middleH;
    } cases[] = {
        {"", 48, 48, 0, 0},
        {"<SIZE>100 60</SIZE>", 100, 60, 52, 12},
        {"<SIZE>10 200</SIZE>", 48, 200, 0, 152},  // below the minimum: clamped
        {"<SIZE>0 0</SIZE>", 48, 48, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto* panel = static_cast<KC_GUI_PANEL9*>(Load(Panel9("", c.size)));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->movable);
        panel->Draw();
        EXPECT_TRUE(TakeDraws().empty()) << "drawn only once built";
        gui->RestoreResources();
        EXPECT_EQ(panel->minimumWidth, 48.0f);
        EXPECT_EQ(panel->width, c.width);
        EXPECT_EQ(panel->height, c.height);
        // The middle piece may shrink to nothing but never goes negative, which is what the clamp
        // to the minimum guarantees.
        KCQuad* mid = panel->pieces[KC_GUI_PANEL9::TX_2_2];
        EXPECT_EQ(mid->Width(), c.middleW);
        EXPECT_EQ(mid->Height(), c.middleH);
        // The top edge repeats its 16 px texture across the middle's width.
        EXPECT_FLOAT_EQ(panel->pieces[KC_GUI_PANEL9::TX_1_2]->vertexArray[1].u, c.middleW / 16.0f);
        // The left edge repeats downwards in the same way. Vertex 3 is the bottom-left one, so its
        // v holds the repeat count: a middle 152 px high gives 152 / 16 = 9.5.
        EXPECT_FLOAT_EQ(panel->pieces[KC_GUI_PANEL9::TX_2_1]->vertexArray[3].v, c.middleH / 16.0f);

        // Drawn in piece order, the frame centred on the widget position.
        panel->visible = false;  // not tested by this class
        panel->Draw();
        std::vector<KS_VERTEX> v;
        // Draws may be split or merged by texture, so the vertices are joined into one list. With
        // four vertices to a piece, piece k starts at index 4 * k and nine pieces make 36.
        for (const auto& d : TakeDraws()) v.insert(v.end(), d.vertices.begin(), d.vertices.end());
        ASSERT_EQ(v.size(), 36u);
        // For the 100 x 60 case the frame starts at 400 - 50 = 350 and 300 - 30 = 270.
        const float left = 400 - c.width / 2, top = 300 - c.height / 2;
        EXPECT_FLOAT_EQ(v[0].x, left);                         // TX_1_1 top-left
        EXPECT_FLOAT_EQ(v[0].y, top);
        EXPECT_FLOAT_EQ(v[4 * 4].x, left + 24);                // TX_2_2 top-left
        EXPECT_FLOAT_EQ(v[4 * 4].y, top + 24);
        EXPECT_FLOAT_EQ(v[8 * 4 + 2].x, left + c.width);       // TX_3_3 bottom-right
        EXPECT_FLOAT_EQ(v[8 * 4 + 2].y, top + c.height);
        EXPECT_FLOAT_EQ(v[2 * 4 + 0].x, left + c.width - 24);  // TX_1_3 top-left
    }
    // The loop's pointer is out of scope, but the tree still holds a panel that has been restored,
    // which SetSize needs in order to lay out its pieces.
    auto* panel = static_cast<KC_GUI_PANEL9*>(gui->root->children[0]);
    // SetSize clamps to the same minimum as loading does.
    panel->SetSize(10, 10);
    EXPECT_EQ(panel->width, 48.0f);
    EXPECT_EQ(panel->height, 48.0f);
    // One pixel above the minimum height is accepted. The middle becomes 200 - 48 = 152 wide,
    // while the hot spot covers the full 200.
    panel->SetSize(200, 49);
    EXPECT_EQ(panel->pieces[KC_GUI_PANEL9::TX_2_2]->Width(), 152.0f);
    EXPECT_EQ(panel->hotSpot->a, 200.0f);

    // Listed in piece order. Corners are drawn at their own size and need no wrapping, the top and
    // bottom edges repeat along u, the left and right edges along v, and the middle along both.
    const KS_RENDER_STATE wrap[9] = {0, KEL::RS_WRAP_U, 0, KEL::RS_WRAP_V, KEL::RS_WRAP_U | KEL::RS_WRAP_V,
                                     KEL::RS_WRAP_V, 0, KEL::RS_WRAP_U, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(panel->pieces[i]->state & (KEL::RS_WRAP_U | KEL::RS_WRAP_V), wrap[i]) << i;
        // The pieces hang from the panel's transform, so moving the panel moves the whole frame
        // without a new layout.
        EXPECT_EQ(panel->pieces[i]->transform->parent, panel->transform);
    }
}

TEST_F(Widgets, NinePartPanelWithoutTexturesDrawsNineDefaultPieces) {
    auto* panel = static_cast<KC_GUI_PANEL9*>(Load("<PANEL9 ID='3'/>"));
    gui->RestoreResources();
    // Two default corners give the minimum, 16 + 16 = 32.
    EXPECT_EQ(panel->minimumWidth, 32.0f) << "the default texture is 16 x 16";
    panel->Draw();
    int pieces = 0;
    // All pieces share one texture and may arrive in fewer than nine draws, so quads are counted
    // from the vertices, four to each.
    for (const auto& d : TakeDraws()) {
        EXPECT_EQ(d.texture, renderer.defaultTexture->texture);
        pieces += static_cast<int>(d.vertices.size() / 4);
    }
    EXPECT_EQ(pieces, 9);
}

TEST_F(Widgets, NinePartPanelHitAreaCoversTheFrame) {
    auto* panel = static_cast<KC_GUI_PANEL9*>(Load(Panel9("MOVABLE='1'", "<SIZE>100 60</SIZE>")));
    gui->RestoreResources();
    EXPECT_TRUE(panel->movable);
    // Every corner of the frame, one pixel inside and outside.
    struct Case {
        float x, y;
        int code;
    } cases[] = {
        {449, 329, 3}, {451, 329, 4}, {351, 271, 3}, {349, 271, 4}, {351, 329, 3}, {351, 331, 4},
        {449, 271, 3}, {449, 269, 4}, {400, 300, 3},
    };
    // The frame spans 350 to 450 and 270 to 330. Inside and outside points alternate because a
    // code is only answered when the hover changes; two inside points in a row would give 0 for
    // the second. The last point leaves the pointer over the panel for the press.
    for (const Case& c : cases) EXPECT_EQ(Move(c.x, c.y), c.code) << c.x << "," << c.y;
    EXPECT_EQ(Press(), 7);
    // The press happened exactly at the panel's position, so the grab offset is zero and the panel
    // lands on the pointer.
    EXPECT_EQ(Move(420, 310), 9);
    EXPECT_EQ(panel->transform->position.x, 420.0f);
    EXPECT_EQ(Release(), 8);
}

TEST_F(Widgets, RestoreRestoreReleaseLeavesEveryTextureCountWhereItStarted) {
    struct Case {
        std::string xml;
        std::vector<std::string> textures;
    } cases[] = {
        {"<BUTTON5 ID='1' TEXTURE='data/share/gui button.png'/>", {"data/share/gui button.png"}},
        {"<CHECKBOX ID='1' TEXTURE='data/share/gui checkbox.png'/>", {"data/share/gui checkbox.png"}},
        {"<CHECKBOX_IOS ID='1' TX_PANEL='data/share/gui switch_panel.png' TX_BTN='data/share/gui switch_knob.png'/>",
         {"data/share/gui switch_panel.png", "data/share/gui switch_knob.png"}},
        {"<IMAGE ID='1' TEXTURE='data/share/gameplay cell_cross.png'><ANIMATION grid='4 2' frames='8'/></IMAGE>",
         {"data/share/gameplay cell_cross.png"}},
        {"<WLABEL ID='1' FONT='data/share/font regular_20.xml' FONT_TEXTURE='data/share/font regular_20.png' TEXT='x'/>",
         {"data/share/font regular_20.png", "data/share/font regular_20.xml"}},
        {"<PANEL ID='1' TEXTURE='data/share/gui panel_mid.png'/>", {"data/share/gui panel_mid.png"}},
        {Panel9("", ""),
         {"data/share/gui panel_ul.png", "data/share/gui panel_up.png", "data/share/gui panel_mid.png",
          "data/share/gui panel_dr.png"}},
        // A tree of several kinds sharing a texture.
        {"<PANEL ID='1' TEXTURE='data/share/gui panel_mid.png'><CONTEXT>"
         "<BUTTON5 ID='2' TEXTURE='data/share/gui button.png'/><BUTTON5 ID='3' TEXTURE='data/share/gui button.png'/>"
         "<PANEL ID='4' TEXTURE='data/share/gui panel_mid.png'/></CONTEXT></PANEL>",
         {"data/share/gui button.png", "data/share/gui panel_mid.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        ASSERT_NE(Load(c.xml), nullptr);
        // The start is read after loading, so references taken by loading belong to the baseline.
        // The restored counts are recorded rather than fixed, since a texture shared by several
        // widgets may be held more than once.
        std::map<std::string, int> start, restored;
        for (const std::string& t : c.textures) start[t] = RefCount(t);
        gui->RestoreResources();
        for (const std::string& t : c.textures) restored[t] = RefCount(t);
        // A restore without a release in between must not take further references.
        gui->RestoreResources();
        for (const std::string& t : c.textures) EXPECT_EQ(RefCount(t), restored[t]) << t << " after the second restore";
        gui->ReleaseResources();
        for (const std::string& t : c.textures) EXPECT_EQ(RefCount(t), start[t]) << t << " after the release";
        // A second release must not give back references the tree no longer holds, or the count
        // would fall below its start.
        gui->ReleaseResources();
        for (const std::string& t : c.textures) EXPECT_EQ(RefCount(t), start[t]) << t << " after a second release";
        // Restored again after a release: the references come back once.
        gui->RestoreResources();
        gui->RestoreResources();
        for (const std::string& t : c.textures) EXPECT_EQ(RefCount(t), restored[t]) << t << " restored again";
        // The tree is deleted while still restored, so its destruction has to return the
        // references without a release call.
        gui.reset();
        for (const std::string& t : c.textures) EXPECT_EQ(RefCount(t), start[t]) << t << " after deleting the tree";
    }
}

TEST_F(Widgets, RestoredLevelsAreGroupedByTextureSoEachTextureIsOneBatch) {
    const std::string label =
        "<WLABEL ID='%' FONT='data/share/font regular_20.xml' FONT_TEXTURE='data/share/font regular_20.png' TEXT='Play'/>";
    // The string is taken by value, so the template stays unchanged for the next label. Only the
    // first percent sign is replaced, and one must be present, as replace throws when find returns
    // npos.
    auto with = [](std::string xml, int id) { return xml.replace(xml.find('%'), 1, std::to_string(id)); };
    std::string xml = "<PANEL ID='1' TEXTURE='data/share/gui panel_mid.png'><SIZE>400 300</SIZE><CONTEXT>";
    // Buttons, labels and images are interleaved on purpose, so a level kept in this order would
    // change texture again and again. Even rounds use the square image and odd ones the cross.
    for (int i = 0; i < 4; ++i) {
        xml += "<BUTTON5 ID='" + std::to_string(10 + i) + "' TEXTURE='data/share/gui button.png'/>" + with(label, 20 + i) +
               "<IMAGE ID='" + std::to_string(30 + i) + "' TEXTURE='data/share/gameplay cell_" +
               (i % 2 ? "cross" : "square") + ".png'><ANIMATION grid='4 2' frames='8'/></IMAGE>";
    }
    Load(xml + "</CONTEXT></PANEL>");
    // Runs of equal textures along the level.
    auto runs = [&] {
        int n = 0;
        KS_TEXTURE* last = nullptr;
        for (std::size_t i = 0; i < gui->levels[1].size(); ++i) {
            KS_TEXTURE* t = gui->levels[1][i]->GetTexture();
            // The first widget is counted on its own because its texture may be null, which equals
            // the initial value of last and would hide the first run.
            if (i == 0 || t != last) ++n;
            last = t;
        }
        return n;
    };
    ASSERT_EQ(gui->levels[1].size(), 12u);
    // Two runs show that the level is grouped even before textures exist. In document order the
    // images would split it into eight runs.
    EXPECT_EQ(runs(), 2) << "before the first restore: no texture, and the images' default one";
    gui->RestoreResources();
    EXPECT_EQ(runs(), 4) << "buttons, labels, and the images of each texture";
    EXPECT_EQ(gui->levels[1][0]->event.id, 10) << "the groups keep the order of their first widgets";
    gui->Draw();
    EXPECT_EQ(TakeDraws().size(), 1u + 1u + 1u + 2u) << "panel, buttons, labels, two image textures";
}

TEST_F(Widgets, SampleWidgetTreeOfTheDataSetLoads) {
    pugi::xml_document* doc = manager.AcquireXml("data/share/gui widgets.xml");
    ASSERT_NE(doc, nullptr);
    gui = std::make_unique<KEL::KCGUI_Root>();
    gui->Load(doc->document_element());
    // The document is given back as soon as the tree is built, and all checks after this point
    // work on the widgets alone.
    manager.ReleaseXml(doc);
    const std::map<int, int> types = {{100, KEL::GUI_TYPE_PANEL9},  {101, KEL::GUI_TYPE_WLABEL},
                                      {102, KEL::GUI_TYPE_CHECKBOX5}, {103, KEL::GUI_TYPE_WLABEL},
                                      {104, KEL::GUI_TYPE_WLABEL},  {105, KEL::GUI_TYPE_CHECKBOX_IOS},
                                      {106, KEL::GUI_TYPE_BUTTON5}, {107, KEL::GUI_TYPE_IMAGE},
                                      {108, KEL::GUI_TYPE_BUTTON5}, {109, KEL::GUI_TYPE_BUTTON5},
                                      {110, KEL::GUI_TYPE_WLABEL},  {120, KEL::GUI_TYPE_PANEL}};
    for (const auto& [id, type] : types) {
        KEL::KC_GUI_OBJECT* w = gui->root->FindById(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(w->type, type) << id;
    }
    ASSERT_EQ(gui->levels.size(), 4u);  // with the trailing empty level
    // The three levels add up to 2 + 9 + 1 = 12, the number of ids in the table above.
    EXPECT_EQ(gui->levels[0].size(), 2u);
    EXPECT_EQ(gui->levels[1].size(), 9u);
    EXPECT_EQ(gui->levels[2].size(), 1u);
    EXPECT_EQ(static_cast<KEL::KC_GUI_BUTTON5*>(gui->root->FindById(108))->state, 4);
    EXPECT_FALSE(static_cast<KC_GUI_PANEL*>(gui->root->FindById(120))->movable);

    gui->RestoreResources();
    for (int id : {101, 103, 104, 110}) EXPECT_TRUE(static_cast<KEL::KC_GUI_WLABEL*>(gui->root->FindById(id))->loaded) << id;
    // Widgets can also draw with the default texture, so output alone would not prove that the
    // files were found.
    EXPECT_TRUE(KEL::IsRealTexture(gui->root->FindById(107)->GetTexture()));
    for (KCQuad* piece : static_cast<KC_GUI_PANEL9*>(gui->root->FindById(100))->pieces) {
        EXPECT_TRUE(KEL::IsRealTexture(piece->texture));
    }
    EXPECT_EQ(static_cast<KC_GUI_PANEL9*>(gui->root->FindById(100))->width, 420.0f);
    gui->Draw();
    EXPECT_FALSE(TakeDraws().empty());
    gui->ReleaseResources();
    // The tree was the only holder of these textures, so the counts must drop to zero.
    for (const char* t : {"data/share/gui button.png", "data/share/gui checkbox.png", "data/share/gui panel_mid.png",
                          "data/share/font bold_32.png", "data/share/gameplay block.png"}) {
        EXPECT_EQ(RefCount(t), 0) << t;
    }
}

}  // namespace
