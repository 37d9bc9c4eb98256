#pragma once
// Reader of animation archives (magic "ANIMEIMAGE"): a table of named animations, each
// made of part pictures that stay the same for the whole animation and a frame list per
// part. open() reads the table of headers and keeps the file open; load_part() reads one
// part's frame list and decodes its picture.
//
// File layout (little-endian, unsigned 32-bit unless said):
//   "ANIMEIMAGE", entry count N, N offsets (read, never used),
//   N headers {name length + name (plain), word0, word1, part count, part-table offset,
//              frame count, two reserved values, frame times (count + values, 10 ms
//              units), second list, third list (count + values each)},
//   part tables at the headers' offsets {rect (l, t, r, b signed), block offset,
//                                        frame count x {reserved, visible, x, y, alpha}},
//   picture blocks {length n, n bytes of a compression container: B G R A, top-down}.
//
// Every count, length and offset is bounded by the file's size before anything is
// allocated or read; a table that does not fit refuses the open, a part that does not
// fit refuses that part's load with a text saying why.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "persist/file_handle.h"

namespace lv::graphics {

class Picture;

// One part's place in one frame.
struct AnimeFrameEntry {
    uint32_t reserved = 0;
    uint32_t visible = 0;  // the part is drawn only when this is 1
    int32_t x = 0;         // where the part's top-left corner goes
    int32_t y = 0;
    uint32_t alpha = 0;  // 255 own alpha, 1..254 faded, 0 not drawn
    bool operator==(const AnimeFrameEntry&) const = default;
};

struct AnimeHeader {
    std::string name;  // bytes as stored (Shift-JIS)
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t part_count = 0;
    uint32_t parts_offset = 0;
    uint32_t frame_count = 0;
    uint32_t reserved[2] = {0, 0};
    std::vector<uint32_t> frame_times;  // 10 ms units
    std::vector<uint32_t> second_list;
    std::vector<uint32_t> third_list;
};

// One part's record in its animation's part table, and where its picture block lies.
struct AnimePartRecord {
    PixelRect rect;
    uint32_t block_offset = 0;  // of the block's length word
    uint32_t block_length = 0;  // bytes of compression container after the length word
    std::vector<AnimeFrameEntry> frames;
};

class AnimeArchive {
  public:
    static constexpr std::string_view kMagic = "ANIMEIMAGE";
    // Largest picture a part may decode to, and the largest rectangle coordinate.
    static constexpr uint64_t kMaxPictureBytes = 64ull << 20;
    static constexpr int kMaxCoordinate = 1 << 20;

    // Reads the table. False, with the archive empty (every lookup fails), when the file
    // cannot be opened, has another magic, holds no entries or its table does not fit.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return !entries_.empty(); }
    uint32_t entry_count() const { return static_cast<uint32_t>(entries_.size()); }
    const std::vector<AnimeHeader>& entries() const { return entries_; }
    const std::vector<uint32_t>& offsets() const { return offsets_; }
    // The path of the last open (also a failed one), for the state dump.
    const std::string& path() const { return path_; }

    // Index of the first entry whose name begins with `name`; -1 when none (or empty).
    int find(std::string_view name) const;
    // Entry number (1-based) to index; -1 outside 1 .. entry_count.
    int get(int64_t number) const;

    // Reads entry `entry`'s part table and decodes part `part` into `picture` (its rect
    // and the entry's word0, word1), and that part's frame list into `frames`. False when
    // the indices are out of range or the part is damaged; error_text() then says why
    // and the reporter (if any) is given the text.
    bool load_part(int entry, int part, Picture& picture, std::vector<AnimeFrameEntry>& frames);
    // The first half of load_part, for tools: the part's record and the bounds of its
    // picture block, which is not read. Fails, and reports, as load_part does.
    bool read_part_record(int entry, int part, AnimePartRecord& record);

    const std::string& error_text() const { return error_; }
    // Called with the text when a part is damaged; the engine shows it in a message box.
    void set_error_reporter(std::function<void(const std::string&)> reporter) {
        reporter_ = std::move(reporter);
    }

  private:
    bool fail_open(std::string why);
    bool fail_load(std::string text);
    std::string load_error_prefix(int entry) const;
    bool read_at(uint32_t offset, void* out, uint32_t count);

    persist::FileHandle file_;
    uint32_t file_size_ = 0;
    std::string path_;
    std::vector<uint32_t> offsets_;
    std::vector<AnimeHeader> entries_;
    std::string error_;
    std::function<void(const std::string&)> reporter_;
};

}  // namespace lv::graphics
