/*
 * Reads and writes the file that records the installation folder as an uninstall command.
 * read_install_record loads the file, drops one trailing newline, checks the length and the "-f"
 * marker, and extracts the folder with uninstall_folder, which follows the installer's parsing. A
 * folder that is not on disk is refused. record_installation compares that result with the wanted
 * folder, both without trailing separators, and rewrites the file with replace_file_contents only
 * when they differ.
 */
#include "persist/install_record.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <span>

#include "persist/file_contents.h"
#include "persist/user_folders.h"

namespace lv::persist {

namespace {

constexpr size_t kMaxPathCharacters = 256;
constexpr std::string_view kRecordFolder = "LanterneWithVoice";
constexpr std::string_view kRecordName = "UninstallString";
constexpr std::string_view kProgramName = "LantrnVo";

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string without_trailing_separators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

std::string uninstall_folder(std::string_view command) {
    // Searching 257 characters lets a "-f" that starts at index 255 be found, with its second
    // character at index 256.
    const std::string_view window = command.substr(0, kMaxPathCharacters + 1);
    const size_t p = window.find("-f");
    std::string_view path;
    if (p == std::string_view::npos || p >= kMaxPathCharacters) {
        path = command.substr(0, kMaxPathCharacters);
    } else if (p + 2 < command.size() && command[p + 2] == '"') {
        // The copy stops at a quote only when it is the command's last character, and that
        // quote is copied too: in effect the rest of the command, 256 characters at most.
        path = command.substr(p + 3, kMaxPathCharacters);
    } else {
        // Unquoted: the rest of the command with no length cap of its own; read_install_record
        // already refuses commands over 255 bytes.
        path = command.substr(p + 2);
    }
    // The cut goes after the last separator of either kind: for -f"/a/b/X" the path is /a/b/X"
    // (closing quote included) and the folder is /a/b/.
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) return {};
    return std::string(path.substr(0, cut + 1));
}

std::string uninstall_string_for(std::string_view folder) {
    return "uninstall -f\"" + std::string(folder) + "/" + std::string(kProgramName) + "\"";
}

std::optional<std::string> install_record_path() {
    const auto base = user_data_home();
    if (!base) return std::nullopt;
    return *base + "/" + std::string(kRecordFolder) + "/" + std::string(kRecordName);
}

InstallRecord read_install_record(const std::string& path) {
    InstallRecord r;
    const auto bytes = read_file_contents(path, kMaxUninstallStringBytes + 2);
    if (!bytes) {
        r.error = "no install record at " + path;
        return r;
    }
    std::string command(bytes->begin(), bytes->end());
    // Only one '\n' is removed; a '\r' before it stays and counts toward the command.
    if (!command.empty() && command.back() == '\n') command.pop_back();
    if (command.empty()) {
        r.error = "the install record " + path + " is empty";
    } else if (command.size() > kMaxUninstallStringBytes) {
        r.error = "the install record " + path + " is longer than " +
                  std::to_string(kMaxUninstallStringBytes) + " bytes";
    } else if (command.find("-f") == std::string::npos) {
        r.error = "the install record " + path + " holds no -f";
    } else if (std::string folder = uninstall_folder(command); folder.empty()) {
        r.error = "the install record " + path + " names no folder";
    } else if (!is_folder(folder)) {
        r.error = "the installation folder " + folder + " does not exist";
    } else {
        r.folder = std::move(folder);
    }
    return r;
}

bool record_installation(const std::string& record_path, const std::string& folder) {
    const std::string wanted = without_trailing_separators(folder);
    const InstallRecord current = read_install_record(record_path);
    // Both sides lose their trailing separators, so a wanted "/g" matches a stored "/g/" and
    // nothing is written.
    if (current.folder && without_trailing_separators(*current.folder) == wanted) return true;
    const std::string command = uninstall_string_for(wanted);
    // A record the updater would refuse is not worth writing.
    if (command.size() > kMaxUninstallStringBytes) return false;
    std::error_code ec;
    // The data folder may not exist yet on a first start; an error here returns before the record
    // is touched.
    std::filesystem::create_directories(std::filesystem::path(record_path).parent_path(), ec);
    if (ec) return false;
    return replace_file_contents(
        record_path, std::span(reinterpret_cast<const uint8_t*>(command.data()), command.size()));
}

}  // namespace lv::persist
