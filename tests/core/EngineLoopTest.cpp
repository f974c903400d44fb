// The engine's entry, start-up, run loop and shutdown on the headless layer.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bots/KCTimer.h"
#include "engine/bots/KC_BOT_SLEEP.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "tests/support/EngineFixture.h"

namespace {

using KELTest::EngineFixture;

// Counters the callbacks below write into.
struct LoopLog {
    int updates = 0;
    int draws = 0;
    int stops = 0;
    int starts = 0;
    int closeOnUpdate = -1;  // clear `running` on this update (1-based)
    int stopAfterUpdates = 0;
    std::vector<std::string> order;
};
LoopLog* g_Log = nullptr;

int CountUpdate(void*) {
    ++g_Log->updates;
    g_Log->order.push_back("update");
    if (g_Log->updates == g_Log->closeOnUpdate) KEL::g_AppSettings->running = false;
    if (g_Log->stopAfterUpdates != 0 && g_Log->updates >= g_Log->stopAfterUpdates) {
        KEL::g_AppSettings->running = false;
    }
    return 0;
}
int CountDraw(void*) {
    ++g_Log->draws;
    g_Log->order.push_back("draw");
    return 0;
}
int CountStop(void*) {
    ++g_Log->stops;
    return 0;
}
int CountStart(void*) {
    ++g_Log->starts;
    return 0;
}
int InitOk(void*) { return 1; }

class EngineLoop : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_Log = &log;
        KEL::g_OnInit = KS_CALLBACK::Create(&InitOk);
        KEL::g_OnUpdate = KS_CALLBACK::Create(&CountUpdate);
        KEL::g_OnDraw = KS_CALLBACK::Create(&CountDraw);
        KEL::g_OnStop = KS_CALLBACK::Create(&CountStop);
        KEL::g_OnStart = KS_CALLBACK::Create(&CountStart);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        g_Log = nullptr;
    }
    LoopLog log;
};

struct CommandLineCase {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> expected;  // key -> text view
};

int MainReturns7(void*) { return 7; }

TEST(EngineMain, CommandLinePairs) {
    const CommandLineCase cases[] = {
        {{"/usr/bin/game", "-a", "1", "-b", "-c", "3", "-d"}, {{"a", "1"}, {"b", "1"}, {"c", "3"}, {"d", "1"}}},
        {{"/usr/bin/game", "stray", "-k", "v", "w"}, {{"k", "v"}}},
        {{"/usr/bin/game", "-", "x"}, {{"", "x"}}},
        {{"/usr/bin/game"}, {}},
        {{"/usr/bin/game", "-f", "-f"}, {{"f", "1"}}},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        KELTest::ClearCallbackSlots();
        KEL::g_OnMain = KS_CALLBACK::Create(&MainReturns7);
        EXPECT_EQ(KEL::Main(static_cast<int>(argv.size()), argv.data()), 7);
        ASSERT_NE(KEL::g_CommandLine, nullptr);
        EXPECT_EQ(KEL::g_CommandLine->entries.size(), c.expected.size()) << c.args.size();
        for (const auto& [key, text] : c.expected) {
            auto it = KEL::g_CommandLine->entries.find(key);
            ASSERT_NE(it, KEL::g_CommandLine->entries.end()) << "key '" << key << "'";
            EXPECT_EQ(it->second.text, text) << "key '" << key << "'";
        }
        delete KEL::g_CommandLine;
        KEL::g_CommandLine = nullptr;
    }
    KELTest::ClearCallbackSlots();
}

TEST(EngineMain, MissingMainFunction) {
    KELTest::ClearCallbackSlots();
    char arg0[] = "game";
    char* argv[] = {arg0};
    EXPECT_EQ(KEL::Main(1, argv), -108);
    KEL::g_OnMain = KS_CALLBACK::Create(nullptr);
    EXPECT_EQ(KEL::Main(1, argv), 0);
    KELTest::ClearCallbackSlots();
    delete KEL::g_CommandLine;
    KEL::g_CommandLine = nullptr;
}

