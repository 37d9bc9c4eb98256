/*
 * FileHandle wraps a POSIX descriptor for opening, reading, writing, seeking, flushing and
 * closing, keeping the size as a 32-bit value and the name the file was opened under. Opening
 * retries with the case-resolved path when the exact name is not found, and refuses directories.
 * Opening for reading first finishes any pending replacement of that path; writes, file syncs and
 * newly created files are reported to a FileOperationObserver when one is installed, which can
 * also turn syncing off.
 */
#include "persist/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "persist/file_operations.h"
#include "persist/path_case.h"
#include "persist/pending_replacements.h"
#include "platform/file_sync.h"

namespace lv::persist {

namespace {

// `opened` receives the name the file was found under.
int open_fd(const std::string& path, int flags, std::string* opened = nullptr) {
    // O_CLOEXEC keeps the descriptor out of child processes; 0666 applies only when O_CREAT makes
    // a file, before the umask.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (opened) *opened = path;
    // Only a missing name or path component leads to the case-insensitive retry; other errors
    // return at once.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        const std::string resolved = resolve_path_ignoring_case(path);
        if (resolved != path) fd = ::open(resolved.c_str(), flags | O_CLOEXEC, 0666);
        if (opened) *opened = resolved;
    }
    if (fd < 0) return -1;
    struct stat st {};
    // A directory can be opened read-only, so fstat is what refuses it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileHandle::~FileHandle() {
    close();
}

// The moved-from handle gets fd -1, so its destructor closes nothing.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : size_(std::exchange(other.size_, 0)),
      fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The current file is closed before the other's descriptor is taken over.
        close();
        size_ = std::exchange(other.size_, 0);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

uint32_t FileHandle::open_read(const std::string& path) {
    close();
    // A replacement still under way would show the bytes it replaces.
    finish_replacements(path);
    fd_ = open_fd(path, O_RDONLY);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        size_ = kInvalidSize;
        return size_;
    }
    // A size of 4 GiB or more is kept modulo 2^32; read_file_contents reads to the real end
    // instead.
    size_ = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size));
    return size_;
}

bool FileHandle::open_write(const std::string& path) {
    // close() zeroes size_, so the previous value is saved across it; open_write does not measure
    // the file.
    const uint32_t kept = size_;
    close();
    size_ = kept;
    FileOperationObserver* observer = file_operation_observer();
    // Whether the file is new matters to an observer only: a crash may lose its name.
    const bool existed = observer && ::access(resolve_path_ignoring_case(path).c_str(), F_OK) == 0;
    fd_ = open_fd(path, O_WRONLY | O_CREAT, &path_);
    // A Create is recorded only when the file exists now and did not before.
    if (fd_ >= 0 && observer && !existed && ::access(path_.c_str(), F_OK) == 0) {
        FileOperation op;
        op.kind = FileOperation::Kind::Create;
        op.path = path_;
        observer->record(op);
    }
    return fd_ >= 0;
}

uint32_t FileHandle::read(void* buffer, uint32_t count) {
    if (fd_ < 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        // Reads may return less than asked, so the loop continues; EINTR is retried, 0 is end of
        // file, and an error returns what was read so far.
        const ssize_t n = ::read(fd_, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

uint32_t FileHandle::write(const void* buffer, uint32_t count) {
    if (fd_ < 0) return 0;
    FileOperationObserver* observer = file_operation_observer();
    // The start offset is needed only for the observer's record, so it is queried only then.
    const off_t start = observer ? ::lseek(fd_, 0, SEEK_CUR) : 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, in + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    // A write that moved no bytes, or whose offset could not be found, is not reported.
    if (observer && done > 0 && start >= 0) {
        FileOperation op;
        op.kind = FileOperation::Kind::Write;
        op.path = path_;
        op.offset = static_cast<uint64_t>(start);
        op.bytes.assign(in, in + done);
        observer->record(op);
    }
    return done;
}

uint32_t FileHandle::seek(int32_t distance, int32_t* high, MoveMethod method) {
    if (fd_ < 0) return kInvalidPosition;
    int64_t offset = distance;
    // With `high`, the two halves form a 64-bit offset: high 1 and distance 0 give 4 GiB; without
    // it, distance is sign-extended so negative moves work.
    if (high)
        offset = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32) |
                                      static_cast<uint32_t>(distance));
    int whence = SEEK_SET;
    if (method == FILE_CURRENT)
        whence = SEEK_CUR;
    else if (method == FILE_END)
        whence = SEEK_END;
    else if (method != FILE_BEGIN)
        return kInvalidPosition;
    const off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (pos < 0) return kInvalidPosition;
    // The upper half of the new position goes back through `high`.
    if (high) *high = static_cast<int32_t>(static_cast<uint64_t>(pos) >> 32);
    return static_cast<uint32_t>(static_cast<uint64_t>(pos));
}

bool FileHandle::flush() {
    if (fd_ < 0) return false;
    FileOperationObserver* observer = file_operation_observer();
    // An observer that does not sync makes flush succeed without touching the device, and nothing
    // is recorded.
    if (observer && !observer->syncs()) return true;
    if (!platform::sync_file(fd_)) return false;
    if (observer) {
        FileOperation op;
        op.kind = FileOperation::Kind::SyncFile;
        op.path = path_;
        observer->record(op);
    }
    return true;
}

bool FileHandle::close() {
    // size_ is cleared even when nothing is open, which open_read and the move operations rely on.
    size_ = 0;
    if (fd_ < 0) return false;
    // The handle is marked closed before ::close returns, so a failed close is not attempted again
    // by the destructor.
    const int rc = ::close(std::exchange(fd_, -1));
    return rc == 0;
}

bool FileHandle::close_if_open() {
    // Reports whether a file was open, not whether closing it succeeded.
    if (fd_ < 0) return false;
    close();
    return true;
}

}  // namespace lv::persist
