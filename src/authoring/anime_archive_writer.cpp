#include "authoring/anime_archive_writer.h"

#include <toml++/toml.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>

#include "authoring/container_writer.h"
#include "graphics/png_io.h"
#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"

namespace lv::authoring {
namespace {

constexpr uint32_t kFrameEntrySize = 20;
constexpr uint32_t kPartHeadSize = 20;  // rect and block offset

uint64_t header_size(const AnimeEntry& e) {
    return 4 + e.name.size() + 4 * 7 + 4 + 4 * e.frame_times.size() + 4 + 4 * e.second_list.size() +
           4 + 4 * e.third_list.size();
}

void put_list(persist::ByteWriter& w, const std::vector<uint32_t>& list) {
    w.put_u32(static_cast<uint32_t>(list.size()));
    for (uint32_t v : list) w.put_u32(v);
}

}  // namespace

bool build_anime_archive(const std::vector<AnimeEntry>& entries, std::vector<uint8_t>& out,
                         std::string& error) {
    if (entries.empty()) {
        error = "an animation archive needs at least one animation";
        return false;
    }
    // Compress first: the blocks' sizes decide every offset.
    std::vector<std::vector<std::vector<uint8_t>>> blocks(entries.size());
    uint64_t offset = 10 + 4 + 4 * static_cast<uint64_t>(entries.size());
    std::vector<uint64_t> header_offsets;
    for (const AnimeEntry& e : entries) {
        header_offsets.push_back(offset);
        offset += header_size(e);
    }
    std::vector<uint64_t> parts_offsets;
    std::vector<std::vector<uint64_t>> block_offsets(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        const std::string where = "animation " + std::to_string(i);
        parts_offsets.push_back(offset);
        const uint64_t frames = e.frame_times.size();
        offset += e.parts.size() * (kPartHeadSize + kFrameEntrySize * frames);
        for (size_t p = 0; p < e.parts.size(); ++p) {
            const AnimePart& part = e.parts[p];
            const std::string pwhere = where + " part " + std::to_string(p);
            const long long w = part.rect.width(), h = part.rect.height();
            if (w < 0 || h < 0 || static_cast<unsigned long long>(w * h) != part.pixels.size()) {
                error = pwhere + ": pixels do not cover the rectangle";
                return false;
            }
            if (part.frames.size() != frames) {
                error = pwhere + ": " + std::to_string(part.frames.size()) +
                        " frames, the animation has " + std::to_string(frames);
                return false;
            }
            std::vector<uint8_t> raw(part.pixels.size() * 4);
            if (!raw.empty()) std::memcpy(raw.data(), part.pixels.data(), raw.size());
            std::vector<uint8_t> block;
            try {
                compression::compress(part.format_id, raw, part.level, block);
            } catch (const std::exception& ex) {
                error = pwhere + ": " + ex.what();
                return false;
            }
            block_offsets[i].push_back(offset);
            offset += 4 + block.size();
            blocks[i].push_back(std::move(block));
        }
    }
    if (offset > UINT32_MAX) {
        error = "archive larger than 4 GiB";
        return false;
    }

    persist::ByteWriter w;
    w.put_bytes(kAnimeArchiveMagic.data(), kAnimeArchiveMagic.size());
    w.put_u32(static_cast<uint32_t>(entries.size()));
    for (uint64_t o : header_offsets) w.put_u32(static_cast<uint32_t>(o));
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        w.put_u32(static_cast<uint32_t>(e.name.size()));
        w.put_bytes(e.name.data(), e.name.size());
        w.put_u32(e.word0);
        w.put_u32(e.word1);
        w.put_u32(static_cast<uint32_t>(e.parts.size()));
        w.put_u32(static_cast<uint32_t>(parts_offsets[i]));
        w.put_u32(static_cast<uint32_t>(e.frame_times.size()));
        w.put_u32(e.reserved[0]);
        w.put_u32(e.reserved[1]);
        put_list(w, e.frame_times);
        put_list(w, e.second_list);
        put_list(w, e.third_list);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        for (size_t p = 0; p < e.parts.size(); ++p) {
            const AnimePart& part = e.parts[p];
            w.put_i32(part.rect.left);
            w.put_i32(part.rect.top);
            w.put_i32(part.rect.right);
            w.put_i32(part.rect.bottom);
            w.put_u32(static_cast<uint32_t>(block_offsets[i][p]));
            for (const AnimeFrame& f : part.frames) {
                w.put_u32(f.reserved);
                w.put_u32(f.visible);
                w.put_i32(f.x);
                w.put_i32(f.y);
                w.put_u32(f.alpha);
            }
        }
        for (const auto& block : blocks[i]) {
            w.put_u32(static_cast<uint32_t>(block.size()));
            w.put_bytes(block);
        }
    }
    out = w.take();
    return true;
}