TEST(EngineMain, ProcessStatus) {
    EXPECT_EQ(KEL::ToProcessStatus(KEL::kExitNormal), 0);
    for (int code : {KEL::kExitFailedStart, -112, -1, -108, 0, 1, 256}) {
        EXPECT_NE(KEL::ToProcessStatus(code), 0) << code;
    }
}

TEST(EngineCallbacks, InvokeRules) {
    int seen = 0;
    auto fn = [](void* p) -> int { return *static_cast<int*>(p) = 42, 5; };
    KS_CALLBACK* record = KS_CALLBACK::Create(fn);
    EXPECT_EQ(KS_CALLBACK::Invoke(nullptr, &seen), -108);
    record->user = &seen;
    EXPECT_EQ(KS_CALLBACK::Invoke(record), 5);  // null argument: the user data
    EXPECT_EQ(seen, 42);
    record->fn = nullptr;
    EXPECT_EQ(KS_CALLBACK::Invoke(record), 0);
    delete record;
}

TEST_F(EngineLoop, StartUpOrderAndNoSoundWarning) {
    EXPECT_EQ(KEL::InitEngine("Title"), 1);
    EXPECT_EQ(KEL::g_AppSettings->title, "Title");
    ASSERT_NE(KEL::g_SystemWindow, nullptr);
    EXPECT_NE(KEL::g_InputState, nullptr);
    EXPECT_NE(KEL::g_Renderer, nullptr);
    EXPECT_NE(KEL::g_FrameTimer, nullptr);
    EXPECT_NE(KEL::g_SoundDevice, nullptr);
    EXPECT_NE(KEL::g_ResourceManager, nullptr);
    EXPECT_NE(KEL::g_ReleaseResource, nullptr);
    EXPECT_NE(KEL::g_PumpFrame, nullptr);
    EXPECT_EQ(KEL::g_AppSettings->desktopWidth, KEL::g_SystemWindow->desktopWidth);

    auto* headless = KEL::KCHeadlessWindow::Current();
    ASSERT_NE(headless, nullptr);
    ASSERT_EQ(headless->MessageBoxes().size(), 1u);
    EXPECT_EQ(headless->MessageBoxes()[0].caption, "Warning");
    EXPECT_EQ(headless->MessageBoxes()[0].text,
              "No sound device has been detected. The game will continue without audio.");

    KEL::Shutdown();
    EXPECT_EQ(KEL::g_InputState, nullptr);
    EXPECT_EQ(KEL::g_SystemWindow, nullptr);
    EXPECT_EQ(KEL::g_Renderer, nullptr);
    EXPECT_EQ(KEL::g_FrameTimer, nullptr);
    EXPECT_EQ(KEL::g_SoundDevice, nullptr);
    EXPECT_EQ(KEL::g_ResourceManager, nullptr);
    EXPECT_EQ(KEL::g_ReleaseResource, nullptr);
    EXPECT_EQ(KEL::g_PumpFrame, nullptr);
}

TEST_F(EngineLoop, InitWithoutInitCallback) {
    delete KEL::g_OnInit;
    KEL::g_OnInit = nullptr;
    EXPECT_EQ(KEL::InitEngine(""), -108);
}

// The window reaches the desktop only once the start-up callback has named
// it; a start-up that fails never shows it.
struct ShowCase {
    const char* name;
    int initResult;  // 0: no start-up callback
    bool shownAfter;
};
bool g_ShownInInit = true;
int g_InitResult = 1;
int NameWindowInInit(void*) {
    auto* window = KEL::KCHeadlessWindow::Current();
    g_ShownInInit = window->Shown();
    KEL::g_SystemWindow->SetTitle("Named");
    return g_InitResult;
}

