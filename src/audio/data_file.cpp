/*
 * Wraps a stdio FILE for reads at 64-bit offsets. The name is resolved ignoring case, and the size
 * is taken from stat at open.
 */
#include "audio/data_file.h"

#include <sys/stat.h>

#include "persist/path_case.h"

namespace lv::audio {

bool DataFile::open(const std::string& requested) {
    close();
    // Game folders come from a case-insensitive file system.
    const std::string path = persist::resolve_path_ignoring_case(requested);
    struct stat st {};
    // Directories and other non-regular files fail here, before fopen.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void DataFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

bool DataFile::seek(uint64_t offset) {
    return file_ && ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::size_t DataFile::read(void* buffer, std::size_t count) {
    if (!file_ || count == 0) return 0;
    return std::fread(buffer, 1, count, file_);
}

}  // namespace lv::audio
