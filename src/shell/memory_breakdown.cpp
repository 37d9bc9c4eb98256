/*
 * Splits this process's resident memory by kind, reading /proc/self/smaps. parse_smaps walks the
 * text line by line. A mapping header sets the current kind through kind_of, and each Rss line
 * after it adds its kilobytes to that kind's field until the next header. current_memory_breakdown
 * reads the whole file into a string and hands it to the parser.
 */
#include "shell/memory_breakdown.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace lv::shell {
namespace {

enum class Kind { Heap, Anonymous, Font, Shared, Code, File };

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A mapping's header: "start-end perms offset dev inode [path]".
Kind kind_of(std::string_view header) {
    std::istringstream in{std::string(header)};
    std::string range, perms, offset, dev, inode, path;
    in >> range >> perms >> offset >> dev >> inode;
    std::getline(in >> std::ws, path);
    // The order of the tests decides overlaps. The heap is matched first. Next, a shared
    // permission flag wins over any path, so a shared mapping of a font file counts as Shared.
    // Unnamed mappings and bracketed names such as [stack] then fall to Anonymous.
    if (path == "[heap]") return Kind::Heap;
    // The fourth permission character is 's' for shared and 'p' for private, e.g. "rw-s" gives
    // Shared.
    if (perms.size() >= 4 && perms[3] == 's') return Kind::Shared;
    if (path.empty() || path[0] == '[') return Kind::Anonymous;
    const std::string_view p = path;
    // Font files are matched before the code test, so a font path that also contains ".so" still
    // counts as a font.
    if (ends_with(p, ".ttf") || ends_with(p, ".otf") || ends_with(p, ".ttc") ||
        p.find("/fonts/") != std::string_view::npos)
        return Kind::Font;
    // Any path containing ".so", versioned names such as "libc.so.6" included, or any executable
    // mapping counts as code.
    if (p.find(".so") != std::string_view::npos || perms.find('x') != std::string::npos)
        return Kind::Code;
    return Kind::File;
}

bool is_header(std::string_view line) {
    // Headers start with a hexadecimal range "start-end"; field lines with "Name:".
    const std::string_view range = line.substr(0, line.find(' '));
    const std::size_t dash = range.find('-');
    // Rejects a range with no dash, or with the dash first or last. Field lines such as "Rss:   12
    // kB" have no dash before their first space and stop here.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == range.size()) return false;
    for (std::size_t i = 0; i < range.size(); ++i) {
        const char c = range[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        // Only digits and lowercase a-f are accepted around the dash, so "55d4a000-55d4b000"
        // passes and "Size:" does not.
        if (i != dash && !hex) return false;
    }
    return true;
}

}  // namespace

MemoryBreakdown parse_smaps(std::string_view smaps) {
    MemoryBreakdown b;
    // Rss lines that come before any header are counted as anonymous.
    Kind kind = Kind::Anonymous;
    while (!smaps.empty()) {
        const std::size_t end = smaps.find('\n');
        const std::string_view line = smaps.substr(0, end);
        // A last line without a trailing newline is still handled: find returns npos, substr takes
        // the rest, and the remaining text becomes empty.
        smaps = end == std::string_view::npos ? std::string_view() : smaps.substr(end + 1);
        // Tested before is_header, because an Rss line must add to the kind of the latest header
        // and never change it.
        if (line.starts_with("Rss:")) {
            std::string_view value = line.substr(4);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            long kib = 0;
            // from_chars stops at " kB", so "Rss:   1024 kB" adds 1024; when no number parses, kib
            // stays 0 and nothing is added.
            std::from_chars(value.data(), value.data() + value.size(), kib);
            switch (kind) {
                case Kind::Heap:
                    b.heap_kib += kib;
                    break;
                case Kind::Anonymous:
                    b.anonymous_kib += kib;
                    break;
                case Kind::Font:
                    b.fonts_kib += kib;
                    break;
                case Kind::Shared:
                    b.shared_image_kib += kib;
                    break;
                case Kind::Code:
                    b.code_kib += kib;
                    break;
                case Kind::File:
                    b.other_files_kib += kib;
                    break;
            }
        } else if (is_header(line)) {
            kind = kind_of(line);
        }
    }
    return b;
}

MemoryBreakdown current_memory_breakdown() {
    std::ifstream f("/proc/self/smaps");
    // An unreadable file gives an all-zero breakdown instead of an error.
    if (!f) return {};
    std::ostringstream text;
    text << f.rdbuf();
    return parse_smaps(text.str());
}

}  // namespace lv::shell
