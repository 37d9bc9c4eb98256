#pragma once
// Hints to the system about the program's memory: both only save time or space, and
// nothing depends on them taking effect.
#include <cstddef>
#include <vector>

namespace lv::platform {

// The C library keeps the memory a program frees for its next allocations; after loading
// a scene that can be megabytes the program does not need while the player reads. Gives
// the free pages of the heap back to the system (where the C library can).
void release_free_heap();

// Maps the pages of a block about to be written whole in one call: in a virtual machine a
// page fault per 4 KiB page costs several times as much (a 640x480 picture is 300 pages).
void prefault(void* block, std::size_t bytes);

// `v` becomes `count` copies of `value`; storage it must grow into is fresh and faulted
// in with one call before it is filled.
template <class T>
void assign_prefaulted(std::vector<T>& v, std::size_t count, const T& value) {
    if (v.capacity() < count) {
        std::vector<T> fresh;
        fresh.reserve(count);
        prefault(fresh.data(), count * sizeof(T));
        v.swap(fresh);
    }
    v.assign(count, value);
}

}  // namespace lv::platform
