/*
 * Converts between a sound archive and a folder of Ogg Vorbis files listed in a text manifest.
 * Packing reads the manifest line by line, turns each UTF-8 name into Shift-JIS, loads and checks
 * each stream, then passes the whole list to build_sound_archive and writes the result with one
 * file write. Unpacking opens the archive through audio::SoundArchive to get its entry table,
 * reads the file again to cut out each stream, and writes numbered .ogg files plus a manifest
 * naming them in archive order. Both stop at the first fault, set `error` and return false.
 */
#include "authoring/sound_archive_packer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/sound_archive.h"
#include "authoring/ogg_pages.h"
#include "authoring/sound_archive_writer.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"

namespace lv::authoring {
namespace {

// Routes all of this file's writes through one call, so a failed write always gives the same
// message.
bool write_file(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    if (persist::replace_file_contents(path, data)) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace

bool pack_sound_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error) {
    std::ifstream manifest(manifest_path);
    if (!manifest) {
        error = "cannot open " + manifest_path;
        return false;
    }
    const std::filesystem::path base = std::filesystem::path(manifest_path).parent_path();
    std::vector<SoundArchiveInput> entries;
    std::string line;
    // Counts every line read, blank and comment lines included, so messages give the manifest's
    // own line numbers.
    int number = 0;
    while (std::getline(manifest, line)) {
        ++number;
        // Drops a trailing carriage return, so manifests with CRLF line ends give the same names
        // and paths.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string name, file;
        // Skips blank or all-white-space lines, and lines whose first token starts with '#'.
        // name[0] exists because >> succeeds only on a nonempty token.
        if (!(fields >> name) || name[0] == '#') continue;
        // The file is the rest of the line after the white space that follows the name, so it may
        // hold spaces; trailing spaces stay part of it.
        std::getline(fields >> std::ws, file);
        if (file.empty()) {
            error = manifest_path + ":" + std::to_string(number) + ": no file after the name";
            return false;
        }
        auto sjis = persist::utf8_to_sjis(name);
        if (!sjis) {
            error = manifest_path + ":" + std::to_string(number) + ": name has no Shift-JIS form";
            return false;
        }
        // Relative files resolve against the manifest's folder, not the working directory.
        const std::string path = (base / file).string();
        auto stream = persist::read_file_contents(path);
        if (!stream) {
            error = "cannot read " + path;
            return false;
        }
        if (!is_ogg_vorbis(*stream)) {
            error = path + " is not an Ogg Vorbis stream";
            return false;
        }
        // Entries keep manifest order, and that becomes the archive order.
        entries.push_back({*sjis, std::move(*stream)});
    }
    // An empty manifest fails here: build_sound_archive returns nothing with `error` set, and no
    // file is written.
    std::vector<uint8_t> archive = build_sound_archive(entries, error);
    return !archive.empty() && write_file(output_path, archive, error);
}

bool unpack_sound_archive(const std::string& archive_path, const std::string& directory,
                          std::string& error) {
    audio::SoundArchive archive;
    if (!archive.open(archive_path, 1)) {
        error = archive_path + ": " + archive.error_text();
        return false;
    }
    // The entry table gives only offsets, so the whole file is read a second time and each stream
    // is cut from this copy.
    const auto bytes = persist::read_file_contents(archive_path);
    if (!bytes) {
        error = "cannot read " + archive_path;
        return false;
    }
    const std::span<const uint8_t> data(*bytes);
    std::error_code ec;
    // The error code is not checked; the writes below report their own failures.
    std::filesystem::create_directories(directory, ec);
    std::string manifest;
    for (std::size_t i = 0; i < archive.entries().size(); ++i) {
        const audio::SoundEntry& entry = archive.entries()[i];
        char file[32];
        // Files are numbered from 1 with four digits: index 0 becomes 0001.ogg and index 11
        // becomes 0012.ogg.
        std::snprintf(file, sizeof file, "%04zu.ogg", i + 1);
        auto name = persist::sjis_to_utf8(entry.name);
        // A manifest line splits the name from the file at the first white space, so an empty
        // name, or one holding a space, tab, CR or LF, could not be packed back.
        if (!name || name->empty() || name->find_first_of(" \t\r\n") != std::string::npos) {
            error = "entry " + std::to_string(i + 1) + " has a name a manifest cannot hold";
            return false;
        }
        // The length comes from walking the Ogg stream at the entry's offset, not from the next
        // entry's offset. An offset past the end gives 0, which is refused.
        const uint64_t length =
            entry.offset < data.size() ? ogg_stream_length(data.subspan(entry.offset)) : 0;
        if (length == 0) {
            error = "entry " + std::to_string(i + 1) + " has no Ogg stream at its offset";
            return false;
        }
        if (!write_file(directory + "/" + file, data.subspan(entry.offset, length), error))
            return false;
        // Each manifest line is written in entry order, so packing the folder gives the same order
        // back.
        manifest += *name + " " + file + "\n";
    }
    return write_file(directory + "/manifest.txt",
                      std::span(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size()),
                      error);
}

}  // namespace lv::authoring
