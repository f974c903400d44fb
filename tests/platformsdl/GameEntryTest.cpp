// The game starts only on a display a person sees: on SDL's windowless
// drivers it says so in one line and exits with a failure, before any loop.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/sdl/KCSdlWindow.h"

namespace {

struct Outcome {
    int status = -1;
    std::string errors;
};

// Runs the game binary under `env` with its standard error captured.
Outcome RunGame(const std::string& env) {
    // A sanitizer build reports its leak suppressions on exit: not the game's.
    std::string command = "env LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " + env + " '" +
                          KEL_GAME_BINARY + "' 2>&1 >/dev/null";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.errors.append(buffer, got);
    int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(GameEntry, WindowlessDriversAreRefusedInOneLine) {
    for (const char* driver : {"offscreen", "dummy"}) {
        // A display is there to be used, but SDL is told to draw into memory.
        Outcome got = RunGame(std::string("DISPLAY=:0 SDL_VIDEODRIVER=") + driver);
        EXPECT_NE(got.status, 0) << driver;
        EXPECT_NE(got.status, -1) << driver << ": the game did not exit by itself";
        ASSERT_FALSE(got.errors.empty()) << driver;
        EXPECT_EQ(got.errors.find('\n'), got.errors.size() - 1) << driver << ": " << got.errors;
        EXPECT_NE(got.errors.find(driver), std::string::npos) << got.errors;
    }
}

// A display number no X server serves here.
std::string UnservedDisplay() {
    for (int n = 90; n < 190; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (access(socket.c_str(), F_OK) != 0 && access(lock.c_str(), F_OK) != 0) return ":" + std::to_string(n);
    }
    return ":189";
}

TEST(GameEntry, NoDisplayServerAtAllIsSaidInOneLine) {
    // A session whose display server is gone, with no runtime folder either:
    // every library SDL tries has something to say, the game says one line.
    const std::string display = UnservedDisplay();
    const std::string places[] = {"DISPLAY=" + display, "WAYLAND_DISPLAY=kelvane-none",
                                  "DISPLAY=" + display + " WAYLAND_DISPLAY=kelvane-none"};
    for (const std::string& where : places) {
        Outcome got = RunGame("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " + where);
        EXPECT_EQ(got.status, 1) << where;
        ASSERT_FALSE(got.errors.empty()) << where;
        EXPECT_EQ(got.errors.find('\n'), got.errors.size() - 1) << where << ": " << got.errors;
        EXPECT_EQ(got.errors.rfind("Kelvane: ", 0), 0u) << where << ": " << got.errors;
    }
}

TEST(GameEntry, HeldDisplayRefusesWindowlessDrivers) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    std::string saved = previous != nullptr ? previous : "";
    for (const char* driver : {"offscreen", "dummy"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        std::string reason;
        EXPECT_EQ(KEL::HoldSdlDisplay(&reason), nullptr) << driver;
        EXPECT_NE(reason.find(driver), std::string::npos) << reason;
    }
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