TEST_F(EngineLoop, WindowShowsOnlyOnceTheStartUpNamedIt) {
    const ShowCase cases[] = {
        {"start-up succeeds", 1, true},
        {"start-up fails", -112, false},
        {"no start-up callback", 0, true},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        delete KEL::g_OnInit;
        KEL::g_OnInit = c.initResult != 0 ? KS_CALLBACK::Create(&NameWindowInInit) : nullptr;
        g_InitResult = c.initResult;
        g_ShownInInit = true;
        KEL::InitEngine("");
        auto* window = KEL::KCHeadlessWindow::Current();
        ASSERT_NE(window, nullptr);
        if (c.initResult != 0) {
            EXPECT_FALSE(g_ShownInInit) << "on the desktop before its start-up named it";
            EXPECT_EQ(window->Title(), "Named");
        }
        EXPECT_EQ(window->Shown(), c.shownAfter);
        KEL::Shutdown();
    }
}

TEST_F(EngineLoop, RunNeedsAnEngine) {
    KEL::Run();  // nothing created: returns at once
    EXPECT_EQ(log.starts, 0);
    EXPECT_EQ(log.stops, 0);
}

// Runs one simulated second of the loop and reports what happened.
struct ThrottleCase {
    int updateLimit;
    int drawLimit;
    int minUpdates, maxUpdates;
    int minDraws, maxDraws;
    bool sleeps;
};

// True when two draws follow each other with no update step between.
bool DrawsTwiceWithoutUpdate(const std::vector<std::string>& order) {
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (order[i] == "draw" && order[i - 1] == "draw") return true;
    }
    return false;
}

// Runs the loop with these limits for `ms` simulated milliseconds: each
// update advances the fake clock by 1 ms (work takes time) and stops the loop
// once the time has passed. Answers the number of sleeps the loop made.
class EngineLoopTimed : public EngineLoop {
protected:
    std::size_t RunFor(std::uint32_t ms, int updateLimit, int drawLimit) {
        KELTest::EngineFixture::TearDown();
        KELTest::EngineFixture::SetUp();
        log = LoopLog{};
        g_Log = &log;
        KEL::g_OnInit = KS_CALLBACK::Create(&InitOk);
        KEL::g_OnDraw = KS_CALLBACK::Create(&CountDraw);
        KEL::g_OnStop = KS_CALLBACK::Create(&CountStop);
        s_Clock = &clock;
        s_End = clock.NowMs() + ms;
        KEL::g_OnUpdate = KS_CALLBACK::Create([](void*) -> int {
            ++g_Log->updates;
            g_Log->order.push_back("update");
            s_Clock->Advance(1);
            if (static_cast<std::int32_t>(s_Clock->NowMs() - s_End) >= 0) KEL::g_AppSettings->running = false;
            return 0;
        });
        KEL::g_AppSettings->updateLimit = updateLimit;
        KEL::g_AppSettings->drawLimit = drawLimit;
        EXPECT_EQ(KEL::InitEngine(""), 1);
        std::size_t sleepsBefore = clock.Sleeps().size();
        KEL::Run();
        return clock.Sleeps().size() - sleepsBefore;
    }
    static inline KEL::KCFakeClock* s_Clock = nullptr;
    static inline std::uint32_t s_End = 0;
    static inline std::uint32_t s_Start = 0;
};

