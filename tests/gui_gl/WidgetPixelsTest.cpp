// The widgets on real pixels: a button in each of its five frames, a
// nine-part panel at two sizes, labels, and the data set's sample widget
// tree. Saved as widget_pixels.png and widget_sample.png in the test's
// working folder.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/platform/KCInputState.h"
#include "tests/support/GLMediaFixture.h"

namespace {

using KELTest::Hex;

class WidgetPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        for (const char* repository : {"gui", "font", "gameplay"}) ASSERT_FALSE(MountDataSet(repository).empty());
    }
    void TearDown() override {
        gui.reset();
        GLMediaFixture::TearDown();
    }

    void Load(const std::string& xml) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        gui = std::make_unique<KEL::KCGUI_Root>();
        gui->Load(doc.document_element());
        gui->RestoreResources();
        renderer->ProcessPendingTextures();
    }
    void DrawAndSave(const char* name) {
        ASSERT_NO_FATAL_FAILURE(Frame([&] { gui->Draw(); }));
        Save(name);
    }

    KCInputState input;
    std::unique_ptr<KEL::KCGUI_Root> gui;
};

std::string Panel9(int id, int x, int y, int w, int h) {
    std::string xml = "<PANEL9 ID='" + std::to_string(id) + "'";
    const char* keys[] = {"TX_1_1", "TX_1_2", "TX_1_3", "TX_2_1", "TX_2_2", "TX_2_3", "TX_3_1", "TX_3_2", "TX_3_3"};
    const char* files[] = {"ul", "up", "ur", "lt", "mid", "rt", "dl", "dn", "dr"};
    for (int i = 0; i < 9; ++i) xml += std::string(" ") + keys[i] + "='data/share/gui panel_" + files[i] + ".png'";
    return xml + "><SIZE>" + std::to_string(w) + " " + std::to_string(h) + "</SIZE><POSITION>" + std::to_string(x) +
           " " + std::to_string(y) + "</POSITION></PANEL9>";
}

TEST_F(WidgetPixels, ButtonFramesNinePartPanelsAndLabels) {
    std::string xml = "<GUI>";
    // Five buttons, one per frame, in a column on the left.
    for (int i = 0; i < 5; ++i) {
        xml += "<BUTTON5 ID='" + std::to_string(i + 1) + "' TEXTURE='data/share/gui button.png'><POSITION>140 " +
               std::to_string(80 + i * 80) + "</POSITION></BUTTON5>";
    }
    xml += Panel9(10, 480, 160, 100, 60) + Panel9(11, 640, 420, 420, 300);
    xml += "<WLABEL ID='20' FONT='data/share/font bold_32.xml' FONT_TEXTURE='data/share/font bold_32.png'"
           " TEXT='Options 100%' FONT_COLOR='FF2E3B55'><POSITION>640 340</POSITION></WLABEL>";
    xml += "<WLABEL ID='21' FONT='data/share/font regular_20.xml' FONT_TEXTURE='data/share/font regular_20.png'"
           " TEXT='Left aligned' HOT_SPOT='3' FONT_COLOR='FF2E3B55'><POSITION>460 420</POSITION></WLABEL>";
    xml += "</GUI>";
    Load(xml);
    for (int i = 0; i < 5; ++i) static_cast<KEL::KC_GUI_BUTTON5*>(gui->root->FindById(i + 1))->SetState(i);
    DrawAndSave("widget_pixels.png");

    // Each button's body shows its frame's colour (the unused frame 3 is drawn as normal).
    const unsigned body[5] = {0x3D8FD1, 0x64A9E3, 0x2B6FA8, 0x3D8FD1, 0xA3ABB5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(At(140, 80 + i * 80 + 6), Hex(body[i])) << "frame " << i;
        EXPECT_EQ(At(140 + 101, 80 + i * 80), Hex(0x444444)) << "one past the frame's width " << i;
    }
    // The small frame: 100 x 60 centred on (480, 160); paper inside, the
    // clear colour just outside, the ink frame line near the edge.
    EXPECT_EQ(At(480, 160), Hex(0xFBF7EF));
    EXPECT_EQ(At(429, 160), Hex(0x444444));
    EXPECT_EQ(At(531, 160), Hex(0x444444));
    EXPECT_EQ(At(480, 129), Hex(0x444444));
    EXPECT_EQ(At(480, 191), Hex(0x444444));
    EXPECT_EQ(At(431, 160), Hex(0x2E3B55));
    // The large frame: 420 x 300 centred on (640, 420); tiled middle and edges.
    EXPECT_EQ(At(640, 560), Hex(0xFBF7EF));
    EXPECT_EQ(At(429, 420), Hex(0x444444));
    EXPECT_EQ(At(851, 420), Hex(0x444444));
    EXPECT_EQ(At(431, 420), Hex(0x2E3B55));
    EXPECT_EQ(At(848, 420), Hex(0x2E3B55));
    EXPECT_EQ(At(640, 271), Hex(0x2E3B55));
    // The centred label's ink lies around (640, 340), the left-aligned one
    // starts at x 460 and runs right.
    EXPECT_GT(DarkPixels(540, 320, 740, 360, 120), 200);
    EXPECT_EQ(DarkPixels(440, 320, 505, 360, 120), 0);
    EXPECT_GT(DarkPixels(460, 408, 580, 432, 150), 80);
    EXPECT_EQ(DarkPixels(436, 408, 458, 432, 150), 0);
}

TEST_F(WidgetPixels, SampleWidgetTreeOfTheDataSet) {
    pugi::xml_document* doc = manager.AcquireXml("data/share/gui widgets.xml");
    ASSERT_NE(doc, nullptr);
    std::ostringstream text;
    doc->save(text);
    manager.ReleaseXml(doc);
    Load(text.str());
    DrawAndSave("widget_sample.png");
    // The frame's paper, the OK button's body and the disabled arrow.
    EXPECT_EQ(At(400, 300), Hex(0xFBF7EF));
    EXPECT_EQ(At(400, 384 + 104 - 10), Hex(0x3D8FD1));
    EXPECT_EQ(At(400 + 110, 384 + 20 - 16), Hex(0xA3ABB5));
    EXPECT_GT(DarkPixels(330, 250, 470, 290, 120), 100) << "the title";
}

}  // namespace