bool write_anime_archive(const std::string& path, const std::vector<AnimeEntry>& entries,
                         std::string& error) {
    std::vector<uint8_t> bytes;
    if (!build_anime_archive(entries, bytes, error)) return false;
    if (!persist::replace_file_contents(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::vector<AnimeFrame> frames_from_keys(std::span<const AnimeKey> keys, uint32_t frame_count) {
    std::vector<AnimeFrame> frames(frame_count);
    if (keys.empty()) return frames;
    for (uint32_t f = 0; f < frame_count; ++f) {
        size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].frame <= f) ++k;
        const AnimeKey& a = keys[k];
        AnimeFrame& out = frames[f];
        out.visible = a.visible ? 1 : 0;
        if (f <= a.frame || k + 1 == keys.size()) {
            out.x = a.x;
            out.y = a.y;
            out.alpha = a.alpha;
            continue;
        }
        const AnimeKey& b = keys[k + 1];
        const double t = double(f - a.frame) / double(b.frame - a.frame);
        auto mix = [t](double u, double v) { return u + (v - u) * t; };
        out.x = static_cast<int32_t>(std::lround(mix(a.x, b.x)));
        out.y = static_cast<int32_t>(std::lround(mix(a.y, b.y)));
        out.alpha = static_cast<uint32_t>(std::lround(mix(a.alpha, b.alpha)));
        if (a.alpha == 0 && out.alpha == 0) out.visible = 0;
    }
    return frames;
}

namespace {

bool read_list(persist::ByteReader& r, std::vector<uint32_t>& list) {
    const auto n = r.read_u32();
    if (!n || *n > r.remaining() / 4) return false;
    list.resize(*n);
    for (uint32_t& v : list) v = *r.read_u32();
    return true;
}

}  // namespace

bool read_anime_archive(std::span<const uint8_t> data, AnimeArchiveInfo& info, std::string& error) {
    info = {};
    persist::ByteReader r(data);
    char magic[10];
    if (!r.read_bytes(magic, sizeof magic) ||
        std::string_view(magic, sizeof magic) != kAnimeArchiveMagic) {
        error = "not an animation archive (no \"ANIMEIMAGE\")";
        return false;
    }
    const auto count = r.read_u32();
    if (!count || *count == 0) {
        error = "no animations";
        return false;
    }
    if (*count > r.remaining() / 4) {
        error = "offset table runs past the end";
        return false;
    }
    info.offsets.resize(*count);
    for (uint32_t& o : info.offsets) o = *r.read_u32();
    info.entries.resize(*count);
    for (uint32_t i = 0; i < *count; ++i) {
        AnimeEntryInfo& e = info.entries[i];
        const std::string where = "animation " + std::to_string(i);
        const auto name_length = r.read_u32();
        if (!name_length || *name_length > r.remaining()) {
            error = where + ": name runs past the end";
            return false;
        }
        e.name.resize(*name_length);
        r.read_bytes(e.name.data(), e.name.size());
        uint32_t fields[7];
        for (uint32_t& f : fields) {
            const auto v = r.read_u32();
            if (!v) {
                error = where + ": header runs past the end";
                return false;
            }
            f = *v;
        }
        e.word0 = fields[0];
        e.word1 = fields[1];
        e.part_count = fields[2];
        e.parts_offset = fields[3];
        e.frame_count = fields[4];
        e.reserved[0] = fields[5];
        e.reserved[1] = fields[6];
        if (!read_list(r, e.frame_times) || !read_list(r, e.second_list) ||
            !read_list(r, e.third_list)) {
            error = where + ": a list runs past the end";
            return false;
        }
    }
    for (size_t i = 0; i < info.entries.size(); ++i) {
        AnimeEntryInfo& e = info.entries[i];
        const std::string where = "animation " + std::to_string(i);
        const uint64_t record = kPartHeadSize + uint64_t{kFrameEntrySize} * e.frame_count;
        // Divide rather than multiply: counts near 2^32 would overflow the product.
        if (e.parts_offset > data.size() ||
            (e.part_count != 0 && record > (data.size() - e.parts_offset) / e.part_count)) {
            error = where + ": part table runs past the end";
            return false;
        }
        persist::ByteReader pr(data.subspan(e.parts_offset));
        e.parts.resize(e.part_count);
        for (uint32_t p = 0; p < e.part_count; ++p) {
            AnimePartInfo& part = e.parts[p];
            part.rect.left = *pr.read_i32();
            part.rect.top = *pr.read_i32();
            part.rect.right = *pr.read_i32();
            part.rect.bottom = *pr.read_i32();
            part.data_offset = *pr.read_u32();
            part.frames.resize(e.frame_count);
            for (AnimeFrame& f : part.frames) {
                f.reserved = *pr.read_u32();
                f.visible = *pr.read_u32();
                f.x = *pr.read_i32();
                f.y = *pr.read_i32();
                f.alpha = *pr.read_u32();
            }
            if (part.data_offset > data.size() || data.size() - part.data_offset < 4) {
                error = where + " part " + std::to_string(p) + ": block outside the file";
                return false;
            }
            persist::ByteReader br(data.subspan(part.data_offset));
            part.block_length = *br.read_u32();
            if (part.block_length > br.remaining()) {
                error = where + " part " + std::to_string(p) + ": block runs past the end";
                return false;
            }
        }
    }
    return true;
}

int list_anime_archive(const std::string& path, std::FILE* out) {
    const auto data = persist::read_file_contents(path);
    if (!data) {
        std::fprintf(stderr, "lvtool list: cannot open %s\n", path.c_str());
        return 1;
    }
    AnimeArchiveInfo info;
    std::string error;
    if (!read_anime_archive(*data, info, error)) {
        std::fprintf(stderr, "lvtool list: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::fprintf(out, "animation archive, %zu animations\n", info.entries.size());
    for (size_t i = 0; i < info.entries.size(); ++i) {
        const AnimeEntryInfo& e = info.entries[i];
        uint64_t total = 0;
        for (uint32_t t : e.frame_times) total += t;
        std::fprintf(out, "%5zu  %u parts, %u frames, %llu0 ms, words %u %u  %s\n", i + 1,
                     e.part_count, e.frame_count, static_cast<unsigned long long>(total), e.word0,
                     e.word1, persist::sjis_to_utf8_lossy(e.name).c_str());
        for (size_t p = 0; p < e.parts.size(); ++p) {
            const AnimePartInfo& part = e.parts[p];
            size_t shown = 0;
            for (const AnimeFrame& f : part.frames) shown += f.visible == 1 && f.alpha != 0;
            std::fprintf(
                out,
                "         part %zu  rect %d, %d, %d, %d  block %u at %u  shown in %zu frames\n", p,
                part.rect.left, part.rect.top, part.rect.right, part.rect.bottom, part.block_length,
                part.data_offset, shown);
        }
    }
    return 0;
}

namespace {

template <typename T>
bool get_number(const toml::table& t, const char* key, T& out, const std::string& where,
                std::string& error) {
    const toml::node* n = t.get(key);
    if (!n) return true;
    const auto v = n->value<int64_t>();
    if (!v || *v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        *v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        error = where + ": " + key + " is not a number in range";
        return false;
    }
    out = static_cast<T>(*v);
    return true;
}

bool get_list(const toml::table& t, const char* key, std::vector<uint32_t>& out,
              const std::string& where, std::string& error) {
    const toml::node* n = t.get(key);
    if (!n) return true;
    const toml::array* a = n->as_array();
    if (!a) {
        error = where + ": " + key + " is not a list";
        return false;
    }
    for (const toml::node& item : *a) {
        const auto v = item.value<int64_t>();
        if (!v || *v < 0 || *v > UINT32_MAX) {
            error = where + ": " + key + " holds something that is not a 32-bit number";
            return false;
        }
        out.push_back(static_cast<uint32_t>(*v));
    }
    return true;
}

bool read_part(const toml::table& t, const std::filesystem::path& base, uint32_t frame_count,
               uint32_t format_id, int level, const std::string& where, AnimePart& part,
               std::string& error) {
    const auto file = t["file"].value<std::string>();
    if (!file) {
        error = where + ": no file";
        return false;
    }
    graphics::PngImage png;
    std::string png_error;
    if (!graphics::read_png((base / *file).string(), png, &png_error)) {
        error = where + ": " + png_error;
        return false;
    }
    int32_t left = 0, top = 0;
    if (!get_number(t, "left", left, where, error) || !get_number(t, "top", top, where, error))
        return false;
    part.rect = {left, top, left + png.width, top + png.height};
    part.pixels = std::move(png.pixels);
    part.format_id = format_id;
    part.level = level;
    const toml::array* frames = t["frames"].as_array();
    const toml::array* keys = t["keys"].as_array();
    if (frames && keys) {
        error = where + ": give frames or keys, not both";
        return false;
    }
    if (frames) {
        for (const toml::node& n : *frames) {
            const toml::array* f = n.as_array();
            int64_t v[4] = {};
            bool ok = f && f->size() == 4;
            for (size_t k = 0; ok && k < 4; ++k) {
                const auto x = (*f)[k].value<int64_t>();
                ok = x && *x >= INT32_MIN && *x <= INT32_MAX;
                if (ok) v[k] = *x;
            }
            if (!ok || v[0] < 0 || v[3] < 0 || v[3] > 255) {
                error = where + ": a frame is not [visible, x, y, alpha (0..255)]";
                return false;
            }
            part.frames.push_back({0, static_cast<uint32_t>(v[0]), static_cast<int32_t>(v[1]),
                                   static_cast<int32_t>(v[2]), static_cast<uint32_t>(v[3])});
        }
        if (part.frames.size() != frame_count) {
            error = where + ": " + std::to_string(part.frames.size()) +
                    " frames, frame_times has " + std::to_string(frame_count);
            return false;
        }
        return true;
    }
    std::vector<AnimeKey> list;
    if (keys) {
        for (const toml::node& n : *keys) {
            const toml::table* k = n.as_table();
            AnimeKey key{0, left, top, 255, true};
            if (!k || !get_number(*k, "frame", key.frame, where, error) ||
                !get_number(*k, "x", key.x, where, error) ||
                !get_number(*k, "y", key.y, where, error) ||
                !get_number(*k, "alpha", key.alpha, where, error)) {
                if (error.empty()) error = where + ": a key is not a table";
                return false;
            }
            if (const auto visible = (*k)["visible"].value<bool>()) key.visible = *visible;
            if (key.alpha > 255 || (!list.empty() && key.frame <= list.back().frame)) {
                error = where + ": keys need alpha 0..255 and rising frame numbers";
                return false;
            }
            list.push_back(key);
        }
    } else {
        list.push_back({0, left, top, 255, true});  // shown where it lies, every frame
    }
    part.frames = frames_from_keys(list, frame_count);
    return true;
}

}  // namespace

bool pack_anime_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error) {
    toml::table root;
    try {
        root = toml::parse_file(manifest_path);
    } catch (const toml::parse_error& e) {
        error = manifest_path + ": " + std::string(e.description());
        return false;
    }
    const toml::array* animations = root["animation"].as_array();
    if (!animations || animations->empty()) {
        error = manifest_path + ": no [[animation]]";
        return false;
    }
    const std::filesystem::path base = std::filesystem::path(manifest_path).parent_path();
    std::vector<AnimeEntry> entries;
    for (size_t i = 0; i < animations->size(); ++i) {
        const toml::table* t = (*animations)[i].as_table();
        const std::string where = "animation " + std::to_string(i + 1);
        if (!t) {
            error = where + ": not a table";
            return false;
        }
        AnimeEntry e;
        const auto name = (*t)["name"].value<std::string>();
        const auto sjis = name ? persist::utf8_to_sjis(*name) : std::nullopt;
        if (!sjis) {
            error = where + ": the name is missing or has no Shift-JIS form";
            return false;
        }
        e.name = *sjis;
        std::vector<uint32_t> reserved;
        if (!get_number(*t, "word0", e.word0, where, error) ||
            !get_number(*t, "word1", e.word1, where, error) ||
            !get_list(*t, "frame_times", e.frame_times, where, error) ||
            !get_list(*t, "second_list", e.second_list, where, error) ||
            !get_list(*t, "third_list", e.third_list, where, error) ||
            !get_list(*t, "reserved", reserved, where, error))
            return false;
        if (e.frame_times.empty()) {
            error = where + ": frame_times is empty";
            return false;
        }
        if (reserved.size() > 2) {
            error = where + ": reserved holds at most two values";
            return false;
        }
        for (size_t k = 0; k < reserved.size(); ++k) e.reserved[k] = reserved[k];
        uint32_t format_id = 1;
        int level = 9;
        if (const auto c = (*t)["compression"].value<std::string>();
            c && !compression::format_id_from_name(*c, format_id)) {
            error = where + ": compression is stored, zlib or bzip2";
            return false;
        }
        if (!get_number(*t, "level", level, where, error)) return false;
        const toml::array* parts = (*t)["part"].as_array();
        if (!parts || parts->empty()) {
            error = where + ": no [[animation.part]]";
            return false;
        }
        for (size_t p = 0; p < parts->size(); ++p) {
            const toml::table* pt = (*parts)[p].as_table();
            const std::string pwhere = where + " part " + std::to_string(p + 1);
            AnimePart part;
            if (!pt) {
                error = pwhere + ": not a table";
                return false;
            }
            if (!read_part(*pt, base, static_cast<uint32_t>(e.frame_times.size()), format_id, level,
                           pwhere, part, error))
                return false;
            e.parts.push_back(std::move(part));
        }
        entries.push_back(std::move(e));
    }
    return write_anime_archive(output_path, entries, error);
}

}  // namespace lv::authoring
