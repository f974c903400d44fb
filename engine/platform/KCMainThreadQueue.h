#pragma once
// Work that must run on the main thread (the one that owns the system window:
// display mode, cursor, window title) but is asked for by another thread, the
// loader above all. Tasks posted from other threads wait in a queue that the
// main thread drains at the top of every frame; a task asked for on the main
// thread runs at once.
#include <functional>

namespace KEL {

// Marks the calling thread as the main thread (the engine start-up does it;
// before that the thread that loaded the program counts).
void SetMainThread();
bool IsMainThread();

// On the main thread: runs the task now. On any other thread: queues it for
// the next drain, keeping the order of posting.
void RunOnMainThread(std::function<void()> task);
// Runs every queued task in order, including tasks queued while draining;
// the number run. Nothing (0) off the main thread.
int DrainMainThreadTasks();
// Tasks waiting for the main thread.
int PendingMainThreadTasks();
// Drops every waiting task without running it (after the loop has ended).
void ClearMainThreadTasks();

}  // namespace KEL
