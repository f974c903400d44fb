/*
 * Hands work from other threads to the main one. RunOnMainThread runs a task at once on the main
 * thread and queues it elsewhere, and DrainMainThreadTasks runs the queue in posting order. One
 * mutex guards both the queue and the main thread's id.
 */
#include "engine/platform/KCMainThreadQueue.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace KEL {
namespace {

std::mutex g_Lock;
std::deque<std::function<void()>> g_Tasks;
std::thread::id g_Main = std::this_thread::get_id();

}  // namespace

void SetMainThread() {
    std::lock_guard<std::mutex> guard(g_Lock);
    g_Main = std::this_thread::get_id();
}

bool IsMainThread() {
    std::lock_guard<std::mutex> guard(g_Lock);
    return std::this_thread::get_id() == g_Main;
}

void RunOnMainThread(std::function<void()> task) {
    if (!task) return;
    // Must come before the guard below: IsMainThread takes the same mutex, which is not recursive.
    if (IsMainThread()) {
        task();
        return;
    }
    std::lock_guard<std::mutex> guard(g_Lock);
    g_Tasks.push_back(std::move(task));
}

int DrainMainThreadTasks() {
    if (!IsMainThread()) return 0;
    int count = 0;
    // Tasks that other threads queue during the drain are run and counted in this call too.
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> guard(g_Lock);
            if (g_Tasks.empty()) return count;
            task = std::move(g_Tasks.front());
            g_Tasks.pop_front();
        }
        task();  // outside the lock: a task may post more
        ++count;
    }
}

int PendingMainThreadTasks() {
    std::lock_guard<std::mutex> guard(g_Lock);
    return static_cast<int>(g_Tasks.size());
}

void ClearMainThreadTasks() {
    std::lock_guard<std::mutex> guard(g_Lock);
    g_Tasks.clear();
}

}  // namespace KEL
