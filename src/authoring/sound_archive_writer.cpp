#include "authoring/sound_archive_writer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "persist/shift_jis.h"

namespace lv::authoring {

namespace {

constexpr char kMagic[] = "SOUNDDATE ";
constexpr std::size_t kMagicSize = 10;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const std::string& path, std::span<const uint8_t> data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// One Ogg page at data[pos]: its total size, or 0 when no whole page is there.
std::size_t page_size(std::span<const uint8_t> data, std::size_t pos) {
    if (data.size() - pos < 27 || std::memcmp(&data[pos], "OggS", 4) != 0) return 0;
    const std::size_t segments = data[pos + 26];
    if (data.size() - pos < 27 + segments) return 0;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += data[pos + 27 + i];
    const std::size_t total = 27 + segments + body;
    return data.size() - pos < total ? 0 : total;
}

}  // namespace

std::vector<uint8_t> build_sound_archive(const std::vector<SoundArchiveInput>& entries,
                                         std::string& error) {
    if (entries.empty()) {
        error = "an archive needs at least one entry";
        return {};
    }
    uint64_t offset = kMagicSize + 4;
    for (const auto& e : entries) offset += 8 + e.name.size();
    std::vector<uint32_t> offsets;
    for (const auto& e : entries) {
        if (offset > 0xFFFFFFFFu) break;
        offsets.push_back(static_cast<uint32_t>(offset));
        offset += e.stream.size();
    }
    if (offsets.size() != entries.size() || offset > 0xFFFFFFFFu) {
        error = "the archive would be larger than 4 GiB";
        return {};
    }
    std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
    put32(out, static_cast<uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        put32(out, offsets[i]);
        put32(out, static_cast<uint32_t>(entries[i].name.size()));
        out.insert(out.end(), entries[i].name.begin(), entries[i].name.end());
    }
    for (const auto& e : entries) out.insert(out.end(), e.stream.begin(), e.stream.end());
    return out;
}

bool is_ogg_vorbis(std::span<const uint8_t> data) {
    std::size_t size = page_size(data, 0);
    if (size == 0 || !(data[5] & 0x02)) return false;  // the first page of a stream
    const std::size_t body = 27 + data[26];
    return size - body >= 7 && data[body] == 1 && std::memcmp(&data[body + 1], "vorbis", 6) == 0;
}

uint64_t ogg_stream_length(std::span<const uint8_t> data) {
    if (data.size() < 27) return 0;
    uint32_t serial = le32(&data[14]);
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t size = page_size(data, pos);
        if (size == 0) break;
        bool last = (data[pos + 5] & 0x04) && le32(&data[pos + 14]) == serial;
        pos += size;
        if (last) break;
    }
    return pos;
}

bool read_sound_archive(std::span<const uint8_t> archive, std::vector<SoundArchiveItem>& items,
                        std::string& error) {
    items.clear();
    if (archive.size() < kMagicSize + 4 || std::memcmp(archive.data(), kMagic, kMagicSize) != 0) {
        error = "not a sound archive (no \"SOUNDDATE \" header)";
        return false;
    }
    const uint32_t count = le32(&archive[kMagicSize]);
    std::size_t pos = kMagicSize + 4;
    if (count == 0 || count > (archive.size() - pos) / 8) {
        error = "entry count " + std::to_string(count) + " does not fit the file";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (archive.size() - pos < 8) {
            error = "record " + std::to_string(i + 1) + " runs past the end of the file";
            return false;
        }
        SoundArchiveItem item;
        item.offset = le32(&archive[pos]);
        uint32_t length = le32(&archive[pos + 4]);
        pos += 8;
        if (length > archive.size() - pos) {
            error = "name of record " + std::to_string(i + 1) + " runs past the end of the file";
            return false;
        }
        item.name.assign(reinterpret_cast<const char*>(&archive[pos]), length);
        pos += length;
        if (item.offset < archive.size())
            item.length = ogg_stream_length(archive.subspan(item.offset));
        items.push_back(std::move(item));
    }
    return true;
}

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
    int number = 0;
    while (std::getline(manifest, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string name, file;
        if (!(fields >> name) || name[0] == '#') continue;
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
        SoundArchiveInput input{*sjis, {}};
        const std::string path = (base / file).string();
        if (!read_file(path, input.stream)) {
            error = "cannot read " + path;
            return false;
        }
        if (!is_ogg_vorbis(input.stream)) {
            error = path + " is not an Ogg Vorbis stream";
            return false;
        }
        entries.push_back(std::move(input));
    }
    std::vector<uint8_t> archive = build_sound_archive(entries, error);
    if (archive.empty()) return false;
    if (!write_file(output_path, archive)) {
        error = "cannot write " + output_path;
        return false;
    }
    return true;
}

bool unpack_sound_archive(const std::string& archive_path, const std::string& directory,
                          std::string& error) {
    std::vector<uint8_t> archive;
    if (!read_file(archive_path, archive)) {
        error = "cannot read " + archive_path;
        return false;
    }
    std::vector<SoundArchiveItem> items;
    if (!read_sound_archive(archive, items, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    std::string manifest;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        char file[32];
        std::snprintf(file, sizeof file, "%04zu.ogg", i + 1);
        auto name = persist::sjis_to_utf8(item.name);
        if (!name || name->empty() || name->find_first_of(" \t\r\n") != std::string::npos) {
            error = "entry " + std::to_string(i + 1) + " has a name a manifest cannot hold";
            return false;
        }
        if (item.length == 0) {
            error = "entry " + std::to_string(i + 1) + " has no Ogg stream at its offset";
            return false;
        }
        std::span<const uint8_t> stream(archive.data() + item.offset, item.length);
        if (!write_file(directory + "/" + file, stream)) {
            error = "cannot write " + directory + "/" + file;
            return false;
        }
        manifest += *name + " " + file + "\n";
    }
    std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(manifest.data()),
                                  manifest.size());
    if (!write_file(directory + "/manifest.txt", text)) {
        error = "cannot write " + directory + "/manifest.txt";
        return false;
    }
    return true;
}

int list_sound_archive(const std::string& archive_path, std::FILE* out) {
    std::vector<uint8_t> archive;
    std::string error;
    std::vector<SoundArchiveItem> items;
    if (!read_file(archive_path, archive)) error = "cannot read " + archive_path;
    if (error.empty() && read_sound_archive(archive, items, error)) {
        std::fprintf(out, "sound archive, %zu entries\n", items.size());
        std::fprintf(out, "%5s  %-24s %10s %10s\n", "index", "name", "offset", "length");
        for (std::size_t i = 0; i < items.size(); ++i)
            std::fprintf(out, "%5zu  %-24s %10u %10llu\n", i + 1,
                         persist::sjis_to_utf8_lossy(items[i].name).c_str(), items[i].offset,
                         static_cast<unsigned long long>(items[i].length));
        return 0;
    }
    std::fprintf(stderr, "lvtool list: %s: %s\n", archive_path.c_str(), error.c_str());
    return 1;
}

}  // namespace lv::authoring
