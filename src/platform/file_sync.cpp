/*
 * Flushes a descriptor with fsync, retrying when a signal interrupts it. A folder is synced by
 * opening it read-only and fsyncing that descriptor.
 */
#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lv::platform {

bool sync_file(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool sync_folder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = sync_file(fd);
    ::close(fd);
    return ok;
}

}  // namespace lv::platform
