/*
 * Owns a read-only private mmap of a whole file and unmaps it on destruction or move-assignment. A
 * moved-from object is left empty.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace lv::platform {

MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // On failure data_ stays null, so is_open() is false.
    if (fd < 0) return;
    struct stat st {};
    // A failed fstat or an empty file is never mapped.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // The mapping stays valid after the descriptor is closed below.
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<uint8_t*>(p);
            size_ = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::drop_pages() {
    // Later reads fault the pages in again from the file.
    if (data_) ::madvise(data_, size_, MADV_DONTNEED);
}

void MappedFile::unmap() {
    if (data_) ::munmap(data_, size_);
    // Reset so that a repeated unmap does nothing.
    data_ = nullptr;
    size_ = 0;
}

}  // namespace lv::platform
