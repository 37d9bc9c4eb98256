/*
 * Converts between PoFile values and gettext PO text. write_po writes the header entry and then
 * each entry's comments, references, fuzzy flag and fields, through write_field and quoted.
 * read_po reads line by line, gathering keywords and continued strings into a Pending entry.
 * Reader::finish checks each complete entry (msgid and msgstr present, UTF-8, no repeated context
 * and id), then either parses it as the header or appends it. Obsolete lines are tracked only so
 * they can be dropped, and the first fault ends reading with its line number.
 */
#include "authoring/po_file.h"

#include <cstdio>
#include <map>
#include <utility>

namespace lv::authoring {

namespace {

// Escapes text so that parse_string reads back the same bytes. Control bytes without a named
// escape, and DEL, become three octal digits, so 0x01 becomes \001. Bytes from 0x80 up pass
// through unchanged, which keeps UTF-8 readable.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// A keyword and its string; a text with line feeds is written one line per string, as
// msgmerge does, so a translator sees the lines as the game shows them.
void write_field(std::string& out, std::string_view keyword, std::string_view value) {
    const size_t feed = value.find('\n');
    // A text with no line feed, or with its only line feed at the end, fits in one string.
    // Otherwise an empty first string is written, then one string per line, each ending after its
    // feed; for example, "a\nb" gives "", "a\n" and "b".
    if (feed == std::string_view::npos || feed + 1 == value.size()) {
        out += std::string(keyword) + " " + quoted(value) + "\n";
        return;
    }
    out += std::string(keyword) + " \"\"\n";
    size_t start = 0;
    while (start < value.size()) {
        size_t end = value.find('\n', start);
        end = end == std::string_view::npos ? value.size() : end + 1;
        out += quoted(value.substr(start, end - start)) + "\n";
        start = end;
    }
}

// A comment line holds no line feed: one in a note is shown as "\n".
std::string one_line(std::string_view s) {
    // Carriage returns are dropped rather than escaped.
    std::string out;
    for (const char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Folds only ASCII letters, which is enough for header field names and charset values.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses the quoted string that `s` holds (spaces around allowed); an error names what
// is wrong.
bool parse_string(std::string_view s, std::string& out, std::string& error) {
    // Appends to out rather than replacing it; this is how a continued string joins the field that
    // p.last points at.
    s = trim(s);
    if (s.size() < 2 || s.front() != '"') {
        error = "a quoted string was expected";
        return false;
    }
    size_t i = 1;
    while (i < s.size() && s[i] != '"') {
        if (s[i] != '\\') {
            out += s[i++];
            continue;
        }
        // A backslash as the last character leaves the loop, and the closing-quote check below
        // then reports the fault.
        if (++i >= s.size()) break;
        const char e = s[i++];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
            case '"':
            case '\'':
            case '?':
                out += e;
                break;
            case 'x': {
                int value = 0, digits = 0;
                // \x takes at most two hex digits, so "\x41B" gives 'A' followed by 'B'.
                while (i < s.size() && hex_digit(s[i]) >= 0 && digits < 2) {
                    value = value * 16 + hex_digit(s[i++]);
                    ++digits;
                }
                if (digits == 0) {
                    error = "\\x without hexadecimal digits";
                    return false;
                }
                out += static_cast<char>(value);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // Octal takes at most three digits and the value is masked to a byte; for
                    // example, \777 is 511, which gives 0xFF.
                    int value = e - '0', digits = 1;
                    while (i < s.size() && s[i] >= '0' && s[i] <= '7' && digits < 3) {
                        value = value * 8 + (s[i++] - '0');
                        ++digits;
                    }
                    out += static_cast<char>(value & 0xFF);
                    break;
                }
                error = std::string("unknown escape \\") + e;
                return false;
        }
    }
    // The scan reaching the end of s means no unescaped closing quote was found.
    if (i >= s.size()) {
        error = "the string has no closing quote";
        return false;
    }
    if (!trim(s.substr(i + 1)).empty()) {
        error = "text after the closing quote";
        return false;
    }
    return true;
}

// The entry being read.
struct Pending {
    PoEntry entry;
    bool has_id = false;
    bool has_text = false;
    bool obsolete = false;
    std::string* last = nullptr;  // the field a continued string appends to
    // 0 means the start is not set yet; the first msgctxt or msgid line of the entry sets it.
    int first_line = 0;
    // Only a msgctxt or msgid starts an entry; comments and flags alone do not.
    bool started() const { return has_id || entry.context.has_value(); }
    bool empty() const {
        return !started() && entry.comments.empty() && entry.references.empty() && !entry.fuzzy;
    }
};

// Holds the state shared across entries: the file being built, the first error, the keys already
// seen (for duplicates) and whether a header entry has appeared.
class Reader {
  public:
    PoReadResult result;
    PoFile po;
    // The context is prefixed with \x01, so an entry without msgctxt (key "") stays distinct from
    // one with an empty msgctxt (key "\x01").
    std::map<std::pair<std::string, std::string>, int> seen;  // (context key, id) -> line
    bool has_header = false;

    // Always returns false, so callers can return its result directly.
    bool fail(int line, const std::string& what) {
        result.error = "line " + std::to_string(line) + ": " + what;
        result.error_line = line;
        return false;
    }

    // Resets p after every success, so the next entry starts empty. On failure p is left unchanged
    // and result holds the error.
    bool finish(Pending& p) {
        if (p.empty()) {
            p = {};
            return true;
        }
        if (!p.started()) {  // comments with nothing after them
            p = {};
            return true;
        }
        if (!p.has_id) return fail(p.first_line, "msgctxt without msgid");
        if (!p.has_text) return fail(p.first_line, "msgid without msgstr");
        PoEntry& e = p.entry;
        if (!is_utf8(e.id) || !is_utf8(e.text) || (e.context && !is_utf8(*e.context)))
            return fail(p.first_line, "the entry is not UTF-8");
        e.line = p.first_line;
        // An entry without msgctxt and with an empty msgid is the header. It fills po.header and
        // is not added to entries.
        if (!e.context && e.id.empty()) {
            if (has_header) return fail(p.first_line, "a second header entry");
            has_header = true;
            if (!read_header(e.text, p.first_line)) return false;
        } else {
            const std::pair<std::string, std::string> key{
                e.context ? "\x01" + *e.context : std::string(), e.id};
            const auto [it, fresh] = seen.emplace(key, p.first_line);
            if (!fresh)
                return fail(p.first_line,
                            "a second entry for " +
                                (e.context ? "msgctxt \"" + one_line(*e.context) + "\" " : "") +
                                "msgid \"" + one_line(e.id) + "\" (the first is at line " +
                                std::to_string(it->second) + ")");
            po.entries.push_back(std::move(e));
        }
        p = {};
        return true;
    }

    // Lines without a colon are skipped. Key and value are split at the first colon and trimmed,
    // so "Language: de" gives ("Language", "de").
    bool read_header(std::string_view text, int line) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view field = text.substr(start, end - start);
            start = end + 1;
            if (trim(field).empty()) continue;
            const size_t colon = field.find(':');
            if (colon == std::string_view::npos) continue;
            po.header.emplace_back(std::string(trim(field.substr(0, colon))),
                                   std::string(trim(field.substr(colon + 1))));
        }
        if (const auto type = po.header_field("Content-Type")) {
            const size_t at = type->find("charset=");
            if (at != std::string::npos) {
                const std::string charset(trim(std::string_view(*type).substr(at + 8)));
                // A missing charset= is accepted. Otherwise only UTF-8 in any letter case, or the
                // literal CHARSET, is accepted.
                if (!same_ignoring_case(charset, "UTF-8") && charset != "CHARSET")
                    return fail(line, "the file is in the character set " + charset +
                                          "; only UTF-8 is read");
            }
        }
        return true;
    }
};

}  // namespace

