/*
 * Reads and writes the TOML manifest of an unpacked image archive with toml++. Writing turns each
 * entry into an [[entry]] table and stores the compression format by name. Shift-JIS names are
 * written as UTF-8 only when they convert back to identical bytes, otherwise as hex. Reading
 * parses the file, accepts either form of each name, checks the range of every integer and stops
 * at the first bad entry, naming its index in the error. The magic and each entry's compression,
 * level and file are optional on reading.
 */
#include "authoring/image_manifest.h"

#include <toml++/toml.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "authoring/container_writer.h"
#include "persist/shift_jis.h"

namespace lv::authoring {
namespace {

// Any id other than 1 or 2 is written as "stored".
const char* format_name(uint32_t id) {
    switch (id) {
        case 1:
            return "zlib";
        case 2:
            return "bzip2";
        default:
            return "stored";
    }
}

// Lower-case hex, two digits per byte: the bytes 0x81 0x40 become "8140".
std::string to_hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool from_hex(std::string_view hex, std::string& out) {
    // An odd number of digits cannot make whole bytes.
    if (hex.size() % 2) return false;
    out.clear();
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Both digit cases are accepted, so "8F" and "8f" both give 0x8f.
        out += static_cast<char>(hi << 4 | lo);
    }
    return true;
}

// UTF-8 when that gives back the same bytes, else hex under key + "_hex".
void put_text(toml::table& t, const std::string& key, const std::string& sjis) {
    // The round trip catches byte sequences that decode but would encode back to different bytes.
    // Those are kept exactly by falling back to hex.
    const auto utf8 = persist::sjis_to_utf8(sjis);
    if (utf8 && persist::utf8_to_sjis(*utf8) == sjis)
        t.insert_or_assign(key, *utf8);
    else
        t.insert_or_assign(key + "_hex", to_hex(sjis));
}

bool get_text(const toml::table& t, const std::string& key, std::string& sjis, std::string& error) {
    // The UTF-8 key wins when both forms are present, and its text must have a Shift-JIS form.
    if (auto v = t[key].value<std::string>()) {
        auto converted = persist::utf8_to_sjis(*v);
        if (!converted) {
            error = key + " \"" + *v + "\" has no Shift-JIS form";
            return false;
        }
        sjis = *converted;
        return true;
    }
    if (auto v = t[key + "_hex"].value<std::string>()) {
        if (from_hex(*v, sjis)) return true;
        error = key + "_hex is not hex";
        return false;
    }
    error = "missing " + key;
    return false;
}

// Reads an integer field and checks that it fits T. For example, word0 = -1 is rejected for
// uint32_t instead of wrapping.
template <typename T>
bool get_int(const toml::table& t, const char* key, T& out, std::string& error) {
    auto v = t[key].value<int64_t>();
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) {
        error = std::string("missing or out-of-range ") + key;
        return false;
    }
    out = static_cast<T>(*v);
    return true;
}

}  // namespace

bool write_image_manifest(const std::string& path, const ImageManifest& manifest,
                          std::string& error) {
    toml::table root;
    put_text(root, "magic", manifest.magic);
    toml::array entries;
    for (const ImageManifestEntry& e : manifest.entries) {
        toml::table t;
        put_text(t, "name", e.name);
        put_text(t, "part", e.part_name);
        t.insert_or_assign("rect",
                           toml::array{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom});
        t.insert_or_assign("word0", static_cast<int64_t>(e.word0));
        t.insert_or_assign("word1", static_cast<int64_t>(e.word1));
        t.insert_or_assign("compression", format_name(e.format_id));
        t.insert_or_assign("level", e.level);
        t.insert_or_assign("file", e.file);
        entries.push_back(std::move(t));
    }
    root.insert_or_assign("entry", std::move(entries));
    // The two header comments are written before toml++ serialises the table. A stream failure at
    // any point shows up in the single check after it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# Image archive manifest: one [[entry]] per part, in archive order.\n"
        << "# rect = [left, top, right, bottom] on the canvas; file holds the pixels.\n\n"
        << root << "\n";
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool read_image_manifest(const std::string& path, ImageManifest& manifest, std::string& error) {
    toml::table root;
    try {
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        std::ostringstream s;
        s << path << ": " << e.description() << " at " << e.source().begin;
        error = s.str();
        return false;
    }
    // The manifest is reset first so no entry from an earlier read survives. The magic keeps
    // ImageManifest's default when the file has neither magic nor magic_hex.
    manifest = {};
    if (root.contains("magic") || root.contains("magic_hex")) {
        if (!get_text(root, "magic", manifest.magic, error)) return false;
    }
    const toml::array* entries = root["entry"].as_array();
    if (!entries) {
        error = path + ": no [[entry]]";
        return false;
    }
    for (size_t i = 0; i < entries->size(); ++i) {
        const toml::table* t = (*entries)[i].as_table();
        ImageManifestEntry e;
        std::string why;
        const toml::array* rect = t ? (*t)["rect"].as_array() : nullptr;
        // why holds the reason for the first failing check. The checks chain through ok, so each
        // later check runs only if the earlier ones passed.
        bool ok = t && get_text(*t, "name", e.name, why) && get_text(*t, "part", e.part_name, why);
        if (ok && (!rect || rect->size() != 4)) {
            why = "rect must be [left, top, right, bottom]";
            ok = false;
        }
        if (ok) {
            // Pointers to the four edges let one loop fill them in array order, rejecting any
            // value outside int32.
            int* fields[4] = {&e.rect.left, &e.rect.top, &e.rect.right, &e.rect.bottom};
            for (size_t k = 0; k < 4 && ok; ++k) {
                auto v = (*rect)[k].value<int64_t>();
                ok = v && *v >= INT32_MIN && *v <= INT32_MAX;
                if (ok)
                    *fields[k] = static_cast<int>(*v);
                else
                    why = "rect values must be 32-bit integers";
            }
        }
        // t is never dereferenced null here, because ok is already false whenever t is null.
        ok = ok && get_int(*t, "word0", e.word0, why) && get_int(*t, "word1", e.word1, why);
        if (ok) {
            // A missing compression means zlib and a missing level means 9, matching
            // ImageManifestEntry's defaults. A missing file means the part has no pixels.
            const std::string comp = (*t)["compression"].value_or(std::string("zlib"));
            if (!compression::format_id_from_name(comp, e.format_id)) {
                why = "compression must be stored, zlib or bzip2";
                ok = false;
            }
            e.level = static_cast<int>((*t)["level"].value_or(int64_t{9}));
            e.file = (*t)["file"].value_or(std::string());
        }
        if (!ok) {
            // An array element that is not a table is reported as such instead of with why.
            error = path + ": entry " + std::to_string(i) + ": " + (t ? why : "not a table");
            return false;
        }
        manifest.entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace lv::authoring
