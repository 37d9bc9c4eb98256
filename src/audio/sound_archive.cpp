#include "audio/sound_archive.h"

#include <cstring>

#include "audio/data_file.h"

namespace lv::audio {

namespace {

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool SoundArchive::open(const std::string& path, int first_entry) {
    DataFile file;
    if (!file.open(path)) return false;
    uint8_t header[kMagicSize + 4];
    if (!file.read_exact(header, sizeof header)) return false;
    if (std::memcmp(header, kMagic, kMagicSize) != 0) return false;
    const uint32_t count = le32(header + kMagicSize);
    if (count == 0 || first_entry <= 0 || count < static_cast<uint32_t>(first_entry)) return false;
    // Every record takes at least 8 bytes: a count the file cannot hold is damage.
    uint64_t remaining = file.size() - sizeof header;
    if (count > remaining / 8) return false;

    std::vector<SoundEntry> list(count);
    for (auto& entry : list) {
        uint8_t record[8];
        if (remaining < 8 || !file.read_exact(record, 8)) return false;
        remaining -= 8;
        entry.offset = le32(record);
        uint32_t length = le32(record + 4);
        if (length > remaining) return false;
        entry.name.resize(length);
        if (length && !file.read_exact(entry.name.data(), length)) return false;
        remaining -= length;
    }
    entries_ = std::move(list);
    current_ = first_entry;
    offset_ = entries_[first_entry - 1].offset;
    return true;
}

bool SoundArchive::select_by_name(std::string_view name) {
    if (entries_.empty()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& n = entries_[i].name;
        if (n.size() >= name.size() && std::string_view(n).substr(0, name.size()) == name) {
            current_ = static_cast<int>(i + 1);
            offset_ = entries_[i].offset;
            return true;
        }
    }
    current_ = 1;
    return false;
}

bool SoundArchive::select_by_number(int number) {
    if (entries_.empty()) return false;
    current_ = number;
    if (number < 1 || static_cast<std::size_t>(number) > entries_.size()) return false;
    offset_ = entries_[number - 1].offset;
    return true;
}

bool SoundArchive::select_next() {
    if (entries_.empty() || current_ == -1) return false;
    int next = current_ + 1;
    if (next < 1 || static_cast<std::size_t>(next) > entries_.size()) next = 1;
    current_ = next;
    offset_ = entries_[next - 1].offset;
    return true;
}

}  // namespace lv::audio
