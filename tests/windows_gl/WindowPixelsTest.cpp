// The standard windows on real pixels: the fade half-way over a coloured
// screen, and the exit confirmation and the name prompt as the data set
// draws them (saved as window_confirm.png and window_editbox.png in the
// test's working folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/headless/KCFakeClock.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "tests/support/GLMediaFixture.h"
#include "tests/windows/DataSetWindows.h"

namespace {

using KELTest::Rgb;

class WindowPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        for (const char* repository : {"gui", "font", "windows", "screens", "screens_level", "shop"}) MountDataSet(repository);
        KELTest::LoadWindowStrings(strings);
        clock.Install();
        timer.Start();
        windows = std::make_unique<KCWindowManager>(&strings, &KELTest::MakeStandardWindow);
        ASSERT_TRUE(windows->LoadList("data/share/windows windows.xml"));
    }
    void TearDown() override {
        windows.reset();
        KEL::SetClock(nullptr);
        KEL::g_FrameDelta = 0.0f;
        GLMediaFixture::TearDown();
    }
    void Frames(int count, std::uint32_t ms = 20) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(ms);
            timer.Tick();
            windows->Update();
        }
        renderer->ProcessPendingTextures();
    }
    // Draws a screen of one colour with the open windows over it.
    void Draw(unsigned screenRgb) {
        renderer->clearColor = 0xFF000000u | screenRgb;
        Frame([&] { windows->Draw(); });
    }

    KCStringTable strings;
    KCInputState input;
    KEL::KCFakeClock clock{1000};
    KCFrameTimer timer{&KEL::g_FrameDelta};
    std::unique_ptr<KCWindowManager> windows;
};

TEST_F(WindowPixels, FadeHalfWayDarkensTheScreenByHalf) {
    ASSERT_NE(windows->Open("Fade_Transition", false), nullptr);
    Frames(1);
    Draw(0xF0C040);
    EXPECT_NEAR(At(512, 384).r, 0xF0, 6) << "the fade starts transparent";
    // 0.35 s in all: 0.18 s (9 frames of 20 ms) is about half-way.
    Frames(8);
    Draw(0xF0C040);
    Save("window_fade_half.png");
    for (auto [x, y] : {std::pair{1, 1}, {512, 384}, {1022, 766}, {5, 700}}) {
        const Rgb c = At(x, y);
        EXPECT_NEAR(c.r, 0xF0 / 2, 14) << x << "," << y;
        EXPECT_NEAR(c.g, 0xC0 / 2, 14) << x << "," << y;
        EXPECT_NEAR(c.b, 0x40 / 2, 8) << x << "," << y;
    }
    Frames(15);
    Draw(0xF0C040);
    EXPECT_LE(At(512, 384).r, 2) << "covered";
    EXPECT_LE(At(0, 0).g, 2);
    windows->FindWindow("Fade_Transition")->Hide(false);
    Frames(30);
    EXPECT_TRUE(windows->openStack.empty());
    Draw(0xF0C040);
    EXPECT_NEAR(At(512, 384).r, 0xF0, 2) << "gone again";
}

TEST_F(WindowPixels, ConfirmationAsThePlayerSeesIt) {
    ASSERT_NE(windows->OpenConfirm("Confirm_Exit", nullptr, nullptr), nullptr);
    Frames(30);
    Draw(0xF7F3EA);
    Save("window_confirm.png");
    // The frame's paper in the middle, the screen dimmed around it, the
    // title's and the question's ink, the two buttons' bodies.
    const Rgb paper = At(512, 384 + 20);
    EXPECT_NEAR(paper.r, 0xFB, 3);
    const Rgb dimmed = At(100, 100);
    EXPECT_LT(dimmed.r, 0xF7 - 60);
    EXPECT_GT(dimmed.r, 0x40);
    EXPECT_GT(DarkPixels(512 - 200, 384 - 90, 512 + 200, 384 - 50, 120), 150) << "title";
    EXPECT_GT(DarkPixels(512 - 240, 384 - 30, 512 + 240, 384, 140), 150) << "question";
    EXPECT_EQ(DarkPixels(512 - 248, 384 - 30, 512 - 190, 384, 140), 0) << "the question fits its frame";
    const Rgb yes = At(512 - 115 - 60, 384 + 62 - 10);
    EXPECT_NEAR(yes.b, 0xD1, 4);
    const Rgb no = At(512 + 115 - 60, 384 + 62 - 10);
    EXPECT_NEAR(no.r, 0xE2, 4);
}

TEST_F(WindowPixels, NamePromptAsThePlayerSeesIt) {
    auto* edit = dynamic_cast<KCWindow_Editbox*>(windows->Open("Players_EditBox", false));
    ASSERT_NE(edit, nullptr);
    edit->validator = [](void*, const std::wstring& name) { return name != L"Anna"; };
    Frames(30);
    // The player typed a name that is taken: red text, the hint, OK disabled.
    for (char32_t c : std::u32string(U"Anna")) {
        input.OnKeyDown(65, std::u32string(1, c));
        windows->OnMouseDown(65);
        input.AgeKeys();
        input.OnKeyUp(65);
        windows->OnMouseUp(65);
        input.AgeKeys();
    }
    Frames(2);
    Draw(0xF7F3EA);
    Save("window_editbox.png");
    EXPECT_EQ(edit->GetText(), L"Anna");
    EXPECT_GT(DarkPixels(512 - 200, 384 - 120, 512 + 200, 384 - 80, 120), 150) << "title";
    // The hint in cross red under the line box.
    int red = 0;
    for (int y = 384 + 6; y < 384 + 30; ++y) {
        for (int x = 512 - 200; x < 512 + 200; ++x) {
            const Rgb c = At(x, y);
            red += c.r > 150 && c.g < 140 && c.b < 130 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 100) << "hint";
    // The refused name itself in red inside the line box.
    int redName = 0;
    for (int y = 384 - 50; y < 384 - 20; ++y) {
        for (int x = 512 - 150; x < 512 - 60; ++x) {
            const Rgb c = At(x, y);
            redName += c.r > 150 && c.g < 140 && c.b < 130 ? 1 : 0;
        }
    }
    EXPECT_GT(redName, 40) << "the name turns red";
    const Rgb ok = At(512 - 115 - 60, 384 + 88 - 10);
    EXPECT_NEAR(ok.r, 0xA3, 4) << "OK in its disabled look";
}

}  // namespace
