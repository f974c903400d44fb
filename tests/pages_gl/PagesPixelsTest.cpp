// The help tips grid on real pixels: the first page at rest with its
// page-number widget, and the grid half-way through a swipe showing both
// pages, and the second page reached through the widget's next button.
// Saved as pages_first.png, pages_swipe.png and pages_second.png in the
// test's working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/pages/KCPages.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "tests/pages/PagesDriver.h"
#include "tests/support/GLMediaFixture.h"

namespace {

using KELTest::Rgb;

class PagesPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        renderer->clearColor = 0xFFF7F3EAu;  // paper
        for (const char* repository : {"gui", "font", "gameplay", "pages"}) {
            ASSERT_FALSE(MountDataSet(repository).empty());
        }
        grid = std::make_unique<KCPages>();
        grid->LoadFile("data/share/pages help_tips.xml");
        pugi::xml_document* doc = manager.AcquireXml("data/share/pages help_tips_gui.xml");
        ASSERT_NE(doc, nullptr);
        screen.Load(doc->document_element());
        manager.ReleaseXml(doc);
        grid->SetPageNumberWidget(dynamic_cast<KCGUI_PageNumber*>(screen.root->FindById(50)));
        grid->RestoreResources();
        screen.RestoreResources();
        renderer->ProcessPendingTextures();
    }
    void TearDown() override {
        grid->ReleaseResources();
        screen.ReleaseResources();
        grid.reset();
        GLMediaFixture::TearDown();
    }
    void DrawAndSave(const char* name) {
        ASSERT_NO_FATAL_FAILURE(Frame([&] {
            grid->Draw();
            screen.Draw();
        }));
        Save(name);
    }
    static bool Near(Rgb c, unsigned rgb) { return KELTest::Near(c, KELTest::Hex(rgb), 8); }

    KCInputState input;
    std::unique_ptr<KCPages> grid;
    KEL::KCGUI_Root screen;
};

TEST_F(PagesPixels, FirstPageWithItsPageNumberWidget) {
    DrawAndSave("pages_first.png");
    // The four cards of page 0: their buttons in the accent blue.
    for (int x : {350, 674}) {
        for (int y : {334 - 12, 558 - 12}) EXPECT_TRUE(Near(At(x - 60, y), 0x3D8FD1)) << x << "," << y;
    }
    // Nothing of page 1 on the screen: paper right of the grid.
    EXPECT_TRUE(Near(At(900, 384), 0xF7F3EA));
    // The dots: the current page's (left) blue, the other grey; the arrows
    // either side, the previous one disabled.
    EXPECT_TRUE(Near(At(502, 649), 0x3D8FD1));
    EXPECT_TRUE(Near(At(522, 650), 0xA3ABB5));
    EXPECT_TRUE(Near(At(392 - 16, 645), 0xA3ABB5));
    EXPECT_TRUE(Near(At(632 - 16, 645), 0x3D8FD1));
}

TEST_F(PagesPixels, HalfWaySwipeShowsBothPages) {
    grid->content.position.x -= 500.0f;  // as a drag leaves it
    DrawAndSave("pages_swipe.png");
    EXPECT_TRUE(Near(At(674 - 500 - 60, 334 - 12), 0x3D8FD1)) << "page 0's right column";
    EXPECT_TRUE(Near(At(350 + 1024 - 500 - 60, 334 - 12), 0x3D8FD1)) << "page 1's left column";
}

TEST_F(PagesPixels, SecondPageReachedByTheNextButton) {
    KELTest::ClickWidgets(screen.root, input, 632, 650);  // the next button
    input.mouseX = 900;
    screen.root->DispatchMove();
    KEL::g_FrameDelta = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) grid->Update();
    KEL::g_FrameDelta = 0.0f;
    ASSERT_EQ(grid->currentPage, 1);
    DrawAndSave("pages_second.png");
    EXPECT_TRUE(Near(At(350 - 60, 334 - 12), 0x3D8FD1)) << "page 1's first card";
    EXPECT_TRUE(Near(At(350, 558 - 12), 0xF7F3EA)) << "page 1 has one row";
    EXPECT_TRUE(Near(At(522, 649), 0x3D8FD1)) << "the second dot is the current one";
    EXPECT_TRUE(Near(At(632 - 16, 645), 0xA3ABB5)) << "next is disabled on the last page";
}

}  // namespace
