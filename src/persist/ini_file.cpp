/*
 * Answers single INI lookups by reading the whole file, rewriting its text with normalise so that
 * the inih parser sees the lines the way the profile reader would, and letting inih call on_entry
 * for every entry. Query carries the wanted section and key into the callback and the first match
 * out of it. Later matches are ignored because on_entry checks value first. IniFile only holds the
 * joined path, falls back to the default and applies the buffer cut.
 */
#include "persist/ini_file.h"

#include <ini.h>
#include <unistd.h>

#include <memory>

#include "persist/file_contents.h"
#include "persist/path_case.h"

namespace lv::persist {

namespace {

// Passed to read_file_contents as the most bytes to read; when that yields nothing, the caller's
// default is used.
constexpr size_t kMaxIniBytes = size_t{1} << 20;
// inih splits longer lines; the profile reader does not. Only a key and the first bytes of
// its value matter to us, so long lines are cut below inih's limit instead.
constexpr size_t kMaxLine = 190;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Rewrites the text so that inih reads it as the profile reader would: no continuation
// lines (every line is left-trimmed), no ":" delimiter, no line split by inih's limit.
std::string normalise(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Everything from a NUL byte to the end of the line is dropped, since inih is handed a C
        // string and would otherwise stop reading the whole text there.
        if (const size_t nul = line.find('\0'); nul != std::string_view::npos)
            line = line.substr(0, nul);
        while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
        // The cut comes after left-trimming, so up to 190 bytes of content survive however deep
        // the indent.
        if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
        if (!line.empty() && line.front() != '[' && line.front() != ';' && line.front() != '#') {
            const size_t colon = line.find(':');
            // A line whose first ':' comes before any '=', or that has no '=' at all, is emptied
            // so inih cannot take ':' as the delimiter: "a:b=c" is dropped while "a=b:c" stays.
            if (colon != std::string_view::npos && colon < line.find('=')) line = {};
        }
        result.append(line);
        result.push_back('\n');
    }
    return result;
}

struct Query {
    std::string_view section;
    std::string_view key;
    std::optional<std::string> value;
};

int on_entry(void* user, const char* section, const char* name, const char* value) {
    auto& q = *static_cast<Query*>(user);
    if (q.value || !same_name_ignoring_case(trim(section), q.section) ||
        !same_name_ignoring_case(trim(name), q.key))
        return 1;
    std::string_view v = trim(value);
    // Only one pair of equal quotes is stripped: a value written as "x" yields x, while "x' keeps
    // both of its quotes.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        v = v.substr(1, v.size() - 2);
    q.value = std::string(v);
    return 1;
}

}  // namespace

std::optional<std::string> find_ini_value(std::string_view text, std::string_view section,
                                          std::string_view key) {
    Query q{section, key, std::nullopt};
    const std::string normalised = normalise(text);
    ini_parse_string(normalised.c_str(), on_entry, &q);
    return q.value;
}

void IniFile::set_file(std::string name) {
    std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
    set_file(std::move(name), cwd ? std::string(cwd.get()) : std::string("."));
}

void IniFile::set_file(std::string name, std::string directory) {
    if (name.empty()) {
        path_.clear();
        return;
    }
    if (!directory.empty() && directory.back() != '/') directory.push_back('/');
    path_ = directory + name;
}

bool IniFile::read_value(std::string_view section, std::string_view key, std::string& out,
                         std::string_view default_value, size_t buffer_size) const {
    if (path_.empty()) return false;
    std::optional<std::string> value;
    if (const auto bytes = read_file_contents(path_, kMaxIniBytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        value = find_ini_value(text, section, key);
    }
    const std::string_view chosen = value ? std::string_view(*value) : default_value;
    // buffer_size counts a terminator, as the profile buffer does: 256 keeps at most 255 bytes,
    // and 0 or 1 stores an empty string, so the call returns false.
    out.assign(chosen.substr(0, buffer_size == 0 ? 0 : buffer_size - 1));
    return !out.empty();
}

}  // namespace lv::persist
