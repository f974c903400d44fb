/*
 * Starts, stops and forgets worker threads through heap records kept in g_Threads. Stopping is
 * cooperative: StopThread sets a flag and joins, so a thread function has to poll ThreadShouldStop
 * and return.
 */
#include "engine/platform/KCThread.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace KEL {

std::vector<KCThread*> g_Threads;

namespace {
thread_local KCThread* t_CurrentThread = nullptr;
}

unsigned ThreadEntry(KCThread* thread) {
    t_CurrentThread = thread;
    int code = thread->fn(thread->arg);
    // Stored before `running` is cleared, so whoever sees the thread as finished also finds its
    // final exit code.
    thread->exitCode.store(code);
    thread->running.store(false);
    return static_cast<unsigned>(code);
}

KCThread* StartThread(KS_THREAD_FN fn, void* arg) {
    auto* record = new KCThread;
    record->fn = fn;
    record->arg = arg;
    // Set before the thread exists; set later, it could overwrite the false of a thread that has
    // already finished.
    record->running.store(true);
    try {
        record->handle = std::thread([record] { ThreadEntry(record); });
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "Kelvane: cannot start a thread: %s\n", e.what());
        delete record;
        return nullptr;
    }
    // Kept apart because join resets the handle's own id, and ForgetThread still has to find the
    // record.
    record->id = record->handle.get_id();
    g_Threads.push_back(record);
    return record;
}

void StopThread(KCThread* thread) {
    if (thread == nullptr) return;
    thread->stopRequested.store(true);
    // A thread cannot join itself, so on its own record only the flag is set.
    if (thread->handle.joinable() && thread->handle.get_id() != std::this_thread::get_id()) {
        thread->handle.join();
    }
}

void ForgetThread(KCThread* thread) {
    if (thread == nullptr) return;
    auto it = std::find_if(g_Threads.begin(), g_Threads.end(),
                           [&](KCThread* t) { return t->id == thread->id; });
    if (it == g_Threads.end()) return;
    KCThread* record = *it;
    g_Threads.erase(it);
    StopThread(record);
    delete record;
}

bool ThreadShouldStop() { return t_CurrentThread != nullptr && t_CurrentThread->ShouldStop(); }

}  // namespace KEL