TEST_F(EngineLoopTimed, UpdateAndDrawThrottles) {
    const ThrottleCase cases[] = {
        // Update limit 60: about 60 steps per second, sleeping between them;
        // the draw limit holds too, a frame per update.
        {60, 60, 59, 61, 59, 61, true},
        // No update limit: the loop never sleeps; each pass takes the 1 ms
        // the clock adds, and the draw limit holds the frames to 60.
        {0, 60, 999, 1001, 59, 61, false},
        // Neither limited: a frame per update.
        {0, 0, 999, 1001, 999, 1001, false},
        // A draw limit below the update rate draws at its own rate.
        {60, 30, 59, 61, 29, 31, true},
        {0, 30, 999, 1001, 29, 31, false},
        // No draw limit: every pass draws, also the passes whose update
        // step only slept (checked against the passes below).
        {60, 0, 59, 61, 60, 2000, true},
    };
    for (const auto& c : cases) {
        std::size_t sleeps = RunFor(1000, c.updateLimit, c.drawLimit);
        std::string label = std::to_string(c.updateLimit) + "/" + std::to_string(c.drawLimit);
        EXPECT_GE(log.updates, c.minUpdates) << label;
        EXPECT_LE(log.updates, c.maxUpdates) << label;
        EXPECT_GE(log.draws, c.minDraws) << label;
        EXPECT_LE(log.draws, c.maxDraws) << label;
        EXPECT_EQ(sleeps > 0, c.sleeps) << label;
        EXPECT_EQ(log.stops, 1);
        if (c.drawLimit != 0) {
            EXPECT_FALSE(DrawsTwiceWithoutUpdate(log.order)) << label;
        } else {
            // A throttled pass sleeps once and skips its update; every pass
            // but the last (its update ended the loop) draws.
            EXPECT_EQ(static_cast<std::size_t>(log.draws), sleeps + log.updates - 1) << label;
        }
    }
}

// The first pass whose update runs draws the first frame: the window does
// not wait a frame's time for its first picture, whatever the limits.
TEST_F(EngineLoopTimed, TheFirstUpdateIsFollowedByTheFirstFrame) {
    for (const auto& [updateLimit, drawLimit] : {std::pair{0, 60}, std::pair{60, 60}, std::pair{0, 30}}) {
        const std::string label = std::to_string(updateLimit) + "/" + std::to_string(drawLimit);
        RunFor(100, updateLimit, drawLimit);
        ASSERT_GE(log.order.size(), 2u) << label;
        EXPECT_EQ(log.order[0], "update") << label;
        EXPECT_EQ(log.order[1], "draw") << label;
        EXPECT_FALSE(DrawsTwiceWithoutUpdate(log.order)) << label;
    }
}

TEST_F(EngineLoopTimed, AStillScreenSleepsUntilAnEventArrives) {
    struct Case {
        bool unchanged;
        bool event;  // a pointer move after 0.75 s
        int minUpdates, maxUpdates;
    };
    // Half a second of unchanged frames at 60, then no step until something
    // comes (here nothing timed: the longest wait, past the end); an event
    // brings back 60 at once; frames that change never slow the loop.
    const Case cases[] = {{false, false, 59, 61}, {true, false, 30, 33}, {true, true, 44, 49}};
    for (const Case& c : cases) {
        KELTest::EngineFixture::TearDown();
        KELTest::EngineFixture::SetUp();
        log = LoopLog{};
        g_Log = &log;
        KEL::g_OnInit = KS_CALLBACK::Create(&InitOk);
        KEL::g_OnDraw = KS_CALLBACK::Create(&CountDraw);
        s_Clock = &clock;
        s_End = clock.NowMs() + 1000;
        const std::uint32_t eventAt = clock.NowMs() + 750;
        KEL::g_OnUpdate = KS_CALLBACK::Create([](void*) -> int {
            ++g_Log->updates;
            s_Clock->Advance(1);
            if (static_cast<std::int32_t>(s_Clock->NowMs() - s_End) >= 0) KEL::g_AppSettings->running = false;
            return 0;
        });
        KEL::g_AppSettings->updateLimit = 60;
        KEL::g_AppSettings->drawLimit = 60;
        ASSERT_EQ(KEL::InitEngine(""), 1);
        KEL::KCRecordingDevice::Current()->scenesUnchanged = c.unchanged;
        if (c.event) {
            KEL::KS_PLATFORM_EVENT move;
            move.kind = KEL::KS_PLATFORM_EVENT::MOUSE_MOVE;
            move.x = move.y = 10;
            KEL::KCHeadlessWindow::Current()->PushAt(eventAt, move);
        }
        KEL::Run();
        EXPECT_GE(log.updates, c.minUpdates) << c.unchanged << c.event;
        EXPECT_LE(log.updates, c.maxUpdates) << c.unchanged << c.event;
        // One frame per step, also after a wait.
        EXPECT_EQ(log.draws, log.updates - 1) << c.unchanged << c.event;
    }
}

