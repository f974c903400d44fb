// The data set's value and text widgets on real pixels: a line box with its
// caret, a list box with a selected row, the sliders and a progress bar,
// loaded from the data set's widget XML. The frame is saved as
// text_widgets.png in output/ beside the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "engine/gui/KC_GUI_PROGRESS_BAR.h"
#include "engine/platform/KCInputState.h"
#include "tests/support/GLMediaFixture.h"

namespace {

namespace fs = std::filesystem;

using KELTest::Rgb;

bool Near(Rgb a, Rgb b, int tolerance = 12) { return KELTest::Near(a, b, tolerance); }

constexpr Rgb kInk{0x2E, 0x3B, 0x55};
constexpr Rgb kAccent{0x3D, 0x8F, 0xD1};
constexpr Rgb kPanel{0xFB, 0xF7, 0xEF};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

class TextWidgetsPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        MountDataSet("gui");
        MountDataSet("font");
    }
    // Pixels of the rectangle near the colour.
    int Count(int x0, int y0, int x1, int y1, Rgb colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Near(At(x, y), colour) ? 1 : 0;
        }
        return n;
    }
    void Save(const std::string& name) const {
        fs::create_directories(KEL_TEST_OUTPUT);
        SavePng(fs::path(KEL_TEST_OUTPUT) / name);
    }
};

TEST_F(TextWidgetsPixels, LineBoxWithCaretAndListBoxWithSelectedRow) {
    pugi::xml_document* doc = manager.AcquireXml("data/share/gui value_text_widgets.xml");
    ASSERT_NE(doc, nullptr);
    KCGUI_Root root;
    root.Load(doc->document_element());
    manager.ReleaseXml(doc);
    root.RestoreResources();
    auto* box = dynamic_cast<KEL::KC_GUI_LINEBOX*>(root.root->FindById(4));
    auto* list = dynamic_cast<KEL::KC_GUI_LISTBOX*>(root.root->FindById(5));
    auto* bar = dynamic_cast<KEL::KC_GUI_PROGRESS_BAR*>(root.root->FindById(3));
    ASSERT_TRUE(box && list && bar);
    bar->SetFraction(0.6f);

    // Type a name into the line box the way the keyboard does.
    KCInputState input;
    box->captured = true;
    for (char c : std::string("Anna K")) {
        input.lastKey = c == ' ' ? ' ' : std::toupper(c);
        input.typed.assign(1, static_cast<wchar_t>(c));
        ASSERT_NE(box->DispatchPress(), nullptr) << c;
    }
    ASSERT_EQ(box->GetText(), L"Anna K");
    list->selected = 1;

    box->caretShown = false;
    const std::vector<std::uint8_t> withoutCaret = KELTest::ReadFrame(*renderer, [&] { root.Draw(); });
    box->caretShown = true;
    pixels = KELTest::ReadFrame(*renderer, [&] { root.Draw(); });
    ASSERT_FALSE(pixels.empty());
    Save("text_widgets.png");

    // Line box at (512, 400), 320 x 44: the text is ink on paper and the
    // caret is a narrow ink column after it, inside the box.
    EXPECT_GT(Count(352, 378, 672, 422, kInk), 40);
    int left = 1024, right = -1, top = 768, bottom = -1;
    for (int y = 370; y < 430; ++y) {
        for (int x = 340; x < 690; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
            if (pixels[i] == withoutCaret[i] && pixels[i + 1] == withoutCaret[i + 1]) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "the caret changes the picture";
    EXPECT_LE(right - left, 4) << "a narrow column";
    EXPECT_GT(bottom - top, 8) << "a tall one";
    EXPECT_GT(top, 380);
    EXPECT_LT(bottom, 420);
    EXPECT_GT(left, 370) << "after the text";
    EXPECT_GT(Count(352, top, left - 1, bottom + 1, kInk), 20) << "the text lies before the caret";

    // List box at (512, 560), 288 x 184, rows of 36 from y 468: row 1 on the
    // accent band with white text, row 0 on the panel with ink text.
    EXPECT_TRUE(Near(At(380, 524), kAccent)) << "selection band";
    EXPECT_TRUE(Near(At(380, 488), kPanel)) << "row 0 on the panel";
    EXPECT_GT(Count(384, 506, 520, 542, kWhite), 20) << "the selected name is white";
    EXPECT_GT(Count(384, 470, 520, 506, kInk), 20) << "the other names are ink";
    EXPECT_EQ(Count(384, 506, 520, 542, kInk), 0);
    EXPECT_GT(Count(384, 614, 520, 650, kInk), 20) << "row 4 is drawn";
    EXPECT_EQ(Count(384, 654, 520, 690, kInk), 0) << "row 5 is not (five rows drawn)";

    root.ReleaseResources();
    KEL::FreeUnusedResources();
}

}  // namespace
