#pragma once
// The changes to folders and files that decide what a power cut leaves behind: names
// made, replaced and removed, data written, and the points where data and names are
// forced to the device. The writers of the player's files make them through here (and
// FileHandle), so that a test can install an observer and replay every state a crash at
// any moment could leave.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::persist {

struct FileOperation {
    enum class Kind {
        Create,      // `path` made as a new, empty file
        Write,       // `bytes` written into `path` at `offset`
        SyncFile,    // the data of `path` forced to the device
        Rename,      // `path` renamed to `to`, replacing what was there
        Link,        // `to` made a second name of `path`
        Remove,      // the name `path` removed
        SyncFolder,  // the names in the folder `path` forced to the device
    };
    Kind kind = Kind::Create;
    std::string path;
    std::string to;
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

class FileOperationObserver {
  public:
    virtual ~FileOperationObserver() = default;
    // Called after each operation that succeeded.
    virtual void record(const FileOperation& operation) = 0;
    // False: the writers skip forcing data and names to the device, to show what a crash
    // would do to them without it.
    virtual bool syncs() const { return true; }
};

// Installs `observer` for the whole process (nullptr removes it). For tests: the writers
// must not run on other threads while it is changed.
void observe_file_operations(FileOperationObserver* observer);
// The observer installed, or nullptr.
FileOperationObserver* file_operation_observer();

// Reports an operation made elsewhere (a flush the kernel made in the background) to the
// observer.
void report_file_operation(FileOperation::Kind kind, const std::string& path);

// Each does the operation and reports it to the observer; false when it failed (errno
// says why).
bool rename_file(const std::string& from, const std::string& to);
bool link_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
// Forces the names in the folder holding `path` to the device, so that a file renamed
// there keeps its new name across a power cut.
bool sync_folder_of(const std::string& path);

}  // namespace lv::persist
