// The browser build runs on the page's one thread, which keeps the browser's name.
#include "platform/thread_name.h"

namespace lv::platform {

void name_this_thread(const char*) {}

}  // namespace lv::platform
