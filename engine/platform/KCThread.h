#pragma once
// Worker threads. A thread is never terminated: it is asked to stop through
// its stop flag and joined.
#include <atomic>
#include <thread>
#include <vector>

using KS_THREAD_FN = int (*)(void*);

struct KCThread {
    static constexpr int kStillActive = 259;

    std::thread::id id;
    std::thread handle;
    KS_THREAD_FN fn = nullptr;
    void* arg = nullptr;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> running{false};
    std::atomic<int> exitCode{kStillActive};

    bool IsRunning() const { return running.load(); }
    bool ShouldStop() const { return stopRequested.load(); }
};

namespace KEL {

// Every started thread until it is forgotten. Touched by the main thread only.
extern std::vector<KCThread*> g_Threads;

// Starts fn(arg) on a new thread and registers its record. Null when the
// thread could not be started.
KCThread* StartThread(KS_THREAD_FN fn, void* arg);
// The entry of every engine thread: runs fn(arg) and records its result as
// the exit code.
unsigned ThreadEntry(KCThread* thread);
// Sets the stop flag and joins the thread; the record stays registered.
void StopThread(KCThread* thread);
// Removes the record with the same id from g_Threads and deletes it; joins the
// thread first if it is still joinable.
void ForgetThread(KCThread* thread);
// The stop flag of the calling engine thread (false off engine threads).
bool ThreadShouldStop();

}  // namespace KEL