// Things that wait on the game's time while nothing on screen moves: each
// says how long it still waits, and the loop wakes for it.
struct TimedWait {
    KEL::KCTimer* timer = nullptr;
    KEL::KT_BOT_SLEEP<int>* sleeper = nullptr;
    int slept = 0;
    KEL::KCFakeClock* clock = nullptr;
    std::uint32_t start = 0;
    std::uint32_t firedAt = 0;
    std::vector<std::uint32_t> steps;
};
TimedWait* g_Timed = nullptr;

int TimedFired(void*) {
    g_Timed->firedAt = g_Timed->clock->NowMs() - g_Timed->start;
    return 0;
}

TEST_F(EngineLoopTimed, AStillScreenWakesForWhatWaitsOnTimeAndItComesDueOnTime) {
    // A timer of 2.3 s, and a bot that sets a value after 1.7 s: the screen
    // is still from half a second on, and the game's clamp of 1/30 s per
    // step holds, as in the game.
    enum Kind { kTimer, kSleepBot };
    struct Case {
        Kind kind;
        std::uint32_t dueMs;
    } cases[] = {{kTimer, 2300}, {kSleepBot, 1700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == kTimer ? "timer" : "sleeping bot");
        KELTest::EngineFixture::TearDown();
        KELTest::EngineFixture::SetUp();
        TimedWait timed;
        g_Timed = &timed;
        s_Clock = &clock;
        const std::uint32_t start = clock.NowMs();
        timed.clock = &clock;
        timed.start = start;
        s_Start = start;
        s_End = start + 3000;
        KEL::KCTimer timer(static_cast<float>(c.dueMs) / 1000.0f, &TimedFired, nullptr);
        KEL::KT_BOT_SLEEP<int> sleeper(static_cast<float>(c.dueMs) / 1000.0f, &timed.slept, 1);
        if (c.kind == kTimer) timed.timer = &timer;
        if (c.kind == kSleepBot) timed.sleeper = &sleeper;
        KEL::g_OnInit = KS_CALLBACK::Create(&InitOk);
        KEL::g_OnDraw = KS_CALLBACK::Create(&CountDraw);
        log = LoopLog{};
        g_Log = &log;
        KEL::g_OnUpdate = KS_CALLBACK::Create([](void*) -> int {
            g_Timed->steps.push_back(s_Clock->NowMs() - s_Start);
            if (g_Timed->timer != nullptr) g_Timed->timer->Message(MSG_UPDATE, 0, 0, 0, nullptr);
            if (g_Timed->sleeper != nullptr && g_Timed->slept == 0) {
                g_Timed->sleeper->Message(MSG_UPDATE, 0, 0, 0, nullptr);
                if (g_Timed->slept != 0) g_Timed->firedAt = s_Clock->NowMs() - s_Start;
            }
            if (static_cast<std::int32_t>(s_Clock->NowMs() - s_End) >= 0) KEL::g_AppSettings->running = false;
            return 0;
        });
        KEL::g_AppSettings->updateLimit = 60;
        KEL::g_AppSettings->drawLimit = 60;
        ASSERT_EQ(KEL::InitEngine(""), 1);
        KEL::g_FrameTimer->maxDelta = 1.0f / 30.0f;
        KEL::KCRecordingDevice::Current()->scenesUnchanged = true;
        KEL::Run();
        // Due on time, to the millisecond the step ran.
        EXPECT_GE(timed.firedAt, c.dueMs);
        EXPECT_LE(timed.firedAt, c.dueMs + 2);
        // Between the first second and the due time the loop woke only for
        // it (and for its longest wait): a handful of steps, not 32 a second.
        const auto waiting = std::count_if(timed.steps.begin(), timed.steps.end(),
                                           [&](std::uint32_t t) { return t > 600 && t < c.dueMs; });
        EXPECT_LE(waiting, 3);
        g_Timed = nullptr;
    }
}

