#pragma once
// gettext PO files as the translation kit writes and reads them: UTF-8, one message per
// entry, no plural forms. Writing gives what msgfmt --check accepts; reading accepts what
// Poedit, Weblate, msginit and msgmerge write back (continued strings, flags, obsolete
// entries) and names the file line of every fault.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lv::authoring {

struct PoEntry {
    std::vector<std::string> comments;    // "#." lines: notes for the translator
    std::vector<std::string> references;  // "#:" lines: where the text stands
    std::optional<std::string> context;   // msgctxt
    std::string id;                       // msgid, UTF-8
    std::string text;                     // msgstr, UTF-8; empty: not translated
    bool fuzzy = false;
    int line = 0;  // where the entry starts in the file it was read from (1-based)
};

struct PoFile {
    // The header entry's fields in order ("Language", "Content-Type", ...).
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<PoEntry> entries;  // without the header entry and obsolete (#~) entries

    // The value of a header field, or nothing when it is absent.
    std::optional<std::string> header_field(std::string_view name) const;
};

// The text of a PO file: the header entry, then the entries in order.
std::string write_po(const PoFile& po);

struct PoReadResult {
    std::optional<PoFile> po;
    std::string error;   // "line N: what is wrong"
    int error_line = 0;  // 1-based
    explicit operator bool() const { return po.has_value(); }
};

// Reads the text of a PO file. Plural forms, a character set other than UTF-8, bytes that
// are not UTF-8 and two entries with the same msgctxt and msgid are faults.
PoReadResult read_po(std::string_view text);

// Whether `text` is well-formed UTF-8.
bool is_utf8(std::string_view text);

}  // namespace lv::authoring
