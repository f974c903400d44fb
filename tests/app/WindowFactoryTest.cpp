// The game's window factory by "_type", and the localisation of wide labels.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "engine/windows/KCWindow_Simple.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcWindow_Help.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Options.h"
#include "game/screens/gcWindow_Shop.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "tests/app/AppFixture.h"

namespace {

using KELTest::AppFixture;

// Each test gets its own started config, because the factory and the string table are used through
// the running application's context.
class WindowFactory : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config = StartConfig();
    }
    void TearDown() override {
        StopConfig();
        AppFixture::TearDown();
    }
    // Returns what the factory built, owned by the caller, or null when it refuses the
    // description. The document is destroyed on return, so the tests look only at what the window
    // has already taken from it. The parse is checked with EXPECT because ASSERT can't be used in
    // a function that returns a value.
    std::unique_ptr<KCWindow> Make(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        return std::unique_ptr<KCWindow>(gcApp::CreateWindow(doc));
    }
    gcConfig* config = nullptr;
};

// The accepted types come first, then one description for each reason to refuse.
TEST_F(WindowFactory, MakesTheGameTypesItKnowsAndNothingElse) {
    auto simple = Make("<window _type='G_WINDOW_SIMPLE' _name='Fade' layer='9' _position='0.25 0.5' "
                       "_typePosition='2'/>");
    // Fatal on failure, because the next lines read the window through this pointer.
    ASSERT_NE(dynamic_cast<KCWindow_Simple*>(simple.get()), nullptr);
    EXPECT_EQ(simple->name, "Fade");
    EXPECT_EQ(simple->layer, 9);  // described
    auto edit = Make("<window _type='G_WINDOW_EDITBOX' _name='Name'/>");
    EXPECT_NE(dynamic_cast<KCWindow_Editbox*>(edit.get()), nullptr);

    // Capturing starts before the refusals and ends after the loop, so the final check proves that
    // they are silent as well as null. The loop uses EXPECT, so a failure in it can't leave the
    // capture open.
    testing::internal::CaptureStderr();
    const char* refused[] = {
        "<window _type='gg_window_shop' _name='Shop'/>",     // names are compared exactly
        "<window _type='G_WINDOW_SIMPLE'/>",                 // no name
        "<window _name='Fade'/>",                            // no type
        "<window _type='G_WINDOW_CONFIRM' _name='Ask'/>",    // the engine's registry makes those
        "<window _type='GG_WINDOW_NOBODY' _name='Lost'/>",
    };
    for (const char* xml : refused) EXPECT_EQ(Make(xml), nullptr) << xml;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The first six entries check the exact screen class; the last four only check that some window is
// made. A refused type reaches its check as null, which fails both kinds without a crash.
TEST_F(WindowFactory, EveryGameTypeOfTheTableMakesItsScreen) {
    // Every screen of the table is built now: each type makes its class.
    const std::pair<const char*, bool (*)(KCWindow*)> types[] = {
        {"GG_WINDOW_OPTIONS", [](KCWindow* w) { return dynamic_cast<gcWindow_Options*>(w) != nullptr; }},
        {"GG_WINDOW_HELP", [](KCWindow* w) { return dynamic_cast<gcWindow_Help*>(w) != nullptr; }},
        {"GG_WINDOW_TROPHY", [](KCWindow* w) { return dynamic_cast<gcWindow_Trophy*>(w) != nullptr; }},
        {"GG_WINDOW_TROPHY_GET", [](KCWindow* w) { return dynamic_cast<gcWindow_TrophyGet*>(w) != nullptr; }},
        {"GG_WINDOW_SHOP", [](KCWindow* w) { return dynamic_cast<gcWindow_Shop*>(w) != nullptr; }},
        {"GG_WINDOW_OFFERWALL", [](KCWindow* w) { return dynamic_cast<gcWindow_Offerwall*>(w) != nullptr; }},
        {"GG_WINDOW_SUNIME", [](KCWindow* w) { return w != nullptr; }},
        {"GG_WINDOW_HEALTH", [](KCWindow* w) { return w != nullptr; }},
        {"GG_WINDOW_LEVEL", [](KCWindow* w) { return w != nullptr; }},
        {"WindowSidebar", [](KCWindow* w) { return w != nullptr; }},
    };
    for (const auto& [type, isItsClass] : types) {
        // The name is required even though nothing reads it here: a description without one is
        // refused whatever its type.
        auto window = Make(std::string("<window _type='") + type + "' _name='W'/>");
        EXPECT_TRUE(isItsClass(window.get())) << type;
    }
    // The help kind with tabs registers itself; the factory does not know it.
    EXPECT_EQ(Make("<window _type='TWindow_HelpEx' _name='Help'/>"), nullptr);
}

// Covers a label at the top level, one nested in a button, and one whose text has no entry in the
// table.
TEST_F(WindowFactory, LabelsTakeTheirLocalisedTextsAndOtherTextsStay) {
    pugi::xml_document sheet;
    // Each row holds a key in its first cell and the text in its second.
    ASSERT_TRUE(sheet.load_string("<T><Row><Cell><Data>btn_yes</Data></Cell><Cell><Data>Yes</Data></Cell></Row>"
                                  "<Row><Cell><Data>btn_no</Data></Cell><Cell><Data>No</Data></Cell></Row></T>"));
    // Load is given the first Row rather than the enclosing T. Label 3 turning into "No" shows
    // that the rows after it are read too.
    config->context->strings.Load(sheet.document_element().first_child());
    auto window = Make(R"(<window _type='G_WINDOW_SIMPLE' _name='Ask'><GUI>
        <WLABEL ID='1' FONT='f' FONT_TEXTURE='t' TEXT='btn_yes'/>
        <BUTTON5 ID='2' TEXTURE='b.png'><CONTEXT><WLABEL ID='3' FONT='f' FONT_TEXTURE='t' TEXT='btn_no'/>
        <WLABEL ID='4' FONT='f' FONT_TEXTURE='t' TEXT='not a key'/></CONTEXT></BUTTON5></GUI></window>)");
    ASSERT_NE(window, nullptr);
    // The cast is unchecked, so ask only for ids 1, 3 and 4, which are wide labels; id 2 is the
    // button.
    auto label = [&](int id) { return static_cast<KEL::KC_GUI_WLABEL*>(window->gui->root->FindById(id)); };
    ASSERT_NE(label(3), nullptr) << "the nested label was built";
    // Replaces the texts in place: label 1 goes from the key "btn_yes" to "Yes", while label 4
    // finds no key and keeps its own text.
    gcApp::LocalizeGuiTexts(window->gui->root);
    EXPECT_EQ(label(1)->text, L"Yes");
    EXPECT_EQ(label(3)->text, L"No");  // children too
    EXPECT_EQ(label(4)->text, L"not a key");
    gcApp::LocalizeGuiTexts(nullptr);  // nothing
}

}  // namespace
