/*
 * Maps each text of a content file to the byte span of its string literal. The source is parsed
 * with toml++ and only the known text keys are walked. For each string node, Finder turns the
 * parser's line and column into a byte offset, scans the literal that starts there, and accepts it
 * only if re-parsing that literal gives the same value. The first failure stops the walk, clears
 * `out` and reports "line N: ...". toml_string_literal writes a basic literal that reads back as
 * the given text, for putting replacements in.
 */
#include "authoring/content_text_sites.h"

#include <toml++/toml.h>

#include <cstdio>
#include <optional>

namespace lv::authoring {

namespace {

// Byte offsets of the starts of the source's lines (line 1 at index 0).
std::vector<size_t> line_starts(std::string_view s) {
    // starts[n] is where line n+1 begins; a final newline adds one start past the last line.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n') starts.push_back(i + 1);
    return starts;
}

// The end of the string literal that starts at `at`, or nothing when none starts there.
std::optional<size_t> literal_end(std::string_view s, size_t at) {
    // Only basic (") and literal (') strings are recognized.
    if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return std::nullopt;
    const char q = s[at];
    const bool escapes = q == '"';
    const std::string triple(3, q);
    // Three quotes open a multi-line string of the same kind.
    const bool multi = s.substr(at, 3) == triple;
    size_t i = at + (multi ? 3 : 1);
    while (i < s.size()) {
        // Only basic strings have escapes; skipping the backslash and the next byte keeps \" from
        // closing the literal.
        if (escapes && s[i] == '\\') {
            i += 2;
            continue;
        }
        // A single-line literal that meets a newline has no end here.
        if (!multi && s[i] == '\n') return std::nullopt;
        if (s[i] == q) {
            if (!multi) return i + 1;
            if (s.substr(i, 3) == triple) {
                size_t end = i + 3;
                // Up to two quotes may stand just before the closing three.
                for (int extra = 0; extra < 2 && end < s.size() && s[end] == q; ++extra) ++end;
                return end;
            }
        }
        ++i;
    }
    return std::nullopt;
}

// Whether the literal reads back as `value`.
bool literal_means(std::string_view literal, const std::string& value) {
    try {
        // Wrapping as `v = literal` lets the TOML parser judge escapes and line continuations
        // exactly as the file's own reader would.
        const toml::table t = toml::parse("v = " + std::string(literal));
        const auto v = t["v"].value<std::string>();
        return v && *v == value;
    } catch (const toml::parse_error&) {
        return false;
    }
}

class Finder {
  public:
    // `source` must outlive the Finder, which keeps a view into it; sites are appended to `out`.
    Finder(std::string_view source, ContentTextSites& out)
        : source_(source), starts_(line_starts(source)), out_(out) {}

    std::string error;

    bool fail(int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // One text node at `path`; a node that is not a string is left to the content
    // file's own reader to refuse.
    bool site(const toml::node& n, const std::string& path) {
        const auto* s = n.as_string();
        if (!s) return true;
        const auto begin = n.source().begin;
        const int line = static_cast<int>(begin.line);
        // A line the parser reports outside the counted lines cannot be mapped to bytes.
        if (line < 1 || static_cast<size_t>(line) > starts_.size())
            return fail(line, path + ": the text's place is unknown");
        const size_t line_start = starts_[line - 1];
        // The parser counts columns in characters; count bytes too in case it does not.
        size_t by_char = line_start;
        // Steps over column - 1 characters, skipping UTF-8 continuation bytes (10xxxxxx). In ["é",
        // "b"] the second literal is at column 7, which is byte 7 counted this way but byte 6 if
        // columns were bytes.
        for (size_t col = 1; col < begin.column && by_char < source_.size(); ++col) {
            ++by_char;
            while (by_char < source_.size() &&
                   (static_cast<unsigned char>(source_[by_char]) & 0xC0) == 0x80)
                ++by_char;
        }
        // The character-based offset is tried first, then the byte-based one; the first that holds
        // a literal with the parsed value wins.
        for (const size_t at : {by_char, line_start + begin.column - 1}) {
            const auto end = literal_end(source_, at);
            if (end && literal_means(source_.substr(at, *end - at), s->get())) {
                out_.sites.push_back({path, s->get(), line, at, *end});
                return true;
            }
        }
        return fail(line, path + ": the text's literal was not found where it was read");
    }

    bool list(const toml::table& t, const char* key, const std::string& path) {
        const toml::node* n = t.get(key);
        const auto* a = n ? n->as_array() : nullptr;
        // A missing or non-array key has no sites and is no error.
        if (!a) return true;
        for (size_t i = 0; i < a->size(); ++i)
            if (!site((*a)[i], path + "." + key + "[" + std::to_string(i) + "]")) return false;
        return true;
    }

    // [[rows]] with one text key each.
    bool rows(const toml::table& t, const char* key, const char* text_key,
              const std::string& path) {
        const toml::node* n = t.get(key);
        const auto* a = n ? n->as_array() : nullptr;
        if (!a) return true;
        for (size_t i = 0; i < a->size(); ++i) {
            const auto* row = (*a)[i].as_table();
            // Rows that are not tables are skipped; only the text key of each row becomes a site.
            if (!row) continue;
            if (const toml::node* v = row->get(text_key))
                if (!site(*v, path + "." + key + "[" + std::to_string(i) + "]." + text_key))
                    return false;
        }
        return true;
    }

  private:
    std::string_view source_;
    std::vector<size_t> starts_;
    ContentTextSites& out_;
};

const toml::table* sub_table(const toml::table& t, const char* key) {
    const toml::node* n = t.get(key);
    return n ? n->as_table() : nullptr;
}

}  // namespace

bool find_content_text_sites(std::string_view source, ContentTextSites& out, std::string& error) {
    // Cleared first so that a parse failure returns an empty result.
    out = {};
    toml::table root;
    try {
        root = toml::parse(source);
    } catch (const toml::parse_error& e) {
        // The parser's reported line, with its own description.
        error =
            "line " + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return false;
    }
    Finder f(source, out);
    bool ok = true;
    if (const toml::node* title = root.get("title")) ok = f.site(*title, "title");
    // Each section runs only while nothing has failed yet.
    if (const toml::table* s = sub_table(root, "speakers"); ok && s) {
        ok = f.list(*s, "names", "speakers") && f.list(*s, "unvoiced", "speakers") &&
             f.list(*s, "no_replay", "speakers") && f.rows(*s, "balloon", "label", "speakers");
        // Every table row of balloon is recorded; a label or character that is not a string
        // becomes empty.
        if (const toml::node* n = s->get("balloon"); n && n->as_array())
            for (const auto& row : *n->as_array())
                if (const auto* r = row.as_table())
                    out.balloon.emplace_back((*r)["label"].value_or(std::string()),
                                             (*r)["character"].value_or(std::string()));
    }
    if (const toml::table* m = sub_table(root, "map"); ok && m)
        ok = f.rows(*m, "face", "name", "map") && f.list(*m, "captions", "map");
    if (const toml::table* g = sub_table(root, "gallery"); ok && g)
        ok = f.list(*g, "groups", "gallery");
    // Partial sites are dropped, so the caller gets either all sites or none.
    if (!ok) {
        error = f.error;
        out = {};
        return false;
    }
    // Only the key's presence is checked, whatever its type.
    out.has_text_table = root.get("text") != nullptr;
    return true;
}

std::string toml_string_literal(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace lv::authoring
