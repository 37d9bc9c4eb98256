#pragma once
// The C library keeps the memory a program frees for its next allocations; after loading
// a scene that can be megabytes the program does not need while the player reads.

namespace lv::platform {

// Gives the free pages of the heap back to the system (where the C library can).
void release_free_heap();

}  // namespace lv::platform