TEST_F(EngineLoopTimed, InputEndsTheWaitOfAStillScreenAndItsStepAnswersIt) {
    // The pointer moves while the still screen (asleep from half a second
    // on) waits for it.
    KELTest::EngineFixture::TearDown();
    KELTest::EngineFixture::SetUp();
    KEL::g_OnInit = KS_CALLBACK::Create(&InitOk);
    KEL::g_OnDraw = KS_CALLBACK::Create(&CountDraw);
    static std::vector<std::uint32_t> s_Steps;
    static std::uint32_t s_SeenAt = 0;
    s_Steps.clear();
    s_SeenAt = 0;
    s_Clock = &clock;
    const std::uint32_t start = clock.NowMs();
    s_End = start + 1000;
    KEL::g_OnUpdate = KS_CALLBACK::Create([](void*) -> int {
        s_Steps.push_back(s_Clock->NowMs());
        if (s_SeenAt == 0 && KEL::g_InputState->mouseX == 10) s_SeenAt = s_Clock->NowMs();
        s_Clock->Advance(1);
        if (static_cast<std::int32_t>(s_Clock->NowMs() - s_End) >= 0) KEL::g_AppSettings->running = false;
        return 0;
    });
    KEL::g_AppSettings->updateLimit = 60;
    KEL::g_AppSettings->drawLimit = 60;
    ASSERT_EQ(KEL::InitEngine(""), 1);
    KEL::KCRecordingDevice::Current()->scenesUnchanged = true;
    const std::uint32_t arrival = start + 710;
    KEL::KS_PLATFORM_EVENT move;
    move.kind = KEL::KS_PLATFORM_EVENT::MOUSE_MOVE;
    move.x = move.y = 10;
    KEL::KCHeadlessWindow::Current()->PushAt(arrival, move);
    KEL::Run();
    // The screen slept from its last step until the input came.
    const auto before = std::find_if(s_Steps.rbegin(), s_Steps.rend(), [&](std::uint32_t t) { return t < arrival; });
    ASSERT_NE(before, s_Steps.rend());
    EXPECT_GT(arrival - *before, 150U);
    // A step ran when the input came, and its update saw the input.
    EXPECT_EQ(s_SeenAt, arrival);
    // The full pace is back: 60 steps a second over the next 200 ms.
    const auto after = std::count_if(s_Steps.begin(), s_Steps.end(),
                                     [&](std::uint32_t t) { return t >= arrival && t < arrival + 200; });
    EXPECT_GE(after, 11);
}

TEST_F(EngineLoopTimed, RatesReportWhatRan) {
    const struct {
        int updateLimit, drawLimit, minDraws, maxDraws;
    } cases[] = {{60, 60, 59, 61}, {60, 30, 29, 31}, {0, 60, 59, 61}};
    for (const auto& c : cases) {
        RunFor(2500, c.updateLimit, c.drawLimit);
        std::string label = std::to_string(c.updateLimit) + "/" + std::to_string(c.drawLimit);
        EXPECT_GE(KEL::g_AppSettings->drawRate, c.minDraws) << label;
        EXPECT_LE(KEL::g_AppSettings->drawRate, c.maxDraws) << label;
        if (c.updateLimit != 0) {
            EXPECT_GE(KEL::g_AppSettings->updateRate, 59) << label;
            EXPECT_LE(KEL::g_AppSettings->updateRate, 61) << label;
        }
    }
}

TEST_F(EngineLoop, CloseDuringUpdateSkipsThatDraw) {
    KEL::g_AppSettings->drawLimit = 0;
    log.closeOnUpdate = 3;
    ASSERT_EQ(KEL::InitEngine(""), 1);
    KEL::Run();
    const std::vector<std::string> expected = {"update", "draw", "update", "draw", "update"};
    EXPECT_EQ(log.order, expected);
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.stops, 1);
}

