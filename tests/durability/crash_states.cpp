/*
 * Turns a recorded list of file operations into every file system state a power cut could leave
 * behind. OperationRecorder registers itself as the operation observer while it lives and stores
 * each operation with absolute paths. operations_inside keeps the operations under `root`, makes
 * their paths relative, and loads Model with the files that already exist in the before copy.
 * for_each_crash_state then alternates crash() and apply(), so states are listed before each
 * operation and after the last one. Model tracks each inode's seen and durable bytes, plus each
 * folder's durable names and pending name changes, and skips repeated states at three levels
 * before calling visit_.
 */
#include "crash_states.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "support/game_folder.h"

namespace lv::test {

namespace fs = std::filesystem;
using Kind = persist::FileOperation::Kind;

// The registration lasts until the destructor clears it, which is why the header deletes copying.
OperationRecorder::OperationRecorder(bool syncs) : syncs_(syncs) {
    persist::observe_file_operations(this);
}

OperationRecorder::~OperationRecorder() {
    persist::observe_file_operations(nullptr);
}

void OperationRecorder::record(const persist::FileOperation& operation) {
    persist::FileOperation op = operation;
    // Relative names are the writer's working directory's; a test may change it later.
    op.path = fs::absolute(op.path).lexically_normal().string();
    // Operations with no destination keep `to` empty, and operations_inside treats an empty path
    // as present but empty.
    if (!op.to.empty()) op.to = fs::absolute(op.to).lexically_normal().string();
    operations_.push_back(std::move(op));
}

namespace {

// A top-level name such as "a.dat" gives "", so every top-level file shares the folder keyed "".
std::string folder_of(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// The file system as the program sees it and as the device holds it.
class Model {
  public:
    // Each name change is applied to names_ at once and also queued on its folder until a
    // SyncFolder. Each write changes only `current` until a SyncFile.
    explicit Model(const std::string& before_root) : before_root_(before_root) {}

    void apply(const persist::FileOperation& op, const std::string& path, const std::string& to) {
        switch (op.kind) {
            case Kind::Create:
                names_[path] = new_inode();
                pending(path).push_back({op.kind, path, {}, names_[path]});
                break;
            case Kind::Write: {
                Inode& file = inodes_[inode_of(path)];
                // A write past the end pads the gap with zero bytes: writing 3 bytes at offset 10
                // into a 4-byte file grows it to 13, with bytes 4 to 9 zero.
                if (file.current.size() < op.offset + op.bytes.size())
                    file.current.resize(op.offset + op.bytes.size(), '\0');
                file.current.replace(op.offset, op.bytes.size(),
                                     reinterpret_cast<const char*>(op.bytes.data()),
                                     op.bytes.size());
                // Bumping the version makes the names key and content cache treat this inode as
                // changed, even when the written bytes happen to match.
                ++file.version;
                break;
            }
            case Kind::SyncFile: {
                Inode& file = inodes_[inode_of(path)];
                file.durable = file.current;
                // A sync leaves `current` as it was but changes which cuts choose_data offers, so
                // it also counts as a change.
                ++file.version;
                break;
            }
            case Kind::Rename:
            case Kind::Link: {
                // The change is queued only in the destination's folder, which is right only when
                // both names share that folder.
                EXPECT_EQ(folder_of(path), folder_of(to)) << "a rename between folders";
                const int inode = inode_of(path);
                // A link keeps the old name, so both names point at one inode and a write through
                // either one shows through both.
                if (op.kind == Kind::Rename) names_.erase(path);
                names_[to] = inode;
                pending(to).push_back({op.kind, path, to, inode});
                break;
            }
            case Kind::Remove:
                // Called only for its check that the name exists.
                inode_of(path);
                names_.erase(path);
                // Removals need no inode; replay only erases the name.
                pending(path).push_back({op.kind, path, {}, -1});
                break;
            case Kind::SyncFolder: {
                // The path here is the folder itself; its pending changes become durable in the
                // order they were made.
                Folder& folder = folders_[path];
                for (const NameChange& change : folder.pending) replay(change, folder.durable);
                folder.pending.clear();
                break;
            }
        }
    }

    // Visits every state a crash now may leave that was not visited before.
    void crash() {
        // A folder holding no durable names or pending changes adds nothing to the states.
        std::vector<const Folder*> folders;
        for (const auto& [name, folder] : folders_) folders.push_back(&folder);
        std::map<std::string, int> names;
        choose_names(folders, 0, names);
    }

  private:
    struct Inode {
        std::string durable;  // what the device holds
        std::string current;  // what the program sees
        int version = 0;      // counts the changes of either
    };
    struct NameChange {
        Kind kind;
        std::string path, to;
        int inode;
    };
    struct Folder {
        std::map<std::string, int> durable;  // the names the device holds
        std::vector<NameChange> pending;     // made since, oldest first
    };

    // Callers refer to inodes by index rather than by reference, because push_back may move the
    // vector.
    int new_inode() {
        inodes_.push_back({});
        return static_cast<int>(inodes_.size()) - 1;
    }

    // Only name changes are ever queued, so the default branch never applies a data change.
    static void replay(const NameChange& change, std::map<std::string, int>& names) {
        switch (change.kind) {
            case Kind::Create:
                names[change.path] = change.inode;
                break;
            case Kind::Rename:
                names.erase(change.path);
                names[change.to] = change.inode;
                break;
            case Kind::Link:
                names[change.to] = change.inode;
                break;
            case Kind::Remove:
                names.erase(change.path);
                break;
            default:
                break;
        }
    }

    Folder& folder_for(const std::string& path) { return folders_[folder_of(path)]; }

    std::vector<NameChange>& pending(const std::string& path) { return folder_for(path).pending; }

    int inode_of(const std::string& path) {
        auto found = names_.find(path);
        if (found != names_.end()) return found->second;
        // The check fails, and a fresh empty inode lets the operation go on so later failures can
        // still show.
        ADD_FAILURE() << "an operation on " << path << ", which is not there";
        return new_inode();
    }

  public:
    // A file the operations name, as the copy made before holds it (on the device).
    void load(const std::string& path) {
        std::error_code ec;
        const fs::path before = fs::path(before_root_) / path;
        // A path missing from the before copy starts with no file; `ec` keeps the check from
        // throwing.
        if (!fs::is_regular_file(before, ec)) return;
        const int inode = new_inode();
        inodes_[inode].durable = inodes_[inode].current = read_file(before.string());
        names_[path] = inode;
        // The before copy is whole on the device, so its names count as durable from the start.
        folder_for(path).durable[path] = inode;
    }

  private:
    // Every prefix of each folder's pending changes, folder after folder.
    void choose_names(const std::vector<const Folder*>& folders, size_t at,
                      std::map<std::string, int>& names) {
        if (at == folders.size()) {
            std::vector<std::pair<size_t, int>> files;
            // The key pairs each name with its inode's version, so a later write to any file makes
            // the names count as new.
            std::vector<std::tuple<size_t, int, int>> key;
            for (const auto& [path, inode] : names) {
                files.emplace_back(index_of(path), inode);
                key.emplace_back(files.back().first, inode, inodes_[inode].version);
            }
            // The same names over unchanged files leave the same states as at an earlier
            // point.
            if (!names_seen_.insert(std::move(key)).second) return;
            // Paths not in `names` keep the default inode -1, meaning they hold no file.
            Choices choices(touched_.size(), Choice{});
            choose_data(files, 0, choices);
            return;
        }
        // Starts from the names chosen for earlier folders plus this folder's durable names.
        // Pending changes [Create a, Rename a→b] give three calls: without a, with a, then with b.
        std::map<std::string, int> with = names;
        for (const auto& [name, inode] : folders[at]->durable) with[name] = inode;
        for (size_t kept = 0;; ++kept) {
            choose_names(folders, at + 1, with);
            if (kept == folders[at]->pending.size()) break;
            replay(folders[at]->pending[kept], with);
        }
    }

    // A file's bytes after a crash: `inode`'s written bytes up to `end` and what the device
    // held past it; kAll: all it holds now (no unsynced data). inode -1: no file.
    static constexpr size_t kAll = SIZE_MAX;
    struct Choice {
        int inode = -1;
        int version = 0;
        size_t end = kAll;
        // The defaulted comparison lets whole Choices vectors be kept in chosen_.
        auto operator<=>(const Choice&) const = default;
    };
    using Choices = std::vector<Choice>;  // by the index of the path in touched_

    // For each file, its synced data and each block-cut of what was written since. The
    // same choices recur at every point of the operations; only new ones are made into
    // bytes, and only new bytes into a state.
    void choose_data(const std::vector<std::pair<size_t, int>>& files, size_t at,
                     Choices& choices) {
        if (at == files.size()) {
            if (chosen_.insert(choices).second) add_state(choices);
            return;
        }
        const auto& [index, inode] = files[at];
        const Inode& file = inodes_[inode];
        // A file with no unsynced data gives one choice, so it does not multiply the states.
        if (file.durable == file.current) {
            choices[index] = {inode, file.version, kAll};
            choose_data(files, at + 1, choices);
            return;
        }
        // The cuts move in whole blocks up to the current size. A 10000-byte file gives ends 0,
        // 4096, 8192 and 10000, four choices; an empty current file gives only 0.
        for (size_t cut = 0;; cut += kBlockSize) {
            const size_t end = std::min(cut, file.current.size());
            choices[index] = {inode, file.version, end};
            choose_data(files, at + 1, choices);
            if (end == file.current.size()) break;
        }
    }

    void add_state(const Choices& choices) {
        std::vector<int> contents;
        for (const Choice& c : choices) contents.push_back(content_of(c));
        // Different choices can produce the same bytes, so states are compared by content id, not
        // by choice.
        if (!contents_seen_.insert(contents).second) return;
        // One state, changed where this one differs from the last: most keep the same
        // large files (sys_.dat).
        if (shown_.empty()) {
            for (const std::string& path : touched_) state_[path] = std::nullopt;
            shown_.assign(contents.size(), -1);
        }
        size_t i = 0;
        for (const std::string& path : touched_) {
            const int id = contents[i];
            // Only paths whose content changed are rewritten. The same state_ map is reused
            // between visits, so `visit` must copy whatever it keeps.
            if (id != shown_[i])
                state_[path] = id < 0 ? std::nullopt : std::optional<std::string>(contents_[id]);
            shown_[i++] = id;
        }
        visit_(state_);
    }

    // The number of the distinct bytes `c` leaves; -1: no file.
    int content_of(const Choice& c) {
        if (c.inode < 0) return -1;
        const auto key = std::make_tuple(c.inode, c.version, c.end);
        // Keyed by inode, version and end, so a cut repeated at a later point of the operations is
        // turned into bytes only once.
        if (auto found = content_ids_.find(key); found != content_ids_.end()) return found->second;
        const Inode& file = inodes_[c.inode];
        std::string bytes;
        if (c.end == kAll) {
            bytes = file.current;
        } else {
            bytes = file.current.substr(0, c.end);
            // Blocks past the cut hold what the device held there.
            if (file.durable.size() > c.end)
                bytes += file.durable.substr(
                    c.end, std::min(file.durable.size(), file.current.size()) - c.end);
        }
        // Equal bytes from any inode share one id. contents_ keeps one copy of each, indexed by
        // that id.
        auto [at, added] = bytes_ids_.emplace(std::move(bytes), static_cast<int>(contents_.size()));
        if (added) contents_.push_back(at->first);
        return content_ids_[key] = at->second;
    }

    size_t index_of(const std::string& path) {
        // The index is built on first use, which comes after operations_inside has filled
        // touched_. It follows the set's sorted order, the same order add_state walks, so
        // contents[i] lines up with the i-th path.
        if (path_index_.empty())
            for (const std::string& p : touched_) path_index_.emplace(p, path_index_.size());
        return path_index_.at(path);
    }

  public:
    std::function<void(const FileState&)> visit_;

  private:
    FileState state_;
    std::vector<int> shown_;  // the contents in state_
    // The names-plus-versions keys already expanded by choose_data.
    std::set<std::vector<std::tuple<size_t, int, int>>> names_seen_;
    std::set<Choices> chosen_;
    std::set<std::vector<int>> contents_seen_;
    // Caches the content id of each (inode, version, end).
    std::map<std::tuple<int, int, size_t>, int> content_ids_;
    std::map<std::string, int> bytes_ids_;
    std::vector<std::string> contents_;
    std::map<std::string, size_t> path_index_;

  public:
    // What `path` holds as the program sees it; nullopt: no file.
    std::optional<std::string> seen_at(const std::string& path) const {
        const auto found = names_.find(path);
        if (found == names_.end()) return std::nullopt;
        return inodes_[found->second].current;
    }

    // Every relative path the kept operations name, except folders that are only synced. It is
    // filled before any load or crash.
    std::set<std::string> touched_;

  private:
    std::string before_root_;
    std::vector<Inode> inodes_;
    std::map<std::string, int> names_;  // what the program sees
    std::map<std::string, Folder> folders_;
};

}  // namespace

namespace {

using Ops =
    std::vector<std::pair<const persist::FileOperation*, std::pair<std::string, std::string>>>;

// The operations inside `root`, their paths relative to it, and `model` loaded with the
// files they name.
Ops operations_inside(const std::string& root,
                      const std::vector<persist::FileOperation>& operations, Model& model) {
    const fs::path base = fs::absolute(root).lexically_normal();
    // An empty path stays empty, a path outside `root` gives nullopt, and `root` itself becomes
    // "".
    const auto inside = [&](const std::string& path) -> std::optional<std::string> {
        if (path.empty()) return std::string();
        const fs::path relative = fs::path(path).lexically_relative(base);
        // lexically_relative returns an empty path when there is no relative form, such as a
        // different root name.
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;
        return relative == "." ? std::string() : relative.string();
    };
    Ops ops;
    for (const persist::FileOperation& op : operations) {
        const auto path = inside(op.path);
        const auto to = inside(op.to);
        // An operation is dropped if either of its paths lies outside `root`.
        if (!path || !to) continue;
        ops.push_back({&op, {*path, *to}});
        // A SyncFolder names a folder, not a file, so its path holds no file state.
        if (op.kind != Kind::SyncFolder) model.touched_.insert(*path);
        if (!to->empty()) model.touched_.insert(*to);
    }
    // Loading waits until every path is known, so each file in the before copy gets one inode.
    for (const std::string& path : model.touched_) model.load(path);
    return ops;
}

}  // namespace

void for_each_crash_state(const std::string& root, const std::string& before_root,
                          const std::vector<persist::FileOperation>& operations,
                          const std::function<void(const FileState&)>& visit) {
    Model model(before_root);
    model.visit_ = visit;
    const Ops ops = operations_inside(root, operations, model);
    // Each crash comes before its operation is applied, so the first states are those before any
    // operation; the final crash covers the state after the last one.
    for (const auto& [op, paths] : ops) {
        model.crash();
        model.apply(*op, paths.first, paths.second);
    }
    model.crash();
}

std::vector<FileState> crash_states(const std::string& root, const std::string& before_root,
                                    const std::vector<persist::FileOperation>& operations) {
    std::vector<FileState> out;
    for_each_crash_state(root, before_root, operations,
                         [&](const FileState& state) { out.push_back(state); });
    return out;
}

Versions whole_versions(const std::string& root, const std::string& before_root,
                        const std::vector<persist::FileOperation>& operations) {
    // No visit_ is set, because crash() is never called here.
    Model model(before_root);
    const Ops ops = operations_inside(root, operations, model);
    Versions versions;
    // The starting bytes, or nullopt for a path the before copy lacks.
    for (const std::string& path : model.touched_) versions[path].insert(model.seen_at(path));
    for (const auto& [op, paths] : ops) {
        model.apply(*op, paths.first, paths.second);
        // A rename or link puts the source's bytes, as seen at that moment, under the destination
        // name.
        if (op->kind == Kind::Rename || op->kind == Kind::Link)
            versions[paths.second].insert(model.seen_at(paths.second));
        // A rename or remove leaves no file under the source name.
        if (op->kind == Kind::Rename || op->kind == Kind::Remove)
            versions[paths.first].insert(std::nullopt);
    }
    for (const std::string& path : model.touched_) versions[path].insert(model.seen_at(path));
    return versions;
}

void materialize(const FileState& state, const std::string& before_root,
                 const std::string& folder) {
    std::error_code ec;
    // The old folder is removed first, so no file from an earlier state survives. `ec` keeps a
    // missing folder from throwing.
    fs::remove_all(folder, ec);
    // Unlike the calls around it, this copy has no error_code and throws on failure.
    fs::copy(before_root, folder, fs::copy_options::recursive);
    for (const auto& [path, bytes] : state) {
        const fs::path at = fs::path(folder) / path;
        // A path with bytes is written whole; nullopt removes any file that came from the before
        // copy.
        if (bytes)
            write_file(at.string(), *bytes);
        else
            fs::remove(at, ec);
    }
}

}  // namespace lv::test
