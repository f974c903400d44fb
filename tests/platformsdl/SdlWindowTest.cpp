// The SDL2 window backend under the offscreen video driver: the window the
// render device attaches to, and SDL events through the engine's pump.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/sdl/KCSdlWindow.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/KeepLibraries.h"

namespace {

using Strings = std::vector<std::string>;

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        KEL::SetWindowBackendFactory(&KEL::CreateSdlWindowBackend);
        window = std::make_unique<KCSystemWindow>();
        KEL::SetWindowBackendFactory(nullptr);
        ASSERT_EQ(window->Create("Kelvane \u00fc"), 1);
        ASSERT_TRUE(window->HasWindow());
        KEL::g_SystemWindow = window.get();
        sdl = static_cast<SDL_Window*>(window->Backend()->NativeHandle());
        ASSERT_NE(sdl, nullptr);
        KELTest::KeepLoadedLibraries();
        KEL::PumpMessages();  // whatever the driver said about the new window
        recorder.Take();
    }
    void TearDown() override {
        KEL::g_SystemWindow = nullptr;
        window.reset();
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode position, Uint16 mods = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(sdl);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = position;
        e.key.keysym.mod = mods;
        Push(e);
    }
    void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(sdl);
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        Push(e);
    }
    void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(sdl);
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    void PushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(sdl);
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(sdl);
        e.window.event = event;
        Push(e);
    }
    void Step() {
        input.AgeKeys();
        KEL::PumpMessages();
    }

    KELTest::InputRecorder recorder;
    KCInputState input;
    std::unique_ptr<KCSystemWindow> window;
    SDL_Window* sdl = nullptr;
};

TEST_F(SdlWindow, OpenGlWindowAtTheLogicalSize) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Kelvane \u00fc");
    EXPECT_GT(KEL::g_DesktopWidth, 0);
    EXPECT_GT(KEL::g_DesktopHeight, 0);

    // The render device's context: 3.3 core on this very window.
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    KELTest::KeepLoadedLibraries();
    using GetIntegerv = void (*)(unsigned, int*);
    auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getIntegerv, nullptr);
    int major = 0, minor = 0, profile = 0;
    getIntegerv(0x821B, &major);    // GL_MAJOR_VERSION
    getIntegerv(0x821C, &minor);    // GL_MINOR_VERSION
    getIntegerv(0x9126, &profile);  // GL_CONTEXT_PROFILE_MASK
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_NE(profile & 1, 0) << "core profile";  // GL_CONTEXT_CORE_PROFILE_BIT
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), sdl);
    SDL_GL_DeleteContext(context);
}

TEST_F(SdlWindow, FullScreenCoversTheDesktopAndBack) {
    window->SetMode(1024, 768, true, true);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    window->SetMode(1024, 768, false, true);
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

// A window manager gives the window another size: the backend reports the
// size the window really has, and the letterbox and the mouse follow it.
TEST_F(SdlWindow, AResizeReachesTheLetterboxAndTheMouse) {
    SDL_SetWindowSize(sdl, 1280, 720);
    Step();
    EXPECT_EQ(window->drawableWidth, 1280);
    EXPECT_EQ(window->drawableHeight, 720);
    EXPECT_FLOAT_EQ(window->scale, 0.9375f);
    EXPECT_FLOAT_EQ(window->offsetX, 160.0f);
    EXPECT_FLOAT_EQ(window->offsetY, 0.0f);
    recorder.Take();
    PushMotion(160, 0);
    PushMotion(640, 360);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"move 0 0", "move 512 384"}));
}

// A window manager resizes the window while the pointer rests (a tiling
// manager's keyboard resize, a full-screen switch): the pointer is reported
// again through the new letterbox, with no motion of its own.
TEST_F(SdlWindow, AResizeUnderAPointerAtRestMovesItThroughTheNewLetterbox) {
    PushMotion(512, 384);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"move 512 384"}));
    SDL_SetWindowSize(sdl, 1280, 720);
    Step();
    EXPECT_EQ(window->drawableWidth, 1280);
    // Desktop (512, 384) in a 1280 x 720 window: scale 0.9375, bars of 160.
    EXPECT_EQ(recorder.Take(), (Strings{"move 375 409"}));
}

