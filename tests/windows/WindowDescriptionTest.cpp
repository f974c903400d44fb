// Window descriptions: the root element's attributes (types before times and
// position, whatever their order), the children in their order, the click
// sounds and the settings element, and the background.
#include <gtest/gtest.h>

#include "engine/gui/KCGUI_Root.h"
#include "engine/media/G_SPRITE.h"
#include "tests/windows/WindowFixture.h"

namespace {

using KELTest::Describe;

// A row gives the root's attributes and the fields expected from them; what a row leaves out keeps
// its default, such as SH_MOVE_DOWN and 0.5 for the times. The rows also fix some less obvious
// rules: with SH_FADE and SH_MOMENTAL a _timeHide of 3 still ends as 1, the same as _timeShow;
// type names are case-sensitive, so "sh_fade" gives SH_NONE; "_layer" wins over "layer" in either
// order; and "1x" counts as true for _modal.
TEST(WindowDescription, AttributesTable) {
    struct Case {
        const char* attributes;
        int open, close;
        float showTime, hideTime, showDelay, hideDelay;
        int layer;
        bool modal;
    } cases[] = {
        {"", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, false},
        {"_typeOpen='SH_MOMENTAL' _timeShow='2'", SH_MOMENTAL, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, false},
        {"_typeOpen='SH_FADE' _typeClose='SH_MOMENTAL' _timeShow='1' _timeHide='3'", SH_FADE, SH_MOMENTAL, 1, 1, 0, 0, 0, false},
        // The types take effect first, whatever the attribute order.
        {"_timeHide='3' _timeShow='1' _typeClose='SH_MOMENTAL' _typeOpen='SH_FADE'", SH_FADE, SH_MOMENTAL, 1, 1, 0, 0, 0, false},
        {"_timeHide='3' _timeShow='1'", SH_MOVE_DOWN, SH_MOVE_DOWN, 1, 3, 0, 0, 0, false},
        {"_timeShow='1' _timeHide='3'", SH_MOVE_DOWN, SH_MOVE_DOWN, 1, 3, 0, 0, 0, false},
        {"_typeOpen='SH_MOVE_UP' _typeClose='SH_MOVE_LEFT'", SH_MOVE_UP, SH_MOVE_LEFT, 0.5f, 0.5f, 0, 0, 0, false},
        {"_typeOpen='SH_MOVE_RIGHT' _typeClose='sh_fade'", SH_MOVE_RIGHT, SH_NONE, 0.5f, 0.5f, 0, 0, 0, false},
        {"_delayShow='1.5' _delayHide='0.25'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 1.5f, 0.25f, 0, false},
        {"layer='2' _layer='5'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 5, false},
        {"_layer='5' layer='2'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 5, false},
        {"layer='7'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 7, false},
        {"_modal='yes'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, true},
        {"_modal='True'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, true},
        {"_modal='1x'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, true},
        {"_modal='no'", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, false},
        {"_modal=''", SH_MOVE_DOWN, SH_MOVE_DOWN, 0.5f, 0.5f, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto w = Describe(std::string("<window _name='W' ") + c.attributes + "/>");
        EXPECT_EQ(w->name, "W");
        EXPECT_EQ(w->openType, c.open);
        EXPECT_EQ(w->closeType, c.close);
        EXPECT_FLOAT_EQ(w->showTime, c.showTime);
        EXPECT_FLOAT_EQ(w->hideTime, c.hideTime);
        EXPECT_FLOAT_EQ(w->showDelay, c.showDelay);
        EXPECT_FLOAT_EQ(w->hideDelay, c.hideDelay);
        EXPECT_EQ(w->layer, c.layer);
        // Only zero or nonzero is compared, so the exact value stored for a modal window stays
        // open.
        EXPECT_EQ(w->modal != 0, c.modal);
    }
    // Without a _name the window has this default name, spelled exactly so. The root's tag need
    // not be "window" either.
    EXPECT_EQ(Describe("<w/>")->name, "gWidnow");
}

// The target holds the place twice: in pixels of a 1024 x 768 screen and as fractions of it. For
// SCREEN the fractions are given and the pixels follow: 0.25 * 1024 = 256 and 0.75 * 768 = 576.
// For POS_IN_PIX it is the reverse: 256 / 1024 and 192 / 768 are both 0.25. A missing _typePos
// centres the window, while an unknown one works like SCREEN.
TEST(WindowDescription, PositionsByPositionType) {
    struct Case {
        const char* attributes;
        float x, y, fx, fy;
    } cases[] = {
        {"", 512, 384, 0.5f, 0.5f},
        {"_position='0.1 0.2'", 512, 384, 0.5f, 0.5f},  // centred: the position is ignored
        {"_typePos='POS_MIDDLE_SCREEN' _position='0.1 0.2'", 512, 384, 0.5f, 0.5f},
        {"_typePos='SCREEN' _position='0.25 0.75'", 256, 576, 0.25f, 0.75f},
        {"_position='0.25 0.75' _typePos='anything'", 256, 576, 0.25f, 0.75f},
        {"_typePos='SCREEN' _position='0.25'", 0, 0, 0, 0},  // too few numbers: (0, 0)
        // Pixels; the fractions follow the pixel target so the effects can slide it.
        {"_typePos='POS_IN_PIX' _position='256 192'", 256, 192, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto w = Describe(std::string("<window ") + c.attributes + "/>");
        EXPECT_FLOAT_EQ(w->target.position.x, c.x);
        EXPECT_FLOAT_EQ(w->target.position.y, c.y);
        EXPECT_FLOAT_EQ(w->target.auto_x, c.fx);
        EXPECT_FLOAT_EQ(w->target.auto_y, c.fy);
    }
}

// The log records the load steps in the order they run, so comparing the whole vector checks both
// which steps happen and their sequence.
TEST(WindowDescription, ChildrenInTheirOrderSoundsAndSettings) {
    std::vector<std::string> log;
    auto w = Describe(R"(<window _name='W'>
        <SETTINGS a='1'/>
        <settings b='2'/>
        <sounds><x/><item id='3' sound='first'/><item id='4' sound='four'/><other id='3' sound='last'/>
          <item sound='zero'/></sounds>
        <bots><bot><param key='type' value='move'/><param key='gui' value='7'/></bot><bot/></bots>
        <GUI><PROBE ID='7'/><PROBE ID='8'><CONTEXT><PROBE ID='9'/></CONTEXT></PROBE></GUI>
      </window>)", &log);
    // With both spellings present only the lower-case settings element is reported, although
    // SETTINGS stands first. It also comes after the GUI step, although the GUI element is last in
    // the text.
    EXPECT_EQ(log, (std::vector<std::string>{"W:load", "W:loadgui", "W:settings settings"}));
    // Probe 9 sits in the CONTEXT of probe 8, so it is no direct child of the root, yet the search
    // by id reaches it.
    EXPECT_EQ(w->gui->root->children.size(), 2u);
    EXPECT_NE(w->gui->root->FindById(9), nullptr);
    EXPECT_EQ(w->GetClickSound(3), "last") << "a later item with the same id wins, whatever its name";
    EXPECT_EQ(w->GetClickSound(4), "four");
    // An item without an id is stored under 0, and an id with no item gives an empty string.
    EXPECT_EQ(w->GetClickSound(0), "zero");
    EXPECT_EQ(w->GetClickSound(5), "");
    // The empty bot element counts as well, so descriptions match the elements one to one.
    ASSERT_EQ(w->botDescriptions.size(), 2u);
    EXPECT_EQ(w->botDescriptions[0].Find("type")->text, "move");

    // The log is cleared first because loading adds to it. The upper-case spelling works when it
    // stands alone, and without a GUI element there is no loadgui step.
    log.clear();
    auto upper = Describe("<window _name='U'><SETTINGS/></window>", &log);
    EXPECT_EQ(log, (std::vector<std::string>{"U:load", "U:settings SETTINGS"}));
    log.clear();
    auto none = Describe("<window _name='N'/>", &log);
    EXPECT_EQ(log, (std::vector<std::string>{"N:load"}));
}

// Colours are written alpha first, so '255 0 0 0' is opaque black, 0xFF000000. The window is put
// at 10, 20 on purpose: the background must still stand at the screen's centre, 512, 384.
TEST(WindowDescription, BackgroundStandsCentredWithItsColoursAndSize) {
    auto w = Describe(R"(<window _typePos='POS_IN_PIX' _position='10 20'>
        <background START_COLOR='0 0 0 0' END_COLOR='255 0 0 0' SIZE='1024 768'>data/share/gui white.png</background>
      </window>)");
    ASSERT_NE(w->background, nullptr);
    EXPECT_EQ(w->background->file, "data/share/gui white.png");
    EXPECT_EQ(w->backgroundStartColor, 0x00000000u);
    EXPECT_EQ(w->backgroundEndColor, 0xFF000000u);
    EXPECT_EQ(w->background->width, 1024.0f);
    // Vertex 2 is the corner opposite the origin, so it shows the full SIZE.
    EXPECT_EQ(w->background->vertexArray[2].x, 1024.0f);
    EXPECT_EQ(w->background->vertexArray[2].y, 768.0f);
    EXPECT_EQ(w->background->vertexArray[0].color, 0x00000000u) << "every vertex takes the start colour";
    EXPECT_EQ(w->background->mesh.transform->position.x, 512.0f);
    EXPECT_EQ(w->background->mesh.transform->position.y, 384.0f);
    // Half the width of 1024, so the position names the middle of the picture and not its corner.
    EXPECT_EQ(w->background->mesh.transform->pivot.x, 512.0f) << "centred hot spot";
    EXPECT_EQ(w->background->mesh.transform->parent, nullptr) << "it does not move with the window";

    // Without colour attributes both colours are opaque white. The single number in SIZE must not
    // stop the load; the resulting size is not checked.
    auto defaults = Describe("<window><background SIZE='5'>t.png</background></window>");
    EXPECT_EQ(defaults->backgroundStartColor, 0xFFFFFFFFu);
    EXPECT_EQ(defaults->backgroundEndColor, 0xFFFFFFFFu);
}

}  // namespace
