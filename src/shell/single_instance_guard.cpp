/*
 * Keeps a single copy of the program per user. acquire opens or creates a lock file and takes a
 * non-blocking exclusive flock on it, keeping the descriptor in fd_ for as long as the guard is
 * held. release unlocks and closes it, and the destructor calls release.
 */
#include "shell/single_instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace lv::shell {

std::string SingleInstanceGuard::default_dir() {
    // An unset or empty XDG_RUNTIME_DIR falls back to /tmp.
    if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d) return d;
    return "/tmp";
}

std::string SingleInstanceGuard::file_path(const std::string& name, const std::string& suffix,
                                           const std::string& dir) {
    // The user id keeps users apart: name "app", uid 1000 and suffix ".lock" give
    // "<dir>/app-1000.lock".
    return (dir.empty() ? default_dir() : dir) + "/" + name + "-" + std::to_string(getuid()) +
           suffix;
}

bool SingleInstanceGuard::acquire(const std::string& name, const std::string& dir) {
    // Drops any guard already held, so a second acquire never leaks the first descriptor.
    release();
    const std::string path = file_path(name, ".lock", dir);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // LOCK_NB makes a lock held by another process fail at once instead of waiting; the file
    // itself is left in place.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // fd_ is set only after the lock succeeds, so held() never reports an unlocked descriptor.
    fd_ = fd;
    return true;
}

void SingleInstanceGuard::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace lv::shell
