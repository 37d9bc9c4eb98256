#include "updater/staged_replacement.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "persist/file_contents.h"
#include "persist/file_handle.h"
#include "persist/file_operations.h"
#include "persist/path_case.h"

namespace lv::updater {

namespace {

constexpr const char* kNewSuffix = ".update-new";
constexpr const char* kOldSuffix = ".update-old";

// FOLDER/.NAME<suffix>PID for target FOLDER/NAME.
std::string beside(const std::string& target, const char* suffix) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + suffix + std::to_string(::getpid());
}

// Removes the files an update killed part way left beside `target`: its staged copy and the
// second name of the old file, for every process that no longer runs. The files in place
// are each whole (old or new); a new run stages and replaces them again.
void remove_abandoned_stages(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view found = entry->d_name;
        for (const char* suffix : {kNewSuffix, kOldSuffix}) {
            const std::string stem = "." + name + suffix;
            if (found.size() <= stem.size() || found.substr(0, stem.size()) != stem) continue;
            const std::string_view pid = found.substr(stem.size());
            if (pid.size() > 9 ||
                !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const auto writer = static_cast<pid_t>(std::stol(std::string(pid)));
            if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
                abandoned.emplace_back(found);
        }
    }
    for (const std::string& f : abandoned) ::unlink((folder + "/" + f).c_str());
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Copies the bytes of `from` into a new file `to`; false on any short read or write.
bool copy_contents(const std::string& from, const std::string& to) {
    persist::FileHandle in;
    in.open_read(from);
    if (!in.is_open()) return false;
    persist::remove_file(to);
    persist::FileHandle out;
    if (!out.open_write(to)) return false;
    std::vector<uint8_t> chunk(1 << 16);
    bool ok = true;
    for (;;) {
        const uint32_t got = in.read(chunk.data(), static_cast<uint32_t>(chunk.size()));
        if (got == 0) break;
        if (out.write(chunk.data(), got) != got) {
            ok = false;
            break;
        }
    }
    // A read error ends the loop like the end of the file: compare the sizes.
    struct stat src {
    }, dst{};
    ok = ok && out.flush() && ::stat(from.c_str(), &src) == 0 && ::stat(to.c_str(), &dst) == 0 &&
         src.st_size == dst.st_size;
    ok = out.close() && ok;
    if (!ok) persist::remove_file(to);
    return ok;
}

// Clears the read-only state of an existing file: the owner may write it.
void make_writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

}  // namespace

StagedReplacement::~StagedReplacement() {
    for (const Entry& e : entries_)
        if (!e.temp.empty()) persist::remove_file(e.temp);
}

bool StagedReplacement::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

StagedReplacement::Entry& StagedReplacement::add(const std::string& target,
                                                 const std::string& keep_old_as) {
    Entry e;
    // A game folder copied from a case-insensitive file system may spell the name
    // differently: replace the file that is there rather than add a second one.
    e.target = persist::resolve_path_ignoring_case(target);
    remove_abandoned_stages(e.target);
    e.temp = beside(e.target, kNewSuffix);
    e.keep_backup = !keep_old_as.empty();
    e.backup = e.keep_backup ? keep_old_as : beside(e.target, kOldSuffix);
    entries_.push_back(std::move(e));
    return entries_.back();
}

bool StagedReplacement::stage_copy(const std::string& source, const std::string& target) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(source + " is missing from the update");
    Entry& e = add(target, {});
    if (!copy_contents(source, e.temp)) {
        const std::string temp = e.temp;
        entries_.pop_back();
        return fail("cannot write " + temp + ": " + std::strerror(errno));
    }
    ::chmod(e.temp.c_str(), (st.st_mode & 0777) | S_IWUSR);
    return true;
}

bool StagedReplacement::stage_bytes(const std::string& target, std::span<const uint8_t> bytes,
                                    const std::string& keep_old_as) {
    Entry& e = add(target, keep_old_as);
    if (!persist::write_synced_file(e.temp, bytes)) {
        const std::string temp = e.temp;
        entries_.pop_back();
        return fail("cannot write " + temp);
    }
    return true;
}

bool StagedReplacement::commit() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.had_old = exists(e.target);
        if (e.had_old) {
            make_writable(e.target);
            // The old file keeps its place until the rename: a second name (a hard link,
            // or a copy where links are not possible) holds it for a roll-back.
            persist::remove_file(e.backup);
            if (!persist::link_file(e.target, e.backup) && !copy_contents(e.target, e.backup)) {
                roll_back(i);
                return fail("cannot keep the old " + e.target);
            }
        }
        if (!persist::rename_file(e.temp, e.target)) {
            const int err = errno;
            if (e.had_old && !e.keep_backup) persist::remove_file(e.backup);
            roll_back(i);
            return fail("cannot replace " + e.target + ": " + std::strerror(err));
        }
        e.temp.clear();
        // Each replacement is made durable before the next: a power cut leaves the files
        // replaced in the order staged, each old or new, and a second run completes them.
        if (!persist::sync_folder_of(e.target)) {
            const int err = errno;
            roll_back(i + 1);
            return fail("cannot replace " + e.target + ": " + std::strerror(err));
        }
    }
    for (const Entry& e : entries_)
        if (e.had_old && !e.keep_backup) persist::remove_file(e.backup);
    return true;
}

void StagedReplacement::roll_back(size_t replaced) {
    for (size_t i = replaced; i-- > 0;) {
        const Entry& e = entries_[i];
        if (e.had_old)
            persist::rename_durably(e.backup, e.target);
        else if (persist::remove_file(e.target))
            persist::sync_folder_of(e.target);
    }
}

}  // namespace lv::updater
