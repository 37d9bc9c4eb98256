#pragma once
// Reader of image archives (.pcd): a table of named picture parts, each with its canvas
// rectangle and a compressed block of pixels. The table is read once by open(); the
// file stays open and each load reads and decodes one block.
//
// File layout (little-endian): 10 bytes "IMAGEDATE " (not checked), entry count, then
// per entry word0, word1, rect (left, top, right, bottom, signed), name length and name,
// part length and part name (both stored with every byte inverted), data offset. The
// block of an entry runs to the next entry's offset, the last one to the end of file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "persist/file_handle.h"

namespace lv::graphics {

class Picture;

struct ImageEntry {
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    PixelRect rect;
    std::string name;       // Shift-JIS, inverted back to text
    std::string part_name;  // "NO NAME" for an unnamed part
    uint32_t data_offset = 0;
};

class ImageArchive {
  public:
    // Largest picture a block may decode to; larger rectangles are refused unread.
    static constexpr uint64_t kMaxPictureBytes = 64ull << 20;
    // Largest magnitude of a rectangle coordinate.
    static constexpr int kMaxCoordinate = 1 << 20;

    // Reads the table. False, with no entry reachable afterwards, when the file cannot
    // be opened, holds no entries or its table does not fit the file.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return entry_count() != 0; }
    uint32_t entry_count() const { return static_cast<uint32_t>(entries_.size()); }
    const std::vector<ImageEntry>& entries() const { return entries_; }
    // The ten magic bytes as read (kept for tools).
    const std::string& magic() const { return magic_; }

    // Decodes entry `index` into `picture`. On failure the picture is unchanged and
    // error_text() holds the message to show (empty when nothing is to be shown, e.g.
    // an index out of range).
    bool load(uint32_t index, Picture& picture);
    // Index of the first entry whose name is `name` plus four characters and whose part
    // matches (any part when none is asked, else "NO NAME" or exactly `part`); -1 if none.
    int find(std::string_view name, std::optional<std::string_view> part) const;
    // find, then load; the index, or -1 (picture unchanged) when not found or not loaded.
    int find_and_load(std::string_view name, std::optional<std::string_view> part,
                      Picture& picture);
    // The raw compressed block of an entry, bounded by the file. False if out of range.
    bool read_block(uint32_t index, std::vector<uint8_t>& block);

    const std::string& error_text() const { return error_; }
    // Called with the text whenever a load fails with something to show (a damaged
    // block); the engine shows it in a message box and goes on.
    void set_error_reporter(std::function<void(const std::string&)> reporter) {
        reporter_ = std::move(reporter);
    }

  private:
    bool fail_open(std::string why);
    bool fail_load(std::string text);

    persist::FileHandle file_;
    uint32_t file_size_ = 0;
    std::string magic_;
    std::vector<ImageEntry> entries_;
    std::string error_;
    std::function<void(const std::string&)> reporter_;
};

}  // namespace lv::graphics
