/*
 * Parses a TOML text into ContentTables. The output is cleared first and filled only when every
 * section reads without fault. A toml++ syntax error becomes a line-numbered message. Past that, a
 * Reader walks the tree section by section: [text] first, then speakers, map, gallery and the
 * remaining tables. Each section stops at its first fault, which the Reader keeps as "line N: path
 * problem". [text] goes first because it sets the encoding that later game texts are held in;
 * texts compared with archive names are always converted to Shift-JIS. load_content_tables reads a
 * file whole and treats a missing one as empty tables.
 */
#include "game/content_tables.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "persist/shift_jis.h"

namespace lv::game {

namespace {

// Walks the parsed document; the first fault is kept with its line.
class Reader {
  public:
    // Empty while nothing has failed. table() sets it yet returns null, as for an absent key, so
    // callers check it to tell a wrong type from a missing section.
    std::string error;
    // The encoding of texts (not of keys); set from [text] before anything else is read.
    persist::TextEncoding encoding = persist::TextEncoding::shift_jis;

    bool fail(const toml::node& at, const std::string& what) {
        error = "line " + std::to_string(at.source().begin.line) + ": " + what;
        return false;
    }

    // A text: `as_key` (compared with archive entry names) converts it to Shift-JIS
    // whatever the game's encoding; else it takes the game's encoding.
    bool text(const toml::node& n, const std::string& path, std::string& out, bool as_key = true) {
        const auto* s = n.as_string();
        if (!s) return fail(n, path + " must be a text");
        // Only game texts in a UTF-8 game are kept as written. Key texts, and all texts in a
        // Shift-JIS game, are converted, and a character with no Shift-JIS form is a fault.
        if (!as_key && encoding == persist::TextEncoding::utf8) {
            out = s->get();  // toml++ has checked it is UTF-8
            return true;
        }
        auto converted = persist::utf8_to_sjis(s->get());
        if (!converted) return fail(n, path + " \"" + s->get() + "\" has no Shift-JIS form");
        out = std::move(*converted);
        return true;
    }

    // An optional text under `key`.
    bool text_at(const toml::table& t, const char* key, const std::string& path, std::string& out) {
        const toml::node* n = t.get(key);
        // An absent key succeeds and leaves out unchanged; a present one is always read as a key
        // text.
        return !n || text(*n, path + "." + key, out);
    }

    // A required text under `key`.
    bool required_text(const toml::table& t, const char* key, const std::string& path,
                       std::string& out, bool as_key = true) {
        const toml::node* n = t.get(key);
        // The key is missing, so the fault is placed at the table that should hold it.
        if (!n) return fail(t, path + " needs " + key);
        return text(*n, path + "." + key, out, as_key);
    }

    // One of `allowed` under `key`, or `out` left as it is when absent.
    bool choice(const toml::table& t, const char* key, const std::string& path,
                std::initializer_list<std::string_view> allowed, std::string& out) {
        const toml::node* n = t.get(key);
        if (!n) return true;
        // Builds the list for the message, e.g. "shift-jis", "utf-8" with each name quoted; a
        // value that is not a text fails just as an unlisted one does.
        std::string names;
        for (std::string_view a : allowed)
            names += (names.empty() ? "\"" : ", \"") + std::string(a) + "\"";
        const auto* s = n->as_string();
        if (s)
            for (std::string_view a : allowed)
                if (s->get() == a) {
                    out = s->get();
                    return true;
                }
        return fail(*n, path + "." + key + " must be one of " + names);
    }

    // An optional list of texts; when `exact` is not 0 it must hold that many.
    // Texts in the game's encoding.
    bool text_list(const toml::table& t, const char* key, const std::string& path,
                   std::vector<std::string>& out, size_t exact = 0) {
        const toml::node* n = t.get(key);
        if (!n) return true;
        const std::string where = path + "." + key;
        const auto* a = n->as_array();
        if (!a) return fail(*n, where + " must be a list of texts");
        // An exact of 0 takes any length; texts are appended to out, which is not cleared here.
        if (exact != 0 && a->size() != exact)
            return fail(*n, where + " must hold exactly " + std::to_string(exact) + " texts, not " +
                                std::to_string(a->size()));
        for (size_t i = 0; i < a->size(); ++i) {
            std::string s;
            if (!text((*a)[i], where + "[" + std::to_string(i) + "]", s, false)) return false;
            out.push_back(std::move(s));
        }
        return true;
    }

