/*
 * Decides where save files live and builds their paths. choose_save_folder prefers an explicitly
 * named folder, then the game folder when it can be written, and otherwise a per-game folder under
 * the data home, named from the game folder's base name and a hash of its full path. Folders are
 * created when missing and then tested for writing through the request's own test.
 * SaveFolder::path joins the chosen folder and a file name.
 */
#include "persist/save_folder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "persist/user_folders.h"

namespace lv::persist {

namespace fs = std::filesystem;

namespace {

// FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
uint64_t path_hash(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string absolute_path(const std::string& dir) {
    std::error_code ec;
    // When the path cannot be resolved, it falls back to a purely lexical normal form, so an
    // absolute string is still returned.
    fs::path p = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) p = fs::absolute(dir, ec).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Made when missing; true when it is a folder that can be written afterwards.
bool make_folder(const std::string& dir, const SaveFolderRequest& request, std::string& error) {
    std::error_code ec;
    // Errors are ignored here; the is_directory check below decides, so a folder that already
    // exists passes.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "cannot make the save folder " + dir;
        return false;
    }
    if (!request.writable(dir)) {
        error = "cannot write into the save folder " + dir;
        return false;
    }
    return true;
}

}  // namespace

std::string SaveFolder::path(std::string_view name) const {
    // An empty folder stands for the game folder, and the bare name is then resolved against the
    // working directory.
    if (dir_.empty()) return std::string(name);
    std::string p = dir_;
    // Avoids a doubled slash when the folder is "/".
    if (p.back() != '/') p += '/';
    p += name;
    return p;
}

bool folder_is_writable(const std::string& folder) {
    std::string name = (folder.empty() ? std::string(".") : folder) + "/.lv-write-test-XXXXXX";
    // mkstemp replaces the X's in place, which is why the name is a mutable copy.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

std::string per_game_folder_name(std::string_view absolute_game_dir) {
    std::string_view trimmed = absolute_game_dir;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    const size_t slash = trimmed.find_last_of('/');
    std::string base(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
    for (char& c : base)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/') c = '_';
    // A leading dot is replaced so the folder is not hidden; the root "/" leaves an empty base and
    // becomes "game".
    if (!base.empty() && base[0] == '.') base[0] = '_';
    if (base.empty()) base = "game";
    char hex[9];
    // For "/games/Foo" this gives "Foo-" followed by eight hex digits of the hash's low 32 bits,
    // so two games with the same base name get different folders.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(path_hash(trimmed) & 0xffffffffu));
    return base + "-" + hex;
}

SaveFolderChoice choose_save_folder(const SaveFolderRequest& request) {
    SaveFolderChoice choice;
    if (request.save_dir) {
        // An empty name is refused rather than taken to mean the current folder.
        if (request.save_dir->empty()) {
            choice.error = "the save folder is empty";
            return choice;
        }
        const std::string dir = absolute_path(*request.save_dir);
        if (make_folder(dir, request, choice.error)) choice.folder = SaveFolder(dir);
        return choice;
    }
    const std::string game = absolute_path(request.game_dir.empty() ? "." : request.game_dir);
    // The read-only setting sends saves to the user folder even when the write test would pass.
    if (!request.game_folder_read_only && request.writable(game)) {
        choice.folder = SaveFolder();
        return choice;
    }
    if (!request.data_home) {
        choice.error = "the game folder " + game +
                       " cannot be written, and without HOME or XDG_DATA_HOME there is no other "
                       "place for the saves (name one with --save-dir)";
        return choice;
    }
    const std::string dir =
        *request.data_home + "/" + kUserFolderName + "/" + per_game_folder_name(game);
    // On failure `folder` stays unset and make_folder has already set the error.
    if (make_folder(dir, request, choice.error)) {
        choice.folder = SaveFolder(dir);
        choice.notice = "the game folder " + game + " cannot be written; saves go to " + dir;
    }
    return choice;
}

}  // namespace lv::persist
