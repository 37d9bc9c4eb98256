/*
 * Reads a sound archive's table of contents: a magic header and an entry count, then, for each
 * entry, an 8-byte record of offset and name length followed by the name. open validates all of it
 * before it replaces entries_. The select methods then choose an entry by 1-based number, by name
 * prefix or by succession, updating current_ and offset_.
 */
#include "audio/sound_archive.h"

#include <cstring>
#include <utility>

#include "audio/data_file.h"
#include "persist/byte_reader.h"

namespace lv::audio {

bool SoundArchive::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

bool SoundArchive::open(const std::string& path, int first_entry) {
    error_.clear();
    DataFile file;
    if (!file.open(path)) return fail("cannot open " + path);
    uint8_t header[kMagicSize + 4];
    if (!file.read_exact(header, sizeof header) || std::memcmp(header, kMagic, kMagicSize) != 0)
        return fail("not a sound archive (no \"SOUNDDATE \" header)");
    const uint32_t count = persist::load_u32(header + kMagicSize);
    if (count == 0) return fail("sound archive holds no entries");
    if (first_entry <= 0 || count < static_cast<uint32_t>(first_entry))
        return fail("no entry " + std::to_string(first_entry) + " among " + std::to_string(count));
    // Every record takes at least 8 bytes: a count the file cannot hold is damage.
    uint64_t remaining = file.size() - sizeof header;
    // Example: 40 bytes after the header allow at most 5 records, so a count of 6 fails before the
    // list is allocated.
    if (count > remaining / 8)
        return fail("entry count " + std::to_string(count) + " does not fit the file");

    std::vector<SoundEntry> list(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto past_end = [&](const char* what) {
            return fail(what + std::to_string(i + 1) + " runs past the end of the file");
        };
        SoundEntry& entry = list[i];
        uint8_t record[8];
        if (remaining < 8 || !file.read_exact(record, 8)) return past_end("record ");
        remaining -= 8;
        entry.offset = persist::load_u32(record);
        const uint32_t length = persist::load_u32(record + 4);
        // Checking against the remaining bytes keeps a damaged length from making resize allocate
        // more than the file holds.
        if (length > remaining) return past_end("name of record ");
        entry.name.resize(length);
        if (length && !file.read_exact(entry.name.data(), length))
            return past_end("name of record ");
        remaining -= length;
    }
    // entries_ is replaced only after every record has been read, so a failed open leaves the
    // previous table in place.
    entries_ = std::move(list);
    current_ = first_entry;
    offset_ = entries_[first_entry - 1].offset;
    return true;
}

bool SoundArchive::select_by_name(std::string_view name) {
    if (entries_.empty()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& n = entries_[i].name;
        // Prefix match: the first entry whose name starts with name wins, so an empty name matches
        // entry 1.
        if (n.size() >= name.size() && std::string_view(n).substr(0, name.size()) == name) {
            current_ = static_cast<int>(i + 1);
            offset_ = entries_[i].offset;
            return true;
        }
    }
    // When nothing matches, current_ goes back to 1, but offset_ keeps its previous value.
    current_ = 1;
    return false;
}

bool SoundArchive::select_by_number(int number) {
    if (entries_.empty()) return false;
    // current_ is stored before the range check, so an out-of-range number becomes current while
    // offset_ keeps its old value.
    current_ = number;
    if (number < 1 || static_cast<std::size_t>(number) > entries_.size()) return false;
    offset_ = entries_[number - 1].offset;
    return true;
}

bool SoundArchive::select_next() {
    if (entries_.empty() || current_ == -1) return false;
    int next = current_ + 1;
    // Wraps around: with 3 entries, a current of 3 (or an out-of-range 7) moves to 1.
    if (next < 1 || static_cast<std::size_t>(next) > entries_.size()) next = 1;
    current_ = next;
    offset_ = entries_[next - 1].offset;
    return true;
}

}  // namespace lv::audio
