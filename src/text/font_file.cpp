/*
 * Maps a font file once with its own FreeType library, and keeps weak references by path so that
 * every face opened from the same path shares one mapping while any of them holds it.
 */
#include "text/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace lv::text {

std::shared_ptr<FontFile> FontFile::map(const std::string& path) {
    std::shared_ptr<FontFile> file(new FontFile());
    file->mapping_ = platform::MappedFile(path);
    if (!file->mapping_.is_open()) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    file->library_ = library;
    return file;
}

FontFile::~FontFile() {
    if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<FontFile> FontFiles::get(const std::string& path) {
    // An entry whose map failed or whose file has expired is mapped anew here.
    std::weak_ptr<FontFile>& entry = files_[path];
    std::shared_ptr<FontFile> file = entry.lock();
    if (!file) {
        file = FontFile::map(path);
        entry = file;
    }
    return file;
}

}  // namespace lv::text
