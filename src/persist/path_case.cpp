/*
 * Finds a file whose name differs only in ASCII case from the path asked for.
 * same_name_ignoring_case folds a-z to A-Z but compares the byte after a Shift-JIS lead byte
 * exactly, so the second byte of a double-byte character is never folded.
 * resolve_path_ignoring_case walks the path one component at a time. Each part that exists as
 * written is kept; otherwise the part is replaced by the first directory entry that matches it.
 * Resolving stops at the first part with no match.
 */
#include "persist/path_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "persist/shift_jis.h"

namespace lv::persist {

namespace {

unsigned char fold(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The entry of `dir` equal to `name` ignoring case, or empty.
std::string find_entry(const std::string& dir, const std::string& name) {
    const std::string where = dir.empty() ? "." : dir;
    // The unique_ptr closes the directory stream on every return, including the early return of a
    // match.
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(where.c_str()), ::closedir);
    if (!d) return {};
    while (const dirent* e = ::readdir(d.get())) {
        if (same_name_ignoring_case(e->d_name, name)) return e->d_name;
    }
    return {};
}

}  // namespace

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    bool trail = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (trail) {
            if (ca != cb) return false;
            trail = false;
            continue;
        }
        if (fold(ca) != fold(cb)) return false;
        // A lead byte marks the next byte as a trail byte, compared unfolded: after a lead byte,
        // 'a' in one name and 'A' in the other make the names differ.
        trail = is_sjis_lead_byte(ca);
    }
    return true;
}

std::string resolve_path_ignoring_case(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string result = path[0] == '/' ? "/" : "";
    bool resolving = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) continue;  // leading, doubled or trailing slash
        std::string name = part;
        if (resolving && part != "." && part != ".." && !exists(join(result, part))) {
            std::string found = find_entry(result, part);
            // From the first part with no match onward, the remaining parts are appended as
            // written, so the returned path need not exist.
            if (found.empty())
                resolving = false;
            else
                name = std::move(found);
        }
        result = join(result, name);
    }
    return result;
}

}  // namespace lv::persist
