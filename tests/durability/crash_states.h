#pragma once
// The states a power cut may leave a folder in while a writer changes it. The writer's
// file operations are recorded in-process (persist/file_operations.h); replayed, they
// give for every point of the sequence each state a crash there may leave: everything
// before the point done, the data written to a file since its last sync lost or cut at
// any 4096-byte block, and the name changes made in a folder since its last sync undone
// from the newest back (a journal keeps them in order).
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "persist/file_operations.h"

namespace lv::test {

// Records the operations made while it lives; with `syncs` false the writers skip their
// syncs, as a build without them would.
class OperationRecorder : public persist::FileOperationObserver {
  public:
    explicit OperationRecorder(bool syncs = true);
    ~OperationRecorder() override;
    OperationRecorder(const OperationRecorder&) = delete;
    OperationRecorder& operator=(const OperationRecorder&) = delete;

    void record(const persist::FileOperation& operation) override;
    bool syncs() const override { return syncs_; }
    // Their paths made absolute.
    const std::vector<persist::FileOperation>& operations() const { return operations_; }

  private:
    bool syncs_;
    std::vector<persist::FileOperation> operations_;
};

// What a state holds at each path the operations named (relative to their folder): the
// file's bytes, or nullopt when there is no file under that name.
using FileState = std::map<std::string, std::optional<std::string>>;

inline constexpr size_t kBlockSize = 4096;

// Every distinct state a crash during `operations` may leave in the folder `root`, whose
// files were as in `before_root` (a copy made before the operations, on the device
// whole). The first is the state before any operation. Operations outside `root` are
// ignored.
std::vector<FileState> crash_states(const std::string& root, const std::string& before_root,
                                    const std::vector<persist::FileOperation>& operations);

// Every whole version each path held as the program saw it: its bytes before the
// operations, after each name change that put a file there or took it away (nullopt: no
// file), and at the end. A crash may leave any of these and nothing else: a path written
// in place has only its first and last.
using Versions = std::map<std::string, std::set<std::optional<std::string>>>;
Versions whole_versions(const std::string& root, const std::string& before_root,
                        const std::vector<persist::FileOperation>& operations);

// The same states one by one, without holding them all: `visit` sees each once, valid
// only during the call (tens of thousands when nothing is synced).
void for_each_crash_state(const std::string& root, const std::string& before_root,
                          const std::vector<persist::FileOperation>& operations,
                          const std::function<void(const FileState&)>& visit);

// Makes `folder` a copy of `before_root` changed as `state` says.
void materialize(const FileState& state, const std::string& before_root, const std::string& folder);

}  // namespace lv::test
