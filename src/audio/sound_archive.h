#pragma once
// The index of a sound archive (.vbd) and its entry selection.
//
// File layout (integers 32-bit little-endian): "SOUNDDATE " (10 bytes), entry count N
// (at least 1), then N records {data offset, name length L, L name bytes}; each entry's
// Ogg Vorbis stream lies at its offset and runs to its end-of-stream page. Entries are
// numbered from 1. Names are Shift-JIS or ASCII bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv::audio {

struct SoundEntry {
    std::string name;
    uint32_t offset = 0;
};

class SoundArchive {
  public:
    static constexpr char kMagic[] = "SOUNDDATE ";  // 10 bytes without the terminator
    static constexpr std::size_t kMagicSize = 10;

    // Reads the index of `path` and makes `first_entry` current. On failure (missing
    // file, wrong magic, N = 0 or below `first_entry`, records running past the end of
    // the file) the previous index is kept and error_text() says why.
    bool open(const std::string& path, int first_entry);
    const std::string& error_text() const { return error_; }

    // The first entry whose name begins with `name` (over the length of `name`). No
    // match: current becomes 1, the offset stays, false.
    bool select_by_name(std::string_view name);
    // Entry n (1...N). Current becomes n even when n is out of range (false then, the
    // offset stays).
    bool select_by_number(int number);
    // The following entry, wrapping to 1 after N.
    bool select_next();

    int current() const { return current_; }  // -1: none
    uint32_t current_offset() const { return offset_; }
    const std::vector<SoundEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

  private:
    bool fail(std::string why);

    std::vector<SoundEntry> entries_;
    int current_ = -1;
    uint32_t offset_ = 0;
    std::string error_;
};

}  // namespace lv::audio
