/*
 * Reads whole files in bounded chunks and replaces files through a temporary sibling named
 * TARGET.tmpPID_N that is renamed over the target. write_new_file and flush_and_close are the
 * shared steps, each removing its file on failure; replace_file_contents may hand the open
 * temporary to start_replacement to finish on later ticks, else it flushes, renames and syncs the
 * folder itself. remove_abandoned_temporaries parses those names back to a process id to clear
 * leftovers of dead writers, and keep_aside keeps an old file by hard link or by copy before it is
 * overwritten.
 */
#include "persist/file_contents.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "persist/file_handle.h"
#include "persist/file_operations.h"
#include "persist/path_case.h"
#include "persist/pending_replacements.h"

namespace lv::persist {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

// A name no other writer in this or another process uses at the same moment:
// TARGET.tmpPID_N.
std::string temporary_name(const std::string& target) {
    // The atomic increment gives each call in this process its own N, even across threads; the
    // process id separates processes.
    static std::atomic<unsigned> counter{0};
    return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "_" +
           std::to_string(counter++);
}

bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process of a temporary file's name, or 0 when the name is not one.
pid_t writer_of(std::string_view name, std::string_view& target) {
    const size_t mark = name.rfind(kTemporaryMark);
    // The last ".tmp" is used; at position 0 there is no target name in front of it.
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const size_t underscore = rest.find('_');
    // At most nine digits keep the process id within what stol reads; e.g. "sys_.dat.tmp4321_7"
    // gives target "sys_.dat" and process 4321.
    if (underscore == std::string_view::npos || underscore > 9 ||
        !all_digits(rest.substr(0, underscore)) || !all_digits(rest.substr(underscore + 1)))
        return 0;
    target = name.substr(0, mark);
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, underscore))));
}

}  // namespace

std::optional<std::vector<uint8_t>> read_file_contents(const std::string& path, size_t max_bytes) {
    FileHandle file;
    file.open_read(path);
    if (!file.is_open()) return std::nullopt;
    std::vector<uint8_t> bytes;
    constexpr size_t kChunk = 1 << 16;
    // Chunks of 64 KiB grow the vector only as far as the file really goes, whatever size the
    // handle reported; a read of zero ends the loop at the true end.
    while (bytes.size() < max_bytes) {
        const size_t want = std::min(kChunk, max_bytes - bytes.size());
        const size_t old = bytes.size();
        bytes.resize(old + want);
        const uint32_t got = file.read(bytes.data() + old, static_cast<uint32_t>(want));
        bytes.resize(old + got);
        if (got == 0) break;
    }
    return bytes;
}

namespace {

// Makes `path` a new file holding `bytes`, left open in `file`; removed again on failure.
bool write_new_file(const std::string& path, std::span<const uint8_t> bytes, FileHandle& file) {
    // open_write opens without truncating, so the old file is removed first to start from an empty
    // one.
    remove_file(path);
    if (!file.open_write(path)) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // FileHandle::write takes a 32-bit count, so bytes go in pieces of at most 1 GiB.
        const auto part = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
        // A short write counts as failure and ends the loop.
        ok = file.write(bytes.data() + done, part) == part;
        done += part;
    }
    if (!ok) {
        file.close();
        remove_file(path);
    }
    return ok;
}

bool flush_and_close(const std::string& path, FileHandle& file) {
    bool ok = file.flush();
    // close runs even after a failed flush, so the descriptor is released either way.
    ok = file.close() && ok;
    if (!ok) remove_file(path);
    return ok;
}

}  // namespace

bool write_synced_file(const std::string& path, std::span<const uint8_t> bytes) {
    FileHandle file;
    return write_new_file(path, bytes, file) && flush_and_close(path, file);
}

bool rename_durably(const std::string& from, const std::string& to) {
    return rename_file(from, to) && sync_folder_of(to);
}

bool replace_file_contents(const std::string& path, std::span<const uint8_t> bytes) {
    // Resolving case first makes the temporary and the rename use the name the file already has.
    const std::string target = resolve_path_ignoring_case(path);
    const std::string temp = temporary_name(target);
    FileHandle file;
    if (!write_new_file(temp, bytes, file)) return false;
    // The flush, the rename and the folder's flush follow on later ticks.
    if (start_replacement(file, temp, target, path)) return true;
    if (!flush_and_close(temp, file)) return false;
    // flush_and_close removed the temporary on its own failure; a failed rename must remove it
    // here.
    if (!rename_file(temp, target)) {
        remove_file(temp);
        return false;
    }
    // The new bytes are in place; false still tells the writer that a power cut could take
    // them back.
    return sync_folder_of(target);
}

bool replace_file_contents_unsynced(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string target = resolve_path_ignoring_case(path);
    const std::string temp = temporary_name(target);
    FileHandle file;
    if (!write_new_file(temp, bytes, file)) return false;
    // close and rename are both needed; the temporary is removed if either fails.
    if (file.close() && rename_file(temp, target)) return true;
    remove_file(temp);
    return false;
}

int remove_abandoned_temporaries(const std::string& folder,
                                 const std::function<bool(std::string_view)>& is_target) {
    // The directory is closed on every return by the unique_ptr's deleter.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return 0;
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string_view target;
        const pid_t writer = writer_of(entry->d_name, target);
        // writer_of gives 0 for names not shaped like a temporary; is_target limits removal to the
        // caller's files.
        if (writer <= 0 || !is_target(target)) continue;
        // A process that still runs may be writing it now.
        if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
        abandoned.emplace_back(entry->d_name);
    }
    // Names are gathered first and unlinked after the scan, so the directory does not change while
    // readdir walks it.
    int removed = 0;
    for (const std::string& name : abandoned)
        if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
    return removed;
}

std::optional<std::string> keep_aside(const std::string& path, const std::string& suffix) {
    struct stat st {};
    // Nothing to keep when the path is missing, is not a regular file, or is empty.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return std::nullopt;
    // Tries path+suffix, then "-2" up to "-999": with suffix ".bad", "x.bad" then "x.bad-2".
    for (int n = 1; n < 1000; ++n) {
        std::string name = path + suffix;
        if (n > 1) name += "-" + std::to_string(n);
        if (link_file(path, name)) return name;
        // EEXIST means the name is taken, so the next number is tried.
        if (errno == EEXIST) continue;
        // No hard links here: a copy, written as any file is so it is whole or absent.
        struct stat taken {};
        // For any other link failure the name is checked directly; if it exists it is skipped,
        // otherwise the bytes are copied under it.
        if (::stat(name.c_str(), &taken) == 0) continue;
        const auto bytes = read_file_contents(path);
        if (!bytes || !replace_file_contents(name, *bytes)) return std::nullopt;
        return name;
    }
    return std::nullopt;
}

}  // namespace lv::persist
