#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace lv::platform {

bool lower_this_thread_priority(int nice_steps) {
#ifdef SYS_gettid
    // On Linux a thread id given to setpriority names that thread alone.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, tid);
    if (now == -1 && errno != 0) return false;
    return ::setpriority(PRIO_PROCESS, tid, now + nice_steps) == 0;
#else
    (void)nice_steps;
    return false;
#endif
}

}  // namespace lv::platform
