// The SDL2 window backend on a real Wayland compositor: with the system
// pointer hidden (the game draws its own), switching full screen on and off
// never locks the pointer to the window; it stays free to move and click
// anywhere. Runs only under tests/e2e/wayland_pointer.sh, which starts a
// compositor in a private X display and moves the pointer over its output;
// elsewhere it is skipped.
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/KCStderrHold.h"
#include "engine/platform/sdl/KCSdlWindow.h"

namespace {

constexpr Uint64 kLimitMs = 30000;  // generous: CI may be a loaded machine

class SdlWaylandPointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("KEL_WAYLAND_POINTER_TEST") == nullptr) {
            GTEST_SKIP() << "run by tests/e2e/wayland_pointer.sh under a Wayland compositor";
        }
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        // The protocol's client side prints every request it sends.
        setenv("WAYLAND_DEBUG", "client", 1);
    }

    // Draws a frame (a surface shows only once it has one) and hands the
    // window's events to the backend; answers what arrived.
    bool Frame(KEL::KCSdlWindow& window, KEL::KS_PLATFORM_EVENT::Kind want) {
        if (clear_ != nullptr) clear_(0x4000);  // GL_COLOR_BUFFER_BIT
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window.NativeHandle()));
        bool seen = false;
        KEL::KS_PLATFORM_EVENT e;
        while (window.PollEvent(&e)) seen = seen || e.kind == want;
        return seen;
    }
    // Runs frames until `done` answers true or the limit passes.
    template <typename Done>
    bool RunUntil(KEL::KCSdlWindow& window, KEL::KS_PLATFORM_EVENT::Kind want, Done done) {
        const Uint64 end = SDL_GetTicks64() + kLimitMs;
        while (SDL_GetTicks64() < end) {
            if (Frame(window, want) || done()) return true;
            window.WaitEvent(10);
        }
        return false;
    }

    void (*clear_)(unsigned) = nullptr;
};

TEST_F(SdlWaylandPointer, AFullScreenSwitchNeverLocksTheHiddenPointer) {
    KEL::KCStderrHold protocol;
    KEL::KCSdlWindow window;
    ASSERT_TRUE(window.VideoReady()) << protocol.Drop();
    ASSERT_TRUE(window.Create("Pointer", 640, 480, false, true)) << protocol.Drop();
    auto* sdl = static_cast<SDL_Window*>(window.NativeHandle());
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    ASSERT_NE(context, nullptr) << SDL_GetError() << protocol.Drop();
    clear_ = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
    window.SetCursorVisible(false);
    const auto none = KEL::KS_PLATFORM_EVENT::CLOSE;
    // The script moves the pointer over the compositor's output.
    const bool entered = RunUntil(window, none, [sdl] { return SDL_GetMouseFocus() == sdl; });
    window.SetMode(640, 480, true);
    const bool grown = RunUntil(window, KEL::KS_PLATFORM_EVENT::RESIZED, [] { return false; });
    window.SetMode(640, 480, false);
    const bool shrunk = RunUntil(window, KEL::KS_PLATFORM_EVENT::RESIZED, [] { return false; });
    SDL_GL_DeleteContext(context);
    const std::string log = protocol.Drop();
    ASSERT_TRUE(entered) << "the pointer never entered the window";
    EXPECT_TRUE(grown) << "full screen never came";
    EXPECT_TRUE(shrunk) << "the window never came back from full screen";
    EXPECT_NE(log.find("wl_pointer"), std::string::npos) << "the seat has no pointer";
    EXPECT_EQ(log.find("lock_pointer"), std::string::npos) << "the pointer was locked to the window";
}

}  // namespace
