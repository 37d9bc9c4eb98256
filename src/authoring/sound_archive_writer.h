#pragma once
// Builds sound archives (.vbd; layout and reader in audio/sound_archive.h) from streams
// held in memory: the magic, the entry count, the records {offset, name length, name} and
// the entries' Ogg Vorbis streams one after the other, in the order given.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::authoring {

struct SoundArchiveInput {
    std::string name;  // Shift-JIS bytes as stored
    std::vector<uint8_t> stream;
};

// The whole archive; empty (and `error` set) when there are no entries or it would pass
// 4 GiB.
std::vector<uint8_t> build_sound_archive(const std::vector<SoundArchiveInput>& entries,
                                         std::string& error);

}  // namespace lv::authoring
