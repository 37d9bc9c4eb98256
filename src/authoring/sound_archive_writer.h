#pragma once
// Building and taking apart sound archives (.vbd): "SOUNDDATE ", the entry count, the
// records {offset, name length, name} and the entries' Ogg Vorbis streams one after the
// other, in the order given.
//
// A manifest names the entries for pack-sound, one per line: the entry name, white
// space, then the Ogg Vorbis file (relative to the manifest). Names are written in UTF-8
// and stored as Shift-JIS; '#' starts a comment line.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace lv::authoring {

struct SoundArchiveInput {
    std::string name;  // Shift-JIS bytes as stored
    std::vector<uint8_t> stream;
};

struct SoundArchiveItem {
    std::string name;     // Shift-JIS bytes
    uint32_t offset = 0;  // of the stream in the archive
    uint64_t length = 0;  // through the stream's end-of-stream page (or the file's end)
};

// The whole archive; empty (and `error` set) when there are no entries or it would pass
// 4 GiB.
std::vector<uint8_t> build_sound_archive(const std::vector<SoundArchiveInput>& entries,
                                         std::string& error);

// Whether `data` starts with an Ogg page that carries a Vorbis identification header.
bool is_ogg_vorbis(std::span<const uint8_t> data);
// The length of the Ogg stream that starts at data[0]: through its end-of-stream page,
// or up to the last whole page. Pages of other streams in between are counted too.
uint64_t ogg_stream_length(std::span<const uint8_t> data);

// Reads the index of an archive in memory, bounding every record by the data.
bool read_sound_archive(std::span<const uint8_t> archive, std::vector<SoundArchiveItem>& items,
                        std::string& error);

// pack-sound: reads the manifest and the streams it names and writes the archive.
bool pack_sound_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error);
// unpack-sound: writes each entry as NNNN.ogg into `directory` with a manifest
// "manifest.txt" that pack-sound takes back.
bool unpack_sound_archive(const std::string& archive_path, const std::string& directory,
                          std::string& error);
// For `lvtool list`: the entries of a .vbd, one per line.
int list_sound_archive(const std::string& archive_path, std::FILE* out);

}  // namespace lv::authoring