TEST_F(EngineLoop, CloseRequestFromThePlatform) {
    KEL::g_AppSettings->drawLimit = 0;
    static int s_Closes = 0;
    s_Closes = 0;
    KEL::g_OnClose = KS_CALLBACK::Create([](void*) -> int {
        ++s_Closes;
        KEL::g_AppSettings->running = false;
        return 0;
    });
    ASSERT_EQ(KEL::InitEngine(""), 1);
    KEL::KCHeadlessWindow::Current()->PushClose();
    KEL::Run();
    EXPECT_EQ(s_Closes, 1);
    EXPECT_EQ(log.updates, 1);  // the pump of the first update delivered it
    EXPECT_EQ(log.draws, 0);
    EXPECT_TRUE(KEL::g_SystemWindow->HasWindow());  // never destroyed by a close
}

TEST_F(EngineLoop, PumpFrameOutsideTheLoop) {
    KEL::g_AppSettings->drawLimit = 0;
    log.stopAfterUpdates = 2;
    ASSERT_EQ(KEL::InitEngine(""), 1);
    EXPECT_EQ(KEL::PumpFrame(nullptr), -109);  // not running yet
    KEL::Run();
    int updates = log.updates;
    EXPECT_EQ(KEL::PumpFrame(nullptr), -109);  // loop has ended: nothing happens
    EXPECT_EQ(log.updates, updates);

    KEL::g_AppSettings->running = true;
    log.stopAfterUpdates = 0;
    EXPECT_EQ(KS_CALLBACK::Invoke(KEL::g_PumpFrame), 1);
    EXPECT_EQ(log.updates, updates + 1);
    log.closeOnUpdate = log.updates + 1;
    EXPECT_EQ(KEL::PumpFrame(nullptr), -109);  // cleared during the update: no draw
    EXPECT_EQ(log.order.back(), "update");
}

TEST_F(EngineLoop, LostDeviceSkipsTheDraw) {
    KEL::g_AppSettings->drawLimit = 0;
    log.stopAfterUpdates = 3;
    ASSERT_EQ(KEL::InitEngine(""), 1);
    auto* device = KEL::KCRecordingDevice::Current();
    ASSERT_NE(device, nullptr);
    device->failBeginScene = true;
    KEL::Run();
    EXPECT_EQ(log.draws, 0);
    EXPECT_EQ(device->presents, 0);
    EXPECT_EQ(KEL::g_AppSettings->drawCount, 0);
}

TEST_F(EngineLoop, SetDisplayModeOnlyOnChange) {
    ASSERT_EQ(KEL::InitEngine(""), 1);
    auto* device = KEL::KCRecordingDevice::Current();
    auto resets = [&] {
        int n = 0;
        for (const auto& entry : device->log) n += entry == "reset";
        return n;
    };
    int before = resets();
    KEL::SetDisplayMode(true);
    EXPECT_EQ(resets(), before + 1);
    EXPECT_TRUE(KEL::g_AppSettings->fullscreen);
    EXPECT_TRUE(KEL::g_AppSettings->fit);
    EXPECT_TRUE(KEL::g_SystemWindow->fullscreen);
    KEL::SetDisplayMode(true);
    EXPECT_EQ(resets(), before + 1);
    KEL::SetDisplayMode(false);
    EXPECT_EQ(resets(), before + 2);
    EXPECT_FALSE(KEL::g_SystemWindow->fullscreen);
}

TEST_F(EngineLoop, DefaultCloseExitsWithFailedStartCode) {
    static int s_Code = 0;
    KEL::SetExitHandler([](int code) { s_Code = code; });
    KEL::RegisterEntryCallbacks(&InitOk);
    KS_CALLBACK::Invoke(KEL::g_OnClose);
    EXPECT_EQ(s_Code, KEL::kExitFailedStart);
    KEL::SetExitHandler(nullptr);
}

}  // namespace
