#include "text/font_file.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

namespace lv::text {

std::shared_ptr<FontFile> FontFile::map(const std::string& path) {
    std::shared_ptr<FontFile> file(new FontFile());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            file->data_ = static_cast<uint8_t*>(p);
            file->size_ = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
    if (file->data_ == nullptr) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    file->library_ = library;
    return file;
}

FontFile::~FontFile() {
    if (library_) FT_Done_FreeType(library_);
    if (data_) ::munmap(data_, size_);
}

std::shared_ptr<FontFile> FontFiles::get(const std::string& path) {
    std::weak_ptr<FontFile>& entry = files_[path];
    std::shared_ptr<FontFile> file = entry.lock();
    if (!file) {
        file = FontFile::map(path);
        entry = file;
    }
    return file;
}

}  // namespace lv::text
