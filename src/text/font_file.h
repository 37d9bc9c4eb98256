#pragma once
// A font file mapped once and shared by every face opened from it. The font slots
// use the same file at several sizes; one mapping means the tables and glyphs they
// read are resident once, not once per slot.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/mapped_file.h"

struct FT_LibraryRec_;

namespace lv::text {

class FontFile {
  public:
    // Null when the file cannot be opened or mapped.
    static std::shared_ptr<FontFile> map(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const uint8_t* data() const { return mapping_.data(); }
    std::size_t size() const { return mapping_.size(); }
    // The FreeType library the faces of this file are made in (one per file, so a face
    // never outlives its library: each face holds its file).
    FT_LibraryRec_* library() const { return library_; }

  private:
    FontFile() = default;
    platform::MappedFile mapping_;
    FT_LibraryRec_* library_ = nullptr;
};

// The files already mapped, by path; a file stays mapped while a face uses it.
class FontFiles {
  public:
    std::shared_ptr<FontFile> get(const std::string& path);

  private:
    std::map<std::string, std::weak_ptr<FontFile>> files_;
};

}  // namespace lv::text