    // An optional array of tables ([[key]]); `each` reads one row.
    template <typename F>
    bool rows(const toml::table& t, const char* key, const std::string& path, F each) {
        const toml::node* n = t.get(key);
        if (!n) return true;
        const std::string where = path + "." + key;
        const auto* a = n->as_array();
        if (!a) return fail(*n, where + " must be written as [[" + where + "]] tables");
        for (size_t i = 0; i < a->size(); ++i) {
            const auto* row = (*a)[i].as_table();
            const std::string row_path = where + "[" + std::to_string(i) + "]";
            if (!row) return fail((*a)[i], row_path + " must be a table");
            // Rows before a failing one have already been taken by each; the first fault stops the
            // walk.
            if (!each(*row, row_path)) return false;
        }
        return true;
    }

    // An optional sub-table; absent means nothing to read.
    const toml::table* table(const toml::table& t, const char* key, const std::string& path) {
        const toml::node* n = t.get(key);
        if (!n) return nullptr;
        const auto* sub = n->as_table();
        // A value that is not a table records the fault but still returns null, so the caller sees
        // the same value as for an absent key.
        if (!sub) fail(*n, (path.empty() ? std::string() : path + ".") + key + " must be a table");
        return sub;
    }

    // {name, part}; the part may be left out when `part_optional`.
    bool picture(const toml::table& t, const char* key, const std::string& path,
                 ContentPicture& out, bool part_optional) {
        const toml::node* n = t.get(key);
        const std::string where = path + "." + key;
        if (!n) return fail(t, path + " needs " + key);
        const auto* p = n->as_table();
        if (!p) return fail(*n, where + " must be {name = ..., part = ...}");
        if (!required_text(*p, "name", where, out.name)) return false;
        if (!p->get("part")) {
            if (!part_optional) return fail(*p, where + " needs part");
            // No part means any part fits; out.part is left as it was.
            out.any_part = true;
            return true;
        }
        return text_at(*p, "part", where, out.part);
    }

