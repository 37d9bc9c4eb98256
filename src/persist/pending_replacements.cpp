#include "persist/pending_replacements.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <list>
#include <mutex>
#include <set>
#include <utility>

#include "persist/file_operations.h"
#include "persist/path_case.h"
#include "platform/file_sync.h"
#include "platform/sync_ring.h"

namespace lv::persist {

namespace {

using Kind = FileOperation::Kind;

// Kept outside the registry so that a reader in a program that never defers does not make
// one (and its ring).
std::atomic<size_t> g_count{0};
std::atomic<size_t> g_failures{0};

// The name a reader and a writer of one file agree on, however each spelled it.
std::string key_of(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(resolve_path_ignoring_case(path), ec);
    return ec ? path : absolute.lexically_normal().string();
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class Descriptor {
  public:
    Descriptor() = default;
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

struct Replacement {
    enum class Stage { FlushingFile, FileFlushed, FlushingFolder, Done };
    uint64_t token = 0;
    std::string temp, target, given, key;
    Stage stage = Stage::FlushingFile;
    FileHandle file;  // open until its flush is collected
    Descriptor folder;
};

class Pending {
  public:
    ~Pending() {
        // The program ends: nothing it reported saved is left to chance.
        std::lock_guard lock(mutex_);
        drain({});
    }

    void set_deferred(bool on) {
        std::lock_guard lock(mutex_);
        deferred_ = on && ring_.available();
        if (!deferred_) drain({});
    }

    bool deferred() {
        std::lock_guard lock(mutex_);
        return deferred_;
    }

    bool start(FileHandle& file, const std::string& temp, const std::string& target,
               const std::string& given) {
        std::lock_guard lock(mutex_);
        if (!deferred_) return false;
        const uint64_t token = ++last_token_;
        // Without the syncs (a test's observer) the file counts as flushed at once; the
        // rename still waits for a later tick, as it would for the flush.
        const FileOperationObserver* o = file_operation_observer();
        const bool unsynced = o && !o->syncs();
        if (!unsynced && !ring_.submit(file.descriptor(), token)) return false;
        auto& r = entries_.emplace_back();
        if (unsynced) r.stage = Replacement::Stage::FileFlushed;
        r.token = token;
        r.temp = temp;
        r.target = target;
        r.given = given;
        r.key = key_of(target);
        {
            std::lock_guard names(keys_mutex_);
            keys_.insert(r.key);
        }
        r.file = std::move(file);
        g_count = entries_.size();
        return true;
    }

    void advance() {
        std::lock_guard lock(mutex_);
        step(false);
    }

    void finish(const std::string& path) {
        const std::string key = path.empty() ? std::string() : key_of(path);
        if (!key.empty()) {
            // Another thread's reader of a file nothing is pending for (a sound archive)
            // must not wait for the lock a drain holds through a flush.
            std::lock_guard names(keys_mutex_);
            if (!keys_.count(key)) return;
        }
        std::lock_guard lock(mutex_);
        drain(key);
    }

    std::vector<ReplacementFailure> take_failures() {
        std::lock_guard lock(mutex_);
        g_failures = 0;
        return std::exchange(failures_, {});
    }

  private:
    // Steps until no replacement of `key` (any, when empty) is pending.
    void drain(const std::string& key) {
        bool wait = false;
        for (;;) {
            step(wait);
            const bool waiting_on = std::any_of(entries_.begin(), entries_.end(), [&](auto& r) {
                return key.empty() || r.key == key;
            });
            if (!waiting_on || ring_.in_flight() == 0) return;
            wait = true;
        }
    }

    void step(bool wait) {
        for (const auto& done : ring_.collect(wait)) collected(done);
        rename_flushed();
        std::lock_guard names(keys_mutex_);
        entries_.remove_if([this](const Replacement& r) {
            if (r.stage != Replacement::Stage::Done) return false;
            keys_.erase(keys_.find(r.key));
            return true;
        });
        g_count = entries_.size();
    }

    void fail(Replacement& r, int error) {
        failures_.push_back({r.given, error});
        g_failures = failures_.size();
        r.stage = Replacement::Stage::Done;
    }

    void collected(const platform::SyncRing::Completion& done) {
        for (Replacement& r : entries_) {
            if (r.token != done.token) continue;
            if (r.stage == Replacement::Stage::FlushingFile) {
                r.file.close();
                if (done.error != 0) {
                    remove_file(r.temp);
                    fail(r, done.error);
                    return;
                }
                report_file_operation(Kind::SyncFile, r.temp);
                r.stage = Replacement::Stage::FileFlushed;
            } else {
                r.folder.reset();
                // The new bytes are in place; the failure still tells the writer that a
                // power cut could take them back.
                if (done.error != 0) return fail(r, done.error);
                report_file_operation(Kind::SyncFolder, folder_of(r.target));
                r.stage = Replacement::Stage::Done;
            }
            return;
        }
    }

    // Renames each flushed temporary that no older replacement of its target precedes.
    void rename_flushed() {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            Replacement& r = *it;
            if (r.stage != Replacement::Stage::FileFlushed) continue;
            const bool older_first = std::any_of(entries_.begin(), it, [&](const Replacement& o) {
                return o.key == r.key && (o.stage == Replacement::Stage::FlushingFile ||
                                          o.stage == Replacement::Stage::FileFlushed);
            });
            if (older_first) continue;
            if (!rename_file(r.temp, r.target)) {
                const int error = errno;
                remove_file(r.temp);
                fail(r, error);
                continue;
            }
            flush_folder(r);
        }
    }

    void flush_folder(Replacement& r) {
        const FileOperationObserver* o = file_operation_observer();
        if (o && !o->syncs()) {
            r.stage = Replacement::Stage::Done;
            return;
        }
        const std::string folder = folder_of(r.target);
        r.folder.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (r.folder.get() >= 0 && ring_.submit(r.folder.get(), r.token)) {
            r.stage = Replacement::Stage::FlushingFolder;
            return;
        }
        r.folder.reset();
        if (!sync_folder_of(r.target)) return fail(r, errno);
        r.stage = Replacement::Stage::Done;
    }

    std::mutex mutex_;
    std::mutex keys_mutex_;            // held only briefly
    std::multiset<std::string> keys_;  // of the replacements in entries_
    platform::SyncRing ring_;
    bool deferred_ = false;
    uint64_t last_token_ = 0;
    std::list<Replacement> entries_;  // in the order they were started
    std::vector<ReplacementFailure> failures_;
};

Pending& pending() {
    static Pending p;
    return p;
}

}  // namespace

void defer_replacements(bool on) {
    pending().set_deferred(on);
}

bool replacements_deferred() {
    return pending().deferred();
}

bool start_replacement(FileHandle& file, const std::string& temp, const std::string& target,
                       const std::string& given) {
    return pending().start(file, temp, target, given);
}

void advance_replacements() {
    pending().advance();
}

void finish_replacements(const std::string& path) {
    if (g_count.load() > 0) pending().finish(path);
}

size_t pending_replacements() {
    return g_count.load();
}

std::vector<ReplacementFailure> take_replacement_failures() {
    if (g_failures.load() == 0) return {};
    return pending().take_failures();
}

}  // namespace lv::persist
