// The page-number widget: its loader, the step buttons' disabled frames at
// the first and last page, steps and the page callback, the answer that is
// no control click, the dots' row and halves, and balanced resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/media/G_SPRITE.h"
#include "engine/render/KCQuad.h"
#include "tests/gui/WidgetFixture.h"

namespace {

using KEL::KC_GUI_BUTTON5;
using PageNumber = KELTest::WidgetFixture;

// Centred on (512, 600); the arrow strips are 280 x 56 (56 x 56 frames),
// the buttons 120 px either side; the dots texture is 40 x 20.
constexpr const char* kWidget = R"(<PAGE_NUMBER ID='50' FILE='data/share/gui page_dots.png'>
  <POSITION>512 600</POSITION>
  <BUTTONS>
    <B ID='51' TEXTURE='data/share/gui arrow_prev.png'><TRANSFORM>-120 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></B>
    <B ID='52' TEXTURE='data/share/gui arrow_next.png'><TRANSFORM>120 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></B>
  </BUTTONS>
</PAGE_NUMBER>)";

// Recovers the frame from the left texture edge of a strip of five: frame 4 begins at 224 / 280 =
// 0.8, and 0.8 x 5 + 0.5 = 4.5 is cut to 4. The added half keeps a slightly low float from falling
// to the frame before.
int Frame(const KC_GUI_BUTTON5* b) { return static_cast<int>(b->quad->vertexArray[0].u * 5.0f + 0.5f); }

// Notes the page the widget shows at the moment of each callback, so the lists compared below also
// prove that the page has changed before the callback runs. The callback is a plain function with
// a user pointer, hence the static method; widget must be set before the first click.
struct Calls {
    std::vector<int> pages;
    KCGUI_PageNumber* widget = nullptr;
    static void Record(void* user) {
        auto* self = static_cast<Calls*>(user);
        self->pages.push_back(self->widget->page.dots.currentPage);
    }
};

TEST_F(PageNumber, LoaderReadsFileFlagAndButtonsAndRequiresAnId) {
    auto* widget = dynamic_cast<KCGUI_PageNumber*>(Load(kWidget));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->event.id, 50);
    EXPECT_EQ(widget->type, 0);
    EXPECT_TRUE(widget->page.drawPagination);
    EXPECT_EQ(widget->page.dots.sprite->file, "data/share/gui page_dots.png");
    EXPECT_EQ(widget->page.dots.transform.parent, widget->transform);
    EXPECT_EQ(widget->page.previous->event.id, 51);
    EXPECT_EQ(widget->page.next->textureName, "data/share/gui arrow_next.png");
    // The button's position is relative to the widget, which puts it at 512 + 120 = 632 on the
    // screen, the x that the clicks in the next test use.
    EXPECT_EQ(widget->page.next->transform->parent, widget->transform);
    EXPECT_EQ(widget->page.next->transform->position.x, 120.0f);
    // A walk over the children does not reach the buttons, so the widget itself has to pass input,
    // drawing and resources on to them.
    EXPECT_TRUE(widget->children.empty()) << "the buttons are not children";
    EXPECT_EQ(widget->transform->position.x, 512.0f) << "the common keys are read";

    EXPECT_EQ(Load("<PAGE_NUMBER FILE='x'/>"), nullptr);
    // Tag names are accepted in lower case, and the elements inside BUTTONS may have any name: the
    // first one is the previous button by its place alone.
    auto* bare = dynamic_cast<KCGUI_PageNumber*>(Load("<page_number ID='3' DRAW_PAGINATION='no'><BUTTONS><ONE ID='4'/></BUTTONS></page_number>"));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->page.drawPagination);
    EXPECT_EQ(bare->page.previous->event.id, 4);
    EXPECT_EQ(bare->page.next->event.id, 0) << "a missing element gives a button with id 0";
    EXPECT_EQ(bare->page.next->textureName, "");
}