    bool integer(const toml::node& n, const std::string& path, int64_t lo, int64_t hi,
                 int64_t& out) {
        const auto v = n.value<int64_t>();
        // Only integer nodes pass, and lo and hi are both allowed.
        if (!n.is_integer() || !v || *v < lo || *v > hi)
            return fail(n, path + " must be a whole number from " + std::to_string(lo) + " to " +
                               std::to_string(hi));
        out = *v;
        return true;
    }
};

// [text] first: it decides how every other text is held.
bool read_text_settings(Reader& r, const toml::table& root, ContentTables& c) {
    const toml::table* t = r.table(root, "text", "");
    // An absent [text] keeps the defaults and succeeds; a non-table there fails.
    if (!t) return r.error.empty();
    std::string encoding = "shift-jis", wrap = "characters";
    std::string& language = c.text.language;
    if (!r.choice(*t, "encoding", "text", {"shift-jis", "utf-8"}, encoding) ||
        !r.choice(*t, "wrap", "text", {"characters", "words"}, wrap))
        return false;
    if (const toml::node* n = t->get("language")) {
        // The tag must hold 1 to 35 bytes, each accepted by isalnum or '-'; the cast to unsigned
        // char keeps bytes above 127 valid arguments to isalnum.
        const auto* s = n->as_string();
        // A BCP 47 tag as fontconfig takes it: letters, digits and '-'.
        const bool ok = s && !s->get().empty() && s->get().size() <= 35 &&
                        std::all_of(s->get().begin(), s->get().end(), [](char ch) {
                            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-';
                        });
        if (!ok) return r.fail(*n, "text.language must be a language tag such as \"en\"");
        language = s->get();
    }
    // The settings are stored only after every [text] key has checked out, and r.encoding follows
    // them so later text lists use it.
    c.text.encoding =
        encoding == "utf-8" ? persist::TextEncoding::utf8 : persist::TextEncoding::shift_jis;
    c.text.wrap = wrap == "words" ? WrapMode::words : WrapMode::characters;
    r.encoding = c.text.encoding;
    return true;
}

bool read_speakers(Reader& r, const toml::table& root, ContentTables& c) {
    const toml::table* s = r.table(root, "speakers", "");
    if (!s) return r.error.empty();
    // Short-circuits at the first failing key. Speaker names and balloon labels stay in the game's
    // encoding, while a balloon's character is converted as a key.
    return r.text_list(*s, "names", "speakers", c.speaker_names) &&
           r.text_list(*s, "unvoiced", "speakers", c.unvoiced_speakers) &&
           r.text_list(*s, "no_replay", "speakers", c.no_replay_speakers) &&
           r.rows(*s, "balloon", "speakers", [&](const toml::table& row, const std::string& p) {
               std::pair<std::string, std::string> entry;
               if (!r.required_text(row, "label", p, entry.first, false) ||
                   !r.required_text(row, "character", p, entry.second))
                   return false;
               c.balloon_speakers.push_back(std::move(entry));
               return true;
           });
}

bool read_map(Reader& r, const toml::table& root, ContentTables& c) {
    const toml::table* m = r.table(root, "map", "");
    if (!m) return r.error.empty();
    // Captions, when given, must number exactly kMapCaptions.
    if (!r.text_list(*m, "captions", "map", c.map_captions, ContentTables::kMapCaptions))
        return false;
    if (!r.rows(*m, "face", "map", [&](const toml::table& row, const std::string& p) {
            MapFace f;
            // A face's name stays in the game's encoding; its picture name and part are key texts.
            if (!r.required_text(row, "name", p, f.name, false) ||
                !r.required_text(row, "picture", p, f.picture.name) ||
                !r.required_text(row, "part", p, f.picture.part))
                return false;
            c.map_faces.push_back(std::move(f));
            return true;
        }))
        return false;
    // Faces are optional as a whole but, when given, must number exactly kMapFaces; the fault
    // points at the face array.
    if (!c.map_faces.empty() && c.map_faces.size() != ContentTables::kMapFaces)
        return r.fail(*m->get("face"), "map.face must have exactly " +
                                           std::to_string(ContentTables::kMapFaces) +
                                           " rows, not " + std::to_string(c.map_faces.size()));
    return true;
}

bool read_gallery(Reader& r, const toml::table& root, ContentTables& c) {
    const toml::table* g = r.table(root, "gallery", "");
    if (!g) return r.error.empty();
    if (!r.text_list(*g, "groups", "gallery", c.gallery_groups, ContentTables::kGalleryGroups))
        return false;
    return r.rows(*g, "picture", "gallery", [&](const toml::table& row, const std::string& p) {
        GalleryPicture pic;
        // Only the seen picture may leave out its part; thumbnail, locked and full each need one.
        if (!r.picture(row, "seen", p, pic.seen, true) ||
            !r.picture(row, "thumbnail", p, pic.thumbnail, false) ||
            !r.picture(row, "locked", p, pic.locked, false) ||
            !r.picture(row, "full", p, pic.full, false))
            return false;
        const toml::node* groups = row.get("groups");
        if (!groups) return r.fail(row, p + " needs groups");
        const auto* a = groups->as_array();
        if (!a) return r.fail(*groups, p + ".groups must be a list of numbers");
        for (size_t i = 0; i < a->size(); ++i) {
            int64_t v = 0;
            // Each group must lie from 0 to kGalleryGroups - 1.
            if (!r.integer((*a)[i], p + ".groups[" + std::to_string(i) + "]", 0,
                           ContentTables::kGalleryGroups - 1, v))
                return false;
            pic.groups.push_back(static_cast<int>(v));
        }
        c.gallery_pictures.push_back(std::move(pic));
        return true;
    });
}

bool read_rest(Reader& r, const toml::table& root, ContentTables& c) {
    if (const toml::node* t = root.get("title")) {
        const auto* s = t->as_string();
        if (!s) return r.fail(*t, "title must be a text");
        // The title is kept as TOML gives it, with no conversion to Shift-JIS.
        c.title = s->get();
    }
    if (const toml::table* j = r.table(root, "jingle", "")) {
        if (!r.text_at(*j, "se", "jingle", c.jingle_se)) return false;
    } else if (!r.error.empty()) {
        // The section was present but was not a table.
        return false;
    }
    if (const toml::table* v = r.table(root, "voice", "")) {
        if (!r.rows(*v, "extra", "voice", [&](const toml::table& row, const std::string& p) {
                ExtraVoice x;
                const toml::node* archive = row.get("archive");
                if (!archive) return r.fail(row, p + " needs archive");
                const auto* s = archive->as_string();
                if (!s) return r.fail(*archive, p + ".archive must be a text");
                // The archive name is kept as written, unlike the entry inside it, which is
                // converted as a key.
                x.archive = s->get();
                if (!r.required_text(row, "entry", p, x.entry)) return false;
                const toml::node* number = row.get("number");
                if (!number) return r.fail(row, p + " needs number");
                int64_t n = 0;
                // The number must fit a 32-bit signed integer before it is narrowed.
                if (!r.integer(*number, p + ".number", INT32_MIN, INT32_MAX, n)) return false;
                x.number = static_cast<int32_t>(n);
                c.extra_voices.push_back(std::move(x));
                return true;
            }))
            return false;
    } else if (!r.error.empty()) {
        return false;
    }
    if (const toml::table* d = r.table(root, "dialog", "")) {
        if (!r.text_at(*d, "voice_sample", "dialog", c.dialog_voice_sample) ||
            !r.text_at(*d, "se_sample", "dialog", c.dialog_se_sample))
            return false;
    } else if (!r.error.empty()) {
        return false;
    }
    return true;
}

}  // namespace

const std::string* ContentTables::speaker_prefix_of(std::string_view text) const {
    // The first listed name that begins the text wins, so with "A" listed before "AB" a text
    // starting "AB" gets "A"; the pointer points into speaker_names.
    for (const std::string& name : speaker_names)
        if (text.starts_with(name)) return &name;
    return nullptr;
}

bool ContentTables::is_unvoiced(std::string_view speaker) const {
    // A prefix match, unlike is_no_replay, which needs the whole speaker to equal a name.
    for (const std::string& name : unvoiced_speakers)
        if (speaker.starts_with(name)) return true;
    return false;
}

bool ContentTables::is_no_replay(std::string_view speaker) const {
    for (const std::string& name : no_replay_speakers)
        if (speaker == name) return true;
    return false;
}

bool parse_content_tables(std::string_view toml_text, ContentTables& out, std::string& error) {
    // Cleared first, so a failure leaves empty tables rather than a partial result.
    out = {};
    toml::table root;
    try {
        root = toml::parse(toml_text);
    } catch (const toml::parse_error& e) {
        error =
            "line " + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return false;
    }
    Reader r;
    ContentTables c;
    // The order is required: [text] must come before anything that reads game texts.
    if (!read_text_settings(r, root, c) || !read_speakers(r, root, c) || !read_map(r, root, c) ||
        !read_gallery(r, root, c) || !read_rest(r, root, c)) {
        error = r.error;
        return false;
    }
    out = std::move(c);
    return true;
}

bool load_content_tables(const std::string& path, ContentTables& out, std::string& error) {
    out = {};
    std::error_code ec;
    // A missing path, or one whose existence cannot be checked, gives empty tables and success.
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot be read";
        return false;
    }
    std::stringstream ss;
    // The whole file is read in binary mode before parsing.
    ss << f.rdbuf();
    return parse_content_tables(ss.str(), out, error);
}

}  // namespace lv::game
