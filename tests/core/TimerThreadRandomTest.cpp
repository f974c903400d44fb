// Frame timer, worker threads, the loader base and the engine random generator.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelRandom.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCThread.h"
#include "engine/platform/KC_LOADER.h"
#include "engine/platform/headless/KCFakeClock.h"

namespace {

struct TickCase {
    std::uint32_t start;
    std::uint32_t advance;
    float maxDelta;
    float expected;
};

TEST(FrameTimer, DeltaClampAndWrap) {
    const TickCase cases[] = {
        {1000, 5000, 1.0f / 30.0f, 1.0f / 30.0f},  // a long stall is clamped
        {1000, 5000, 0.0f, 5.0f},                   // no maximum
        {1000, 0, 1.0f / 30.0f, 0.0f},              // same millisecond
        {0xFFFFFFF0u, 0x20, 0.0f, 0.032f},          // counter wraps
        {1000, 20, 1.0f / 30.0f, 0.02f},            // below the clamp
    };
    for (const auto& c : cases) {
        KEL::KCFakeClock clock(c.start);
        clock.Install();
        std::atomic<float> out{-1.0f};
        KCFrameTimer timer(&out);
        timer.maxDelta = c.maxDelta;
        clock.Advance(c.advance);
        float d = timer.Tick();
        EXPECT_FLOAT_EQ(d, c.expected) << c.start << "+" << c.advance;
        EXPECT_FLOAT_EQ(out.load(), c.expected);
        EXPECT_FLOAT_EQ(timer.total, c.expected);
        EXPECT_EQ(timer.currentTime, c.start + c.advance);
        EXPECT_EQ(timer.previousTime, c.start + c.advance);
    }
    KEL::SetClock(nullptr);
}

TEST(FrameTimer, TotalAccumulatesClampedDeltas) {
    KEL::KCFakeClock clock(0);
    clock.Install();
    KCFrameTimer timer;
    timer.maxDelta = 0.1f;
    clock.Advance(50);
    timer.Tick();
    clock.Advance(500);
    timer.Tick();
    EXPECT_FLOAT_EQ(timer.total, 0.15f);
    EXPECT_EQ(timer.startTime, 0u);
    KEL::SetClock(nullptr);
}

TEST(Random, FirstStatesAndDraws) {
    KEL::SeedRandom(0);
    EXPECT_EQ(KEL::NextRandom(), 1013904223u);
    EXPECT_EQ(KEL::NextRandom(), 1196435762u);

    KEL::SeedRandom(0);
    float f = KEL::RandomFloat(2.0f, 4.0f);  // state 1013904223 >> 16 = 15470
    EXPECT_FLOAT_EQ(f, 2.0f + 2.0f * (15470.0f / 65535.0f));
    EXPECT_EQ(KEL::RandomIndex(10), 1196435762u % 10);
    EXPECT_EQ(KEL::RandomIndex(0), 0u);

    // Float draws stay inside the closed range.
    for (int i = 0; i < 1000; ++i) {
        float r = KEL::RandomFloat(-1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
    }
}

class TestLoader : public KEL::KC_LOADER {
public:
    explicit TestLoader(int (*fn)(void*)) { threadFn = fn; }
    void Draw() override {}
    void Update() override {}
};

TEST(Loader, ProgressDone) {
    TestLoader loader(nullptr);
    loader.progress = 99;
    EXPECT_FALSE(loader.IsDone());
    loader.progress = 100;
    EXPECT_TRUE(loader.IsDone());
    loader.progress = 150;
    EXPECT_TRUE(loader.IsDone());
    EXPECT_FALSE(loader.Start());  // no thread function
}

TEST(Loader, FinishedThreadKeepsItsRecord) {
    std::size_t before = KEL::g_Threads.size();
    KCThread* record = nullptr;
    {
        TestLoader loader([](void* self) -> int {
            static_cast<TestLoader*>(self)->progress = 100;
            return 7;
        });
        KEL::g_LoaderScreen = &loader;
        ASSERT_TRUE(loader.Start());
        record = loader.thread;
        while (!loader.IsDone() || record->IsRunning()) std::this_thread::yield();
        EXPECT_EQ(KEL::GetLoaderExitCode(), 7);
    }
    EXPECT_EQ(KEL::g_LoaderScreen, nullptr);
    EXPECT_EQ(KEL::GetLoaderExitCode(), 0);
    ASSERT_EQ(KEL::g_Threads.size(), before + 1);
    EXPECT_EQ(KEL::g_Threads.back(), record);
    KEL::ForgetThread(record);
    EXPECT_EQ(KEL::g_Threads.size(), before);
}

// The worker may still be between "progress 100" and its return when the
// owner sees 100: joining first makes the exit code final.
TEST(Loader, JoinAfterDoneGivesTheResult) {
    TestLoader loader([](void* self) -> int {
        static_cast<TestLoader*>(self)->progress = 100;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return -112;
    });
    KEL::g_LoaderScreen = &loader;
    ASSERT_TRUE(loader.Start());
    while (!loader.IsDone()) std::this_thread::yield();
    loader.Join();
    EXPECT_EQ(KEL::GetLoaderExitCode(), -112);
    loader.Join();  // a second join does nothing
    KCThread* record = loader.thread;
    KEL::ForgetThread(record);
    loader.thread = nullptr;
}

// A derived loader stops its worker before its own members go away.
TEST(Loader, StopBeforeTheDerivedPartIsDestroyed) {
    struct OwnLoader : TestLoader {
        OwnLoader()
            : TestLoader([](void* self) -> int {
                  auto* me = static_cast<OwnLoader*>(self);
                  while (!KEL::ThreadShouldStop()) ++me->work[0];  // uses the derived part
                  return 0;
              }) {}
        ~OwnLoader() override { Stop(); }
        std::vector<int> work = std::vector<int>(1, 0);
    };
    std::size_t before = KEL::g_Threads.size();
    {
        OwnLoader loader;
        ASSERT_TRUE(loader.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }  // AddressSanitizer reports a use of the destroyed vector otherwise
    ASSERT_EQ(KEL::g_Threads.size(), before + 1);  // it had ended by itself when the base ran
    KEL::ForgetThread(KEL::g_Threads.back());
}

TEST(Loader, RunningThreadIsStoppedAndJoined) {
    std::size_t before = KEL::g_Threads.size();
    static std::atomic<bool> s_Started{false};
    static std::atomic<bool> s_SawStop{false};
    s_Started = false;
    s_SawStop = false;
    {
        TestLoader loader([](void*) -> int {
            s_Started = true;
            while (!KEL::ThreadShouldStop()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            s_SawStop = true;
            return -113;
        });
        KEL::g_LoaderScreen = &loader;
        ASSERT_TRUE(loader.Start());
        while (!s_Started) std::this_thread::yield();
        EXPECT_EQ(KEL::GetLoaderExitCode(), KCThread::kStillActive);
    }
    EXPECT_TRUE(s_SawStop.load());  // stopped by its flag and joined, not killed
    EXPECT_EQ(KEL::g_Threads.size(), before);
}

// A worker inside a step that looks at no stop flag is not waited for past
// the limit; one that stops between its steps is joined.
TEST(Loader, StopWithinGivesUpOnAStepThatDoesNotReturn) {
    static std::atomic<bool> s_Release{false};
    static std::atomic<bool> s_Started{false};
    s_Release = false;
    s_Started = false;
    std::size_t before = KEL::g_Threads.size();
    KCThread* record = nullptr;
    {
        TestLoader stuck([](void*) -> int {
            s_Started = true;
            while (!s_Release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        });
        // Every wait here is bounded: a worker that never starts or never
        // finishes fails the test instead of hanging it, and is let go.
        struct Release {
            ~Release() { s_Release = true; }
        } release;
        auto within = [](auto done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
            return done();
        };
        ASSERT_TRUE(stuck.Start());
        ASSERT_TRUE(within([] { return s_Started.load(); }));
        EXPECT_FALSE(stuck.StopWithin(std::chrono::milliseconds(30)));
        EXPECT_TRUE(stuck.thread->IsRunning());
        s_Release = true;  // the step returns at last: the loader can go
        record = stuck.thread;
        // Finished before its owner goes (the owner of a running one stops
        // and forgets it instead), whatever the machine's load.
        ASSERT_TRUE(within([&] { return !record->IsRunning(); })) << "the released step never returned";
    }
    // A finished loader's record stays registered, as for any finished one.
    ASSERT_EQ(KEL::g_Threads.size(), before + 1);
    KEL::ForgetThread(record);
    EXPECT_EQ(KEL::g_Threads.size(), before);

    TestLoader stopping([](void*) -> int {
        while (!KEL::ThreadShouldStop()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return -112;
    });
    ASSERT_TRUE(stopping.Start());
    EXPECT_TRUE(stopping.StopWithin(std::chrono::minutes(5)));
    EXPECT_FALSE(stopping.thread->IsRunning());
    EXPECT_EQ(stopping.thread->exitCode.load(), -112);
    KEL::ForgetThread(stopping.thread);
    stopping.thread = nullptr;
    TestLoader none(nullptr);
    EXPECT_TRUE(none.StopWithin(std::chrono::milliseconds(0)));
}

TEST(Threads, ForgetUnknownRecordDoesNothing) {
    KCThread stranger;
    std::size_t before = KEL::g_Threads.size();
    KEL::ForgetThread(&stranger);
    KEL::ForgetThread(nullptr);
    EXPECT_EQ(KEL::g_Threads.size(), before);
}

}  // namespace
