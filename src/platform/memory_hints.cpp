#include "platform/memory_hints.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lv::platform {

void release_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void prefault(void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (!block || bytes == 0) return;
    const auto at = reinterpret_cast<uintptr_t>(block);
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = at & ~(page - 1);
    // Older kernels refuse the advice; the pages then come as they are written.
    ::madvise(reinterpret_cast<void*>(start), at - start + bytes, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace lv::platform
