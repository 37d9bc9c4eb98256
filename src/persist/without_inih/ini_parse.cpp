/*
 * Parses INI text held in memory: cuts it into lines, strips blanks, a byte-order mark and
 * comments, tracks the current section, and passes each name and value to the handler; it goes on
 * past bad lines and keeps only the first error's line number.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "ini.h"

namespace {

constexpr size_t kMaxLine = 200;    // longer lines are read in pieces, as inih reads them
constexpr size_t kMaxSection = 50;  // inih's buffer, with its terminating zero

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char* lskip(char* s) {
    while (*s && is_space(*s)) ++s;
    return s;
}

char* rstrip(char* s) {
    char* p = s + std::strlen(s);
    while (p > s && is_space(p[-1])) *--p = '\0';
    return s;
}

// The first of `chars` (any when null), or an inline comment's ';' after a blank, or the end.
char* find_chars_or_comment(char* s, const char* chars) {
    bool was_space = false;
    while (*s && (!chars || !std::strchr(chars, *s)) && !(was_space && *s == ';')) {
        was_space = is_space(*s);
        ++s;
    }
    return s;
}

}  // namespace

extern "C" int ini_parse_string(const char* string, ini_handler handler, void* user) {
    std::string section;
    int lineno = 0;
    int error = 0;
    const char* p = string;
    while (*p) {
        // One line, newline included, of at most kMaxLine - 1 bytes.
        std::string buffer;
        // A line longer than 199 bytes is split, and its remainder is parsed, and numbered, as a
        // line of its own.
        while (*p && buffer.size() < kMaxLine - 1) {
            buffer.push_back(*p);
            if (*p++ == '\n') break;
        }
        ++lineno;
        char* line = buffer.data();
        char* start = line;
        if (lineno == 1 && std::strncmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
        start = lskip(rstrip(start));
        if (*start == ';' || *start == '#') continue;
        if (*start == '[') {
            char* end = find_chars_or_comment(start + 1, "]");
            if (*end == ']') {
                *end = '\0';
                // Longer section names are cut to 49 bytes.
                section.assign(start + 1, std::min(std::strlen(start + 1), kMaxSection - 1));
            } else if (!error) {
                error = lineno;
            }
            continue;
        }
        if (!*start) continue;
        // A ';' after a blank before any '=' or ':' ends the search, so such a line has no
        // separator and counts as an error.
        char* end = find_chars_or_comment(start, "=:");
        if (*end != '=' && *end != ':') {
            if (!error) error = lineno;
            continue;
        }
        *end = '\0';
        const char* name = rstrip(start);
        char* value = end + 1;
        end = find_chars_or_comment(value, nullptr);
        if (*end) *end = '\0';
        value = lskip(value);
        rstrip(value);
        // A zero from the handler records this line as an error, but parsing goes on.
        if (!handler(user, section.c_str(), name, value) && !error) error = lineno;
    }
    return error;
}
