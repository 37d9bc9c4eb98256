#include "platform/thread_name.h"

#include <pthread.h>

#include <cstring>
#include <string>

namespace lv::platform {

void name_this_thread(const char* name) {
    // The kernel refuses names of 16 bytes or more instead of shortening them.
    const std::string kept(name, ::strnlen(name, 15));
    ::pthread_setname_np(::pthread_self(), kept.c_str());
}

}  // namespace lv::platform
