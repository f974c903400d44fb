/*
 * Runs a loader's worker thread from start to join. Start hands the object itself to the thread
 * function, and stopping only raises a flag that the worker has to look at. The thread record
 * outlives a finished worker, so its exit code can still be read after the join.
 */
#include "engine/platform/KC_LOADER.h"

#include <thread>

namespace KEL {

KC_LOADER* g_LoaderScreen = nullptr;

KC_LOADER::~KC_LOADER() {
    if (thread != nullptr && thread->IsRunning()) {
        ForgetThread(thread);  // sets the stop flag and joins
        thread = nullptr;
    } else {
        Join();  // finished: the record stays registered
    }
    if (g_LoaderScreen == this) g_LoaderScreen = nullptr;
}

void KC_LOADER::Join() {
    // A thread that joined itself would deadlock; joinable turns false after the first join, so a
    // repeated call does nothing.
    if (thread != nullptr && thread->handle.joinable() && thread->handle.get_id() != std::this_thread::get_id()) {
        thread->handle.join();
    }
}

void KC_LOADER::Stop() {
    if (thread != nullptr) StopThread(thread);
}

bool KC_LOADER::StopWithin(std::chrono::milliseconds limit) {
    if (thread == nullptr) return true;
    thread->stopRequested.store(true);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (thread->IsRunning()) {
        // Checked after IsRunning, so a finished worker gives true even with a limit of 0. On
        // false the stop flag stays set.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Join();
    return true;
}

bool KC_LOADER::Start() {
    if (threadFn == nullptr) return false;
    thread = StartThread(threadFn, this);
    return thread != nullptr;
}

int GetLoaderExitCode() {
    if (g_LoaderScreen == nullptr || g_LoaderScreen->thread == nullptr) return 0;
    return g_LoaderScreen->thread->exitCode.load();
}

}  // namespace KEL