std::optional<std::string> PoFile::header_field(std::string_view name) const {
    for (const auto& [key, value] : header)
        if (same_ignoring_case(key, name)) return value;
    return std::nullopt;
}

// Rejects overlong forms by lead-byte range (C0, C1 and F5..FF are refused outright) and by the
// minimum code point for three- and four-byte forms. It also rejects code points above 0x10FFFF
// and surrogates. For example, E0 80 80 decodes to 0, which is below 0x800, so it fails.
bool is_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            // A sequence cut off by the end of the string fails.
            if (i + k >= s.size()) return false;
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// The header entry is always written first as msgid "", with its fields as "Key: value\n" lines,
// even when po.header is empty.
std::string write_po(const PoFile& po) {
    std::string out;
    std::string header;
    for (const auto& [key, value] : po.header) header += key + ": " + value + "\n";
    out += "msgid \"\"\n";
    write_field(out, "msgstr", header);
    for (const PoEntry& e : po.entries) {
        // The blank line before each entry is what read_po uses to close the previous entry.
        out += "\n";
        for (const auto& c : e.comments) out += "#. " + one_line(c) + "\n";
        for (const auto& r : e.references) out += "#: " + one_line(r) + "\n";
        if (e.fuzzy) out += "#, fuzzy\n";
        if (e.context) write_field(out, "msgctxt", *e.context);
        write_field(out, "msgid", e.id);
        write_field(out, "msgstr", e.text);
    }
    return out;
}