TEST_F(PageNumber, ButtonsStepThePageAndShowTheirDisabledFramesAtTheEnds) {
    auto* widget = dynamic_cast<KCGUI_PageNumber*>(Load(kWidget));
    ASSERT_NE(widget, nullptr);
    gui->RestoreResources();
    Calls calls;
    calls.widget = widget;
    widget->page.callback = {&calls, &Calls::Record};
    KC_GUI_BUTTON5* previous = widget->page.previous;
    KC_GUI_BUTTON5* next = widget->page.next;

    // The callback is already set, yet after the first click the record holds only that click's
    // page: SetPages does not call it.
    widget->SetPages(3, 0);
    EXPECT_EQ(previous->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(Frame(previous), 4);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kNormal);

    // A click on the next button: page 1, the callback, both frames 0, and
    // an answer of code 0 that is no control click.
    EXPECT_EQ(Move(632, 600), 0);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kHover);
    EXPECT_EQ(Press(), 0);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kPressed);
    // The release is dispatched by hand because the identity of the answering event matters here,
    // and a bare code of 0 would not show it.
    input.keys[1] = 255;
    KS_GUI_EVENT* answer = gui->root->DispatchRelease();
    // The button goes back up so that the next Press starts from a released state.
    input.keys[1] = 0;
    ASSERT_EQ(answer, &widget->event);
    EXPECT_EQ(answer->code, 0);
    EXPECT_EQ(widget->page.dots.currentPage, 1);
    EXPECT_EQ(calls.pages, std::vector<int>{1});
    // Page 1 of 0 to 2 is neither end, so the previous button has left its disabled frame.
    EXPECT_EQ(Frame(previous), 0);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kHover) << "the move walk after the step finds the pointer over it";

    // On to the last page: the next button is disabled and cannot be pressed.
    Press();
    Release();
    EXPECT_EQ(widget->page.dots.currentPage, 2);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(Frame(next), 4);
    EXPECT_EQ(Press(), 0);
    EXPECT_EQ(Release(), 0);
    EXPECT_EQ(widget->page.dots.currentPage, 2);
    // The click on the disabled button added nothing to the record.
    EXPECT_EQ(calls.pages, (std::vector<int>{1, 2}));

    // Back on the previous button to the first page, where it is disabled.
    Move(392, 600);
    // Three clicks for two steps: the first two lead from page 2 to 1 and 0, and the third meets a
    // button that is disabled by then, so the record gains only 1 and 0.
    for (int i = 0; i < 3; ++i) {
        Press();
        Release();
    }
    EXPECT_EQ(widget->page.dots.currentPage, 0);
    EXPECT_EQ(calls.pages, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(previous->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_TRUE(previous->enabled) << "disabled by its frame, not its flag";

    // One page: both disabled; no callback without a record.
    widget->page.callback = {};
    widget->SetPages(1, 0);
    EXPECT_EQ(previous->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(next->state, KC_GUI_BUTTON5::kDisabled);
}

TEST_F(PageNumber, DotsAreARowOfHalvesCentredOnTheWidget) {
    auto* widget = dynamic_cast<KCGUI_PageNumber*>(Load(kWidget));
    ASSERT_NE(widget, nullptr);
    gui->RestoreResources();
    EXPECT_EQ(widget->page.dots.sprite->width, 20.0f) << "half of the 40 px texture";
    EXPECT_EQ(widget->page.dots.sprite->hotSpot, 3);

    // The row is centred on x 512: four dots of 20 are 80 wide and start at 512 - 40 = 472, three
    // are 60 wide and start at 482. With one page or none no dot is drawn, so the last column is
    // not read in those cases.
    struct Case {
        int count, current;
        std::size_t dots;
        float firstLeft;
    } cases[] = {{4, 2, 4, 512.0f - 40.0f}, {3, 0, 3, 512.0f - 20.0f}, {1, 0, 0, 0.0f}, {0, 0, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        widget->SetPages(c.count, c.current);
        // Discards whatever was recorded earlier, so that only the dots' own quads are counted.
        TakeDraws();
        widget->page.dots.Draw();
        std::vector<KS_VERTEX> quads;
        for (const auto& d : TakeDraws()) quads.insert(quads.end(), d.vertices.begin(), d.vertices.end());
        ASSERT_EQ(quads.size(), 4 * c.dots);
        for (std::size_t i = 0; i < c.dots; ++i) {
            const KS_VERTEX& topLeft = quads[4 * i];
            EXPECT_FLOAT_EQ(topLeft.x, c.firstLeft + 20.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(topLeft.y, 590.0f) << "middle-left pivot";
            EXPECT_FLOAT_EQ(quads[4 * i + 1].x - topLeft.x, 20.0f);
            // The texture holds two dots side by side: the current page takes the left half, u 0
            // to 0.5, and the others take the right half, 0.5 to 1.
            EXPECT_FLOAT_EQ(topLeft.u, static_cast<int>(i) == c.current ? 0.0f : 0.5f);
            EXPECT_FLOAT_EQ(quads[4 * i + 1].u, static_cast<int>(i) == c.current ? 0.5f : 1.0f);
        }
    }

    // Draw: the dots only when pagination is drawn, then both buttons; nothing when hidden.
    widget->SetPages(2, 0);
    TakeDraws();
    widget->Draw();
    std::size_t vertices = 0;
    for (const auto& d : TakeDraws()) vertices += d.vertices.size();
    // Two dots and two buttons are four quads of four vertices; without the dots, 8 vertices
    // remain.
    EXPECT_EQ(vertices, 16u);
    widget->page.drawPagination = false;
    widget->Draw();
    vertices = 0;
    for (const auto& d : TakeDraws()) vertices += d.vertices.size();
    EXPECT_EQ(vertices, 8u);
    widget->SetVisible(false);
    widget->Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(PageNumber, RestoreRestoreReleaseLeavesEveryCountWhereItStarted) {
    const char* textures[] = {"data/share/gui page_dots.png", "data/share/gui arrow_prev.png",
                              "data/share/gui arrow_next.png"};
    auto* widget = dynamic_cast<KCGUI_PageNumber*>(Load(kWidget));
    ASSERT_NE(widget, nullptr);
    gui->RestoreResources();
    std::vector<int> restored;
    for (const char* t : textures) restored.push_back(RefCount(t));
    // A second restore must not take further references, or the single release below would leave
    // the counts above zero.
    gui->RestoreResources();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(RefCount(textures[i]), restored[i]) << textures[i];
    gui->ReleaseResources();
    for (const char* t : textures) EXPECT_EQ(RefCount(t), 0) << t;
    gui->RestoreResources();
    // The width comes out as half the texture again after a full release, not as half of the
    // earlier 20.
    EXPECT_EQ(widget->page.dots.sprite->width, 20.0f);
    widget->SetAlphaRecursive(0.5f);
    // The shift leaves the alpha byte: 0.5 x 255 = 127.5, rounded to 128. The fade reaches the
    // button although it is not among the children.
    EXPECT_EQ(widget->page.next->quad->vertexArray[0].color >> 24, 128u);
    EXPECT_EQ(widget->page.dots.sprite->vertexArray[0].color >> 24, 255u) << "the dots keep their opacity";
}

}  // namespace
