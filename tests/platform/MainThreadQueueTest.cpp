// Work for the main thread: asked for there it runs at once; asked for on
// another thread it waits, in order, for the next drain on the main thread.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/KCMainThreadQueue.h"

namespace {

TEST(MainThreadQueue, OtherThreadsWaitForTheDrainAndKeepTheirOrder) {
    KEL::SetMainThread();
    KEL::ClearMainThreadTasks();
    std::vector<int> ran;
    KEL::RunOnMainThread([&] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0});  // the main thread's own request: at once

    std::thread worker([&] {
        EXPECT_FALSE(KEL::IsMainThread());
        KEL::RunOnMainThread([&] { ran.push_back(1); });
        KEL::RunOnMainThread([&] {
            ran.push_back(2);
            // A task posting more work: it runs within the same drain, after it.
            KEL::RunOnMainThread([&] { ran.push_back(3); });
        });
        EXPECT_EQ(KEL::DrainMainThreadTasks(), 0);  // only the main thread drains
    });
    worker.join();
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_EQ(KEL::PendingMainThreadTasks(), 2);
    EXPECT_EQ(KEL::DrainMainThreadTasks(), 2);  // 3 ran at once: the drain runs on the main thread
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(KEL::PendingMainThreadTasks(), 0);
}

}  // namespace
