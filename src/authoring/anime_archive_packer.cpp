/*
 * Builds an anime archive from a TOML manifest. Each [[animation]] table gives a Shift-JIS name,
 * header words, number lists and compression settings. Each of its [[animation.part]] tables names
 * a PNG, relative to the manifest's directory, with the part's position per frame. The length of
 * frame_times fixes how many frames each part must have. Reading stops at the first problem, and
 * the archive is written only after every animation and part has been read.
 */
#include "authoring/anime_archive_packer.h"

#include <toml++/toml.h>

#include <filesystem>
#include <limits>

#include "authoring/anime_archive_writer.h"
#include "authoring/anime_frame_keys.h"
#include "authoring/container_writer.h"
#include "graphics/png_io.h"
#include "persist/shift_jis.h"

namespace lv::authoring {
namespace {

// Reads an optional integer key into out. A missing key leaves out at its default and succeeds. A
// non-integer, or a value outside T's range such as 70000 for uint16_t, fails.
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

// Appends each element of an optional integer list to out. Every element must lie in
// 0..UINT32_MAX, so -1 fails.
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

// Fills one part from its table: the PNG's pixels and bounds, then one entry per frame, built
// either from a full frames list or from sparse keys.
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
    // The rectangle runs from the offset to the offset plus the image size, so left 10 and top 20
    // with a 64 by 32 image give 10, 20, 74, 52.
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
            // The visible value must not be negative and alpha must fit a byte, while x and y may
            // take any 32-bit value.
            if (!ok || v[0] < 0 || v[3] < 0 || v[3] > 255) {
                error = where + ": a frame is not [visible, x, y, alpha (0..255)]";
                return false;
            }
            part.frames.push_back({0, static_cast<uint32_t>(v[0]), static_cast<int32_t>(v[1]),
                                   static_cast<int32_t>(v[2]), static_cast<uint32_t>(v[3])});
        }
        // An explicit list must cover every frame exactly, so three frame times need three
        // entries.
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
            // A key's missing fields fall back to frame 0, the part's own offset, full alpha and
            // visible.
            AnimeKey key{0, left, top, 255, true};
            if (!k || !get_number(*k, "frame", key.frame, where, error) ||
                !get_number(*k, "x", key.x, where, error) ||
                !get_number(*k, "y", key.y, where, error) ||
                !get_number(*k, "alpha", key.alpha, where, error)) {
                // When a number was bad, get_number has already written its message. Only a key
                // that is not a table leaves error empty here.
                if (error.empty()) error = where + ": a key is not a table";
                return false;
            }
            if (const auto visible = (*k)["visible"].value<bool>()) key.visible = *visible;
            // Frame numbers must strictly rise, so keys at frames 0, 4, 4 are refused.
            if (key.alpha > 255 || (!list.empty() && key.frame <= list.back().frame)) {
                error = where + ": keys need alpha 0..255 and rising frame numbers";
                return false;
            }
            list.push_back(key);
        }
    } else {
        list.push_back({0, left, top, 255, true});  // shown where it lies, every frame
    }
    // Both the listed keys and the single default key are expanded with the animation's frame
    // count.
    part.frames = frames_from_keys(list, frame_count);
    return true;
}

}  // namespace

bool pack_anime_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error) {
    toml::table root;
    try {
        // toml++ reports syntax errors by throwing parse_error, whose description becomes the
        // message.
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
    // PNG file names are resolved against the manifest's directory, not the working directory.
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
        // A name that has no Shift-JIS form is refused in the same way as a missing one.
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
        // Every part is checked against the frame count taken from frame_times, so that list
        // cannot be empty.
        if (e.frame_times.empty()) {
            error = where + ": frame_times is empty";
            return false;
        }
        if (reserved.size() > 2) {
            error = where + ": reserved holds at most two values";
            return false;
        }
        // Up to two reserved values overwrite e.reserved from the front; any slot not given keeps
        // AnimeEntry's initial value.
        for (size_t k = 0; k < reserved.size(); ++k) e.reserved[k] = reserved[k];
        // Parts use format id 1 and level 9 unless the animation names a compression or a level.
        // Every part of one animation shares these settings.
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
