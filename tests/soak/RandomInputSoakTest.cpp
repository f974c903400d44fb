// The whole game on the built data set fed random input as a careless player
// would give it: clicks and drags of both buttons anywhere, on the open
// windows' controls and over a running level's cells, keys and typed text,
// and pauses, at the walk's fixed frame time. The run must reach a running
// level and a level's end (won or lost), end normally, and leave a
// "players.xml" that loads. KEL_SOAK_SEED and KEL_SOAK_STEPS choose the run
// (defaults: a short run for the test command; a run shorter than that need
// not reach a level); the seed is printed so a failing run can be
// repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "engine/gui/KCGUI_Root.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "tests/support/GameWalk.h"

namespace {

// The default run's input, fixed so the test command always plays the same
// run; it depends on the data set (a picture's board decides where random
// drags land), so a seed is chosen whose run reaches a level's end on the
// shipped packs.
constexpr std::uint32_t kDefaultSeed = 6;
constexpr long kDefaultSteps = 2500;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || text[0] == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end != nullptr && *end == '\0' && value >= 0) ? value : fallback;
}

// The process's resident memory in MiB ("VmRSS", or its peak "VmHWM"), 0
// where /proc does not tell: a long run shows its memory as it goes.
long ResidentMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10) / 1024;
    }
    return 0;
}

class RandomInputSoak : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    float Coordinate(float size) { return std::uniform_real_distribution<float>(-20.0f, size + 20.0f)(random_); }

    // The topmost open window, or null.
    KCWindow* Top() const {
        gcGame* game = Game();
        if (game == nullptr || game->context->windows.openStack.empty()) return nullptr;
        return game->context->windows.openStack.front();
    }

    // One random action; false once the game has stopped.
    bool Act() {
        // Leaving the game is the one answer the soak never gives.
        if (IsOpen("Confirm_Exit")) {
            Click("Confirm_Exit", 4);
            return Run(0.3f);
        }
        gcGame* game = Game();
        const bool levelRuns = game != nullptr && game->gameplay.active && !game->gameplay.finished;
        const int button = Uniform(1, 4) == 4 ? 2 : 1;
        switch (Uniform(0, 10)) {
        case 10: {  // a cell of the open paged grid: a pack, a lesson or a level
            KCPackManager& packs = game->context->packs;
            KEL::KCPagesItem* cell = nullptr;
            if (IsOpen("Levels") && packs.current != nullptr && packs.current->LevelCount() > 0) {
                cell = packs.current->LevelAt(static_cast<std::size_t>(Uniform(0, static_cast<int>(packs.current->LevelCount()) - 1)));
            } else if (IsOpen("Packs") || IsOpen("Tutorial")) {
                std::deque<KCPack>& shown = packs.GetCategory(IsOpen("Packs") ? KCPack::kRegular : KCPack::kTutorial);
                if (!shown.empty()) cell = &shown[static_cast<std::size_t>(Uniform(0, static_cast<int>(shown.size()) - 1))];
            }
            if (cell == nullptr) return Step();
            const KS_TRANSFORM3 world = cell->transform.GetWorld();
            MoveTo(world.position.x, world.position.y);
            if (!Run(0.15f)) return false;
            ClickAt(world.position.x, world.position.y, 1);
            return Run(0.1f);
        }
        case 0:
        case 1:
        case 2: {  // a control of the topmost window, after a moment's hover
            KCWindow* top = Top();
            float x = 0.0f, y = 0.0f;
            if (top != nullptr && ControlCentre(top->name, Uniform(1, 12), &x, &y)) {
                MoveTo(x, y);
                if (!Run(0.15f)) return false;
                ClickAt(x, y, button);
                return Run(0.1f);
            }
            ClickAt(Coordinate(1024.0f), Coordinate(768.0f), button);
            return Step();
        }
        case 3:
        case 4:
            if (levelRuns) {  // a run of cells, often off the board's edge
                const int columns = game->gameplay.board.columns;
                const int rows = game->gameplay.board.rows;
                const int column = Uniform(0, columns - 1);
                const int row = Uniform(0, rows - 1);
                const bool across = Uniform(0, 1) == 0;
                const int length = Uniform(0, (across ? columns : rows) - 1);
                const int toColumn = across ? std::min(columns - 1, column + length) : column;
                const int toRow = across ? row : std::min(rows - 1, row + length);
                Drag(column, row, toColumn, toRow, button);
                return Step();
            }
            [[fallthrough]];
        case 5: {  // a drag between two random points
            MoveTo(Coordinate(1024.0f), Coordinate(768.0f));
            Press(button);
            for (int k = Uniform(1, 6); k > 0; --k) MoveTo(Coordinate(1024.0f), Coordinate(768.0f));
            Release(button);
            return Step();
        }
        case 6:
            ClickAt(Coordinate(1024.0f), Coordinate(768.0f), button);
            return Step();
        case 7: {  // keys: Backspace, Tab, Enter, Escape, Space, arrows, Delete, letters, digits
            static const unsigned kKeys[] = {8, 9, 13, 27, 32, 37, 38, 39, 40, 46, 'A', 'Z', '0', '9'};
            Key(kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)]);
            return Step();
        }
        case 8: {  // a few typed characters, some outside ASCII
            static const char32_t kChars[] = {U'a', U'Q', U'7', U' ', U'%', U'é', U'Ж', U'\u00A0', U'😀'};
            std::u32string text;
            for (int k = Uniform(1, 12); k > 0; --k) text += kChars[Uniform(0, static_cast<int>(std::size(kChars)) - 1)];
            Type(text);
            return Step();
        }
        default:  // the player waits
            return Run(static_cast<float>(Uniform(1, 60)) / 60.0f);
        }
    }

    std::mt19937 random_;
};

