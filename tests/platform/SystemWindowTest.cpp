// The system window on the headless backend: desktop size, windowed and full
// screen presentation, the letterbox and its mouse mapping, the cursor
// counter and the cursor confinement.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KCAppSettings.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "tests/support/InputRecorder.h"

namespace {

// A headless desktop of the given size for the windows made in the scope.
struct Desktop {
    Desktop(int w, int h) { KEL::KCHeadlessWindow::SetDefaultDesktopSize(w, h); }
    ~Desktop() { KEL::KCHeadlessWindow::SetDefaultDesktopSize(1920, 1080); }
};

struct Point {
    int x, y;
};

struct LetterboxCase {
    int desktopW, desktopH;
    float scale, offsetX, offsetY;
    std::vector<std::pair<Point, Point>> mouse;  // desktop pixel -> logical pixel
};

TEST(SystemWindow, LetterboxScaleOffsetsAndMouseMapping) {
    const LetterboxCase cases[] = {
        // Bars left and right.
        {1920, 1080, 1.40625f, 240.0f, 0.0f,
         {{{240, 0}, {0, 0}}, {{1679, 1079}, {1023, 767}}, {{960, 540}, {512, 384}},
          {{100, 540}, {-99, 384}}, {{239, 10}, {0, 7}}}},  // in a bar: truncated toward zero
        // Bars above and below.
        {1280, 1024, 1.25f, 0.0f, 32.0f,
         {{{0, 32}, {0, 0}}, {{1279, 991}, {1023, 767}}, {{640, 20}, {512, -9}}, {{640, 1010}, {512, 782}}}},
        // The desktop is the logical screen.
        {1024, 768, 1.0f, 0.0f, 0.0f, {{{0, 0}, {0, 0}}, {{1023, 767}, {1023, 767}}}},
        // A smaller desktop shrinks it.
        {800, 600, 0.78125f, 0.0f, 0.0f, {{{400, 300}, {512, 384}}, {{799, 599}, {1022, 766}}}},
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH));
        Desktop desktop(c.desktopW, c.desktopH);
        KELTest::InputRecorder recorder;
        KCInputState input;
        KCSystemWindow window;
        KEL::g_SystemWindow = &window;
        EXPECT_EQ(KEL::g_DesktopWidth, c.desktopW);
        EXPECT_EQ(KEL::g_DesktopHeight, c.desktopH);
        EXPECT_EQ(window.Create("Title"), 1);
        auto* backend = KEL::KCHeadlessWindow::Current();

        // Windowed: the client area is the logical size; positions pass as they are.
        EXPECT_EQ(backend->Width(), 1024);
        EXPECT_EQ(backend->Height(), 768);
        EXPECT_FALSE(backend->Fullscreen());
        EXPECT_EQ(window.scale, 1.0f);
        backend->PushMouseMove(1500, 900);
        KEL::PumpMessages();
        EXPECT_EQ(input.mouseX, 1500);
        EXPECT_EQ(input.mouseY, 900);

        window.SetMode(1024, 768, true, true);
        EXPECT_TRUE(backend->Fullscreen());
        EXPECT_EQ(backend->Width(), c.desktopW);
        EXPECT_EQ(backend->Height(), c.desktopH);
        EXPECT_FLOAT_EQ(window.scale, c.scale);
        EXPECT_FLOAT_EQ(window.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(window.offsetY, c.offsetY);
        for (const auto& [desk, logical] : c.mouse) {
            backend->PushMouseMove(desk.x, desk.y);
            KEL::PumpMessages();
            EXPECT_EQ(input.mouseX, logical.x) << "desktop " << desk.x << "," << desk.y;
            EXPECT_EQ(input.mouseY, logical.y) << "desktop " << desk.x << "," << desk.y;
        }
        // The way back: a logical position, the screen's edges and points
        // in the bars included, goes to the desktop pixel that maps to it.
        for (const Point& logical : {Point{0, 0}, Point{512, 384}, Point{1023, 767}, Point{874, 112},
                                     Point{-20, -7}, Point{1043, 787}}) {
            int x = logical.x;
            int y = logical.y;
            window.MapToDesktop(&x, &y);
            backend->PushMouseMove(x, y);
            KEL::PumpMessages();
            // A smaller desktop has fewer pixels than the logical screen: the
            // nearest, at most a logical pixel away.
            const int slack = c.scale < 1.0f ? 1 : 0;
            EXPECT_NEAR(input.mouseX, logical.x, slack) << "logical " << logical.x << "," << logical.y;
            EXPECT_NEAR(input.mouseY, logical.y, slack) << "logical " << logical.x << "," << logical.y;
        }

        // Full screen without fit keeps positions as they are.
        window.SetMode(1024, 768, true, false);
        const Point& first = c.mouse.front().first;
        backend->PushMouseMove(first.x, first.y);
        KEL::PumpMessages();
        EXPECT_EQ(input.mouseX, first.x);
        EXPECT_EQ(input.mouseY, first.y);
        int x = first.x;
        int y = first.y;
        window.MapToDesktop(&x, &y);
        EXPECT_EQ(x, first.x);
        EXPECT_EQ(y, first.y);
        KEL::g_SystemWindow = nullptr;
    }
}

