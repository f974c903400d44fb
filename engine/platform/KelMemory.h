#pragma once
// The process's heap, as the operating system sees it.

namespace KEL {

// Hands the heap's free pages back to the system: memory freed after a
// burst of allocations (loading, a driver compiling its shaders) otherwise
// stays resident in the allocator. Costs a walk of the free lists; call it
// after such a burst, not every frame.
void ReturnFreedMemory();

}  // namespace KEL