TEST_F(SdlWindow, KeysCarryTheirTypedText) {
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    PushText("A");
    PushKey(SDL_KEYDOWN, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE);
    PushText("\xc3\xa9");  // é
    PushKey(SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY);  // types nothing: no press
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"down 65", "down 222", "up 65"}));
    EXPECT_EQ(recorder.typedAtPress, (std::vector<std::wstring>{L"A", L"\u00e9"}));
    EXPECT_EQ(recorder.stateAtPress, (std::vector<int>{1, 1}));
    EXPECT_EQ(input.keys['A'], 255);
    EXPECT_EQ(input.keys[222], 1);
    recorder.typedAtPress.clear();
    recorder.stateAtPress.clear();

    // Text typed through a key the engine has no code for (a spare keycode
    // an input tool maps, SDL's unknown key), and text with no key event of
    // its own (an input method, a compose sequence), is typed all the same:
    // a press with no key code, which leaves no key held.
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN);
    PushText("\xc3\xab");  // ë
    PushKey(SDL_KEYUP, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN);
    PushText("\xc5\x82");  // ł
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"down 0", "down 0"}));
    EXPECT_EQ(recorder.typedAtPress, (std::vector<std::wstring>{L"\u00eb", L"\u0142"}));
    EXPECT_EQ(input.lastKey, 0);
    EXPECT_EQ(input.keys[0], 0);
    recorder.typedAtPress.clear();
    recorder.stateAtPress.clear();

    // The case flag comes from the press's own modifiers.
    struct Case {
        Uint16 mods;
        int flag;
    };
    for (const Case& c : {Case{KMOD_NONE, 0}, Case{KMOD_RSHIFT, 1}, Case{KMOD_CAPS, 1},
                          Case{static_cast<Uint16>(KMOD_LSHIFT | KMOD_CAPS), 0}}) {
        PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, c.mods);
        Step();
        EXPECT_EQ(input.keys[KCInputState::kCapsLock], c.flag) << c.mods;
    }
    EXPECT_EQ(recorder.Take(), (Strings{"down 37", "down 37", "down 37", "down 37"}));
}

TEST_F(SdlWindow, MouseButtonsAndPositions) {
    PushMotion(300, 200);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 310, 205);  // moved on the way
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 310, 205);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 310, 205);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 205);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"move 300 200", "down 1", "move 310 205", "down 2", "down 4", "up 1"}));
    EXPECT_EQ(input.keys[1], 255);
    EXPECT_EQ(input.keys[2], 1);
    EXPECT_EQ(input.keys[4], 1);
    EXPECT_EQ(input.prevMouseX, 300);

    // Full screen with the letterbox: desktop pixels to logical ones.
    window->fullscreen = true;
    window->fit = true;
    window->scale = 1.40625f;
    window->offsetX = 240.0f;
    window->offsetY = 0.0f;
    PushMotion(240, 540);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1679, 1079);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"move 0 384", "move 1023 767", "up 2"}));
}

TEST_F(SdlWindow, FocusOnceEachAndCloseOnlyCallsBack) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    recorder.Take();  // the window may have had the focus already
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"focus lost", "focus gained"}));

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"close"}));
    EXPECT_TRUE(window->HasWindow());
    EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(sdl)), sdl);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"close"}));
}

TEST(SdlDisplay, OffscreenIsNoDisplayForThePlayer) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string reason;
    EXPECT_FALSE(KEL::SdlDisplayAvailable(&reason));
    EXPECT_NE(reason.find("offscreen"), std::string::npos) << reason;
}

}  // namespace
