/*
 * On glibc, asks malloc_trim to return free heap memory; elsewhere does nothing.
 */
#include "platform/free_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lv::platform {

void release_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace lv::platform
