#pragma once
// Base of background loaders: a worker thread that reports its progress; the
// work is done at 100.
#include <atomic>
#include <chrono>

#include "engine/platform/KCThread.h"

namespace KEL {

class KC_LOADER {
public:
    KC_LOADER() = default;
    KC_LOADER(const KC_LOADER&) = delete;
    KC_LOADER& operator=(const KC_LOADER&) = delete;
    // A worker still running is asked to stop and joined; a finished one keeps
    // its record registered.
    virtual ~KC_LOADER();

    // Starts threadFn(this) on a worker thread. False when it cannot start.
    virtual bool Start();
    virtual bool IsDone() const { return progress.load() >= 100; }
    // Waits for the worker to return (the owner calls it once it sees 100);
    // afterwards GetLoaderExitCode reports the worker's result. Nothing
    // without a worker or on the worker itself.
    void Join();
    // Asks the worker to stop (its stop flag) and waits for it. A derived
    // loader whose worker uses the derived object calls it first in its own
    // destructor.
    void Stop();
    // Asks the worker to stop and waits at most `limit` for it to return:
    // true when it has (and is joined, or there was none), false when it is
    // still inside a step that does not look at its stop flag.
    bool StopWithin(std::chrono::milliseconds limit);
    virtual void Draw() = 0;
    virtual void Update() = 0;

    std::atomic<int> progress{0};
    KS_THREAD_FN threadFn = nullptr;
    KCThread* thread = nullptr;
};

// The exit code of the loading screen's thread: 0 without a loader or thread,
// 259 while it runs, else its result.
int GetLoaderExitCode();
// The loader whose exit code GetLoaderExitCode reports (the game's loading
// screen), or null.
extern KC_LOADER* g_LoaderScreen;

}  // namespace KEL
