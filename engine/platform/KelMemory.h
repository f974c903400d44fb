#pragma once
// The process's heap, as the operating system sees it.

namespace KEL {

// Hands the heap's free pages back to the system: memory freed after a
// burst of allocations (loading, a driver compiling its shaders) otherwise
// stays resident in the allocator. Costs a walk of the free lists; call it
// after such a burst, not every frame.
void ReturnFreedMemory();

// Has every thread allocate from the one heap the main thread uses. By
// default each thread that allocates gets an arena of its own (the sound
// thread, the loader, the driver's rasteriser threads), each keeping its own
// free lists and spare top; threads that allocate little hold memory no
// other thread can reuse. Call it first thing in main, before any thread
// starts.
void ShareOneHeap();

}  // namespace KEL