PoReadResult read_po(std::string_view text) {
    Reader r;
    Pending p;
    // Records the error and returns the result with po still empty, so the result converts to
    // false.
    auto bad = [&r](int line, const std::string& what) {
        r.fail(line, what);
        return std::move(r.result);
    };
    // A UTF-8 byte order mark at the start is skipped.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t start = 0;
    int number = 0;
    // Using <= makes the text after the last line feed (possibly empty) one more line, numbered
    // like the rest.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        const bool last_line = end == text.size();
        start = end + 1;
        ++number;
        const std::string_view line = trim(raw);
        if (line.empty()) {
            // A blank line ends an obsolete entry. It ends a live entry only once msgstr has been
            // seen, so an entry still waiting for its msgstr carries on past blank lines.
            if (p.obsolete) p = {};
            if (p.has_text && !r.finish(p)) return std::move(r.result);
            if (last_line) break;
            continue;
        }
        if (line.front() == '#') {
            // Obsolete entries (#~) and previous texts (#|) are msgmerge's memory, not
            // translations of this game.
            if (line.starts_with("#~")) {
                if (p.has_text && !r.finish(p)) return std::move(r.result);
                if (!p.obsolete) p = {};  // the comments above belong to the obsolete entry
                p.obsolete = true;
            } else if (!line.starts_with("#|")) {
                // An ordinary comment after obsolete lines discards that obsolete entry before the
                // comment is recorded.
                if (p.obsolete) p = {};
                if (p.has_text && !r.finish(p)) return std::move(r.result);
                if (line.starts_with("#,")) {
                    std::string_view flags = line.substr(2);
                    while (!flags.empty()) {
                        const size_t comma = flags.find(',');
                        // Flags are comma-separated and only fuzzy is kept; for example, "#,
                        // fuzzy, c-format" sets fuzzy.
                        if (trim(flags.substr(0, comma)) == "fuzzy") p.entry.fuzzy = true;
                        if (comma == std::string_view::npos) break;
                        flags.remove_prefix(comma + 1);
                    }
                } else if (line.starts_with("#.")) {
                    p.entry.comments.emplace_back(trim(line.substr(2)));
                } else if (line.starts_with("#:")) {
                    p.entry.references.emplace_back(trim(line.substr(2)));
                }
            }
            if (last_line) break;
            continue;
        }
        if (p.obsolete) {
            // An obsolete entry ends where a live line starts.
            p = {};
        }
        std::string error;
        if (line.front() == '"') {
            // A quoted line continues whichever field the last keyword opened.
            if (!p.last) return bad(number, "a continued string with nothing before it");
            if (!parse_string(line, *p.last, error)) return bad(number, error);
            if (last_line) break;
            continue;
        }
        // The keyword ends at a space, a tab or a quote, so msgid"x" reads like msgid "x".
        const size_t space = line.find_first_of(" \t\"");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space);
        if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
            return bad(number, "plural forms are not used by this game's texts");
        }
        if (keyword == "msgctxt") {
            // A msgctxt after a started entry closes that entry first; finish fails if the entry
            // has no msgstr yet.
            if (p.started() && !r.finish(p)) return std::move(r.result);
            if (p.first_line == 0) p.first_line = number;
            p.entry.context.emplace();
            p.last = &*p.entry.context;
        } else if (keyword == "msgid") {
            // A second msgid closes the previous entry, which fails with "msgid without msgstr" if
            // no msgstr came between them.
            if (p.has_id && !r.finish(p)) return std::move(r.result);
            if (p.first_line == 0) p.first_line = number;
            p.has_id = true;
            p.last = &p.entry.id;
        } else if (keyword == "msgstr") {
            if (!p.has_id) return bad(number, "msgstr without msgid");
            if (p.has_text) return bad(number, "a second msgstr");
            p.has_text = true;
            p.last = &p.entry.text;
        } else {
            return bad(number, "unknown keyword \"" + std::string(keyword) + "\"");
        }
        // The keyword's own string goes into the field just chosen; for msgctxt, emplace() has
        // made an empty string for it to append to.
        if (!parse_string(rest, *p.last, error)) return bad(number, error);
        if (last_line) break;
    }
    // At the end, a pending obsolete entry is dropped and any other pending entry is finished.
    // Only after that is po set, which makes the result true.
    if (!p.obsolete && !r.finish(p)) return std::move(r.result);
    r.result.po = std::move(r.po);
    return std::move(r.result);
}

}  // namespace lv::authoring