TEST_F(RandomInputSoak, RandomClicksDragsAndKeysNeverBreakTheGameOrItsSaves) {
    const auto seed = static_cast<std::uint32_t>(EnvNumber("KEL_SOAK_SEED", kDefaultSeed));
    const long count = EnvNumber("KEL_SOAK_STEPS", kDefaultSteps);
    std::printf("soak: seed %u, %ld steps\n", seed, count);
    std::fflush(stdout);
    random_.seed(seed);

    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase());
    // A player exists, so the title's play leads on into the packs at once;
    // random typing may add more.
    ASSERT_NE(Game()->CreatePlayer(L"Soak"), nullptr);
    bool levelRan = false;
    bool levelEnded = false;
    for (long step = 0; step < count; ++step) {
        ASSERT_TRUE(Act()) << "the game stopped at step " << step << " (seed " << seed << ")";
        if (const gcGame* game = Game()) {
            levelRan = levelRan || game->gameplay.active;
            levelEnded = levelEnded || (game->gameplay.active && game->gameplay.finished);
        }
        if ((step + 1) % 1000 == 0) {
            std::printf("soak: %ld steps, %.0f s of game time, %ld MiB resident\n", step + 1, seconds,
                        ResidentMiB("VmRSS"));
            std::fflush(stdout);  // a long run's progress shows as it goes
        }
    }
    std::printf("soak: %ld steps, %d frames, %.0f s of game time, peak %ld MiB resident\n", count, steps, seconds,
                ResidentMiB("VmHWM"));
    std::set<std::string> opened;
    for (const std::string& text : events) {
        if (text.rfind("open.", 0) == 0) opened.insert(text.substr(5));
    }
    std::printf("soak: %zu windows opened:", opened.size());
    for (const std::string& name : opened) std::printf(" %s", name.c_str());
    std::printf("\n");
    // The random input got where the faults are: into a level and through a
    // level's end, its finish screen or its lost question.
    if (count >= kDefaultSteps) {
        EXPECT_TRUE(levelRan) << "no level ran (seed " << seed << ")";
        EXPECT_TRUE(opened.count("GP_Start") == 1) << "the level screen never opened (seed " << seed << ")";
        EXPECT_TRUE(levelEnded) << "no level ended (seed " << seed << ")";
        EXPECT_TRUE(opened.count("GP_Finish") == 1 || opened.count("Confirm_Restart_Finish") == 1)
            << "neither the finish screen nor the lost question opened (seed " << seed << ")";
    }
    EXPECT_EQ(Finish(), KEL::kExitNormal);

    // What the run saved (the game saves at its exit at the latest) still
    // loads, and nothing was set aside as unreadable.
    ASSERT_TRUE(std::filesystem::exists(userFolder + KCPlayerManager::kFileName));
    KCPlayerManager players;
    EXPECT_TRUE(players.Load(userFolder));
    EXPECT_FALSE(std::filesystem::exists(userFolder + "players.xml.bad"));
}

}  // namespace