TEST(SystemWindow, CursorShowCounter) {
    KCSystemWindow window;
    window.Create("");
    KEL::g_SystemWindow = &window;
    auto* backend = KEL::KCHeadlessWindow::Current();
    struct Step {
        bool show;
        int counter;
        bool visible;
    };
    // Visible while the counter is 0 or more; every call counts.
    const Step steps[] = {{false, -1, false}, {false, -2, false}, {true, -1, false}, {true, 0, true},
                          {true, 1, true},    {false, 0, true},   {false, -1, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(KEL::ShowCursor(s.show), s.counter);
        EXPECT_EQ(backend->CursorVisible(), s.visible) << s.counter;
    }
    // The hiding loop callers use: hide until the counter is below -1.
    while (KEL::ShowCursor(false) >= -1) {
    }
    EXPECT_FALSE(backend->CursorVisible());
    KEL::g_SystemWindow = nullptr;
    EXPECT_EQ(KEL::ShowCursor(true), 0);  // no window: nothing to count
}

TEST(SystemWindow, ConfinementIsRestoredWindowedAndAtDesktopSize) {
    for (bool desktopSized : {false, true}) {
        Desktop desktop(desktopSized ? 1024 : 1920, desktopSized ? 768 : 1080);
        KCSystemWindow window;
        window.Create("");
        auto* backend = KEL::KCHeadlessWindow::Current();
        backend->SetCursorClip(true);
        window.SetMode(1024, 768, true, true);
        EXPECT_EQ(backend->CursorClipped(), !desktopSized) << desktopSized;
        backend->SetCursorClip(true);
        window.SetMode(1024, 768, false, true);
        EXPECT_FALSE(backend->CursorClipped());
    }
}

// A window manager resizes the window: the letterbox follows the size it
// really has, windowed or full screen, so the whole screen shows undistorted
// and a pointer lands on what is drawn under it.
TEST(SystemWindow, LetterboxFollowsTheWindowsRealSize) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
        std::vector<std::pair<Point, Point>> mouse;  // window pixel -> logical pixel
    };
    const Case cases[] = {
        {1280, 720, 0.9375f, 160.0f, 0.0f, {{{160, 0}, {0, 0}}, {{640, 360}, {512, 384}}, {{1119, 719}, {1022, 766}}}},
        {800, 800, 0.78125f, 0.0f, 100.0f, {{{0, 100}, {0, 0}}, {{400, 400}, {512, 384}}, {{799, 699}, {1022, 766}}}},
        {1024, 768, 1.0f, 0.0f, 0.0f, {{{1500, 900}, {1500, 900}}}},  // back to the logical size: as they are
        {2048, 1536, 2.0f, 0.0f, 0.0f, {{{2047, 1535}, {1023, 767}}}},
    };
    for (bool fullscreen : {false, true}) {
        KELTest::InputRecorder recorder;
        KCInputState input;
        KCSystemWindow window;
        KEL::g_SystemWindow = &window;
        window.Create("Title");
        window.SetMode(1024, 768, fullscreen, true);
        auto* backend = KEL::KCHeadlessWindow::Current();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (fullscreen ? " full screen" : " window"));
            backend->PushResize(c.w, c.h);
            KEL::PumpMessages();
            EXPECT_EQ(window.drawableWidth, c.w);
            EXPECT_EQ(window.drawableHeight, c.h);
            EXPECT_FLOAT_EQ(window.scale, c.scale);
            EXPECT_FLOAT_EQ(window.offsetX, c.offsetX);
            EXPECT_FLOAT_EQ(window.offsetY, c.offsetY);
            for (const auto& [pixel, logical] : c.mouse) {
                backend->PushMouseMove(pixel.x, pixel.y);
                KEL::PumpMessages();
                EXPECT_EQ(input.mouseX, logical.x) << "pixel " << pixel.x << "," << pixel.y;
                EXPECT_EQ(input.mouseY, logical.y) << "pixel " << pixel.x << "," << pixel.y;
            }
        }
        KEL::g_SystemWindow = nullptr;
    }
}

// Full screen that the system does not grant: the window stays windowed at
// the logical size, positions are not mapped to the desktop, and the
// application is told once.
TEST(SystemWindow, AFullScreenSwitchThatIsNotGrantedLeavesTheWindowWindowed) {
    KCAppSettings* app = KEL::InitAppSettings();
    KELTest::InputRecorder recorder;
    KCInputState input;
    KCSystemWindow window;
    KEL::g_SystemWindow = &window;
    window.Create("Title");
    auto* backend = KEL::KCHeadlessWindow::Current();
    backend->SetRefuseFullscreen(true);
    app->fullscreen = true;
    window.SetMode(1024, 768, true, true);
    KEL::PumpMessages();
    EXPECT_FALSE(window.fullscreen);
    EXPECT_FALSE(backend->Fullscreen());
    EXPECT_FALSE(app->fullscreen);
    EXPECT_TRUE(app->fullscreenRefused);
    EXPECT_EQ(backend->Width(), 1024);
    EXPECT_FLOAT_EQ(window.scale, 1.0f);
    EXPECT_FLOAT_EQ(window.offsetX, 0.0f);
    backend->PushMouseMove(300, 200);
    KEL::PumpMessages();
    EXPECT_EQ(input.mouseX, 300);
    EXPECT_EQ(input.mouseY, 200);
    app->fullscreenRefused = false;
    KEL::g_SystemWindow = nullptr;
}

}  // namespace
