/*
 * Wraps rename, hard link, unlink and folder sync so that each one that succeeds is reported to
 * one process-wide observer, kept in an atomic pointer. A failed call returns false before
 * reporting, so the observer only sees changes that took effect. The operations reported from here
 * carry kind, path and target only; offset and bytes keep their defaults.
 */
#include "persist/file_operations.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/file_sync.h"

namespace lv::persist {

namespace {

std::atomic<FileOperationObserver*> g_observer{nullptr};

// Runs after the operation has succeeded; with no observer installed nothing is built or recorded.
void report(FileOperation::Kind kind, const std::string& path, const std::string& to = {}) {
    if (FileOperationObserver* o = g_observer.load()) {
        FileOperation op;
        op.kind = kind;
        op.path = path;
        op.to = to;
        o->record(op);
    }
}

// The folder part of a path: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", the
// current folder.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void observe_file_operations(FileOperationObserver* observer) {
    g_observer.store(observer);
}

FileOperationObserver* file_operation_observer() {
    return g_observer.load();
}

void report_file_operation(FileOperation::Kind kind, const std::string& path) {
    report(kind, path);
}

bool rename_file(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    report(FileOperation::Kind::Rename, from, to);
    return true;
}

bool link_file(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    report(FileOperation::Kind::Link, from, to);
    return true;
}

bool remove_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return false;
    report(FileOperation::Kind::Remove, path);
    return true;
}

// In the browser there is no folder to fsync: the platform call stores the folder's files in
// the browser's own storage instead and returns once they are written there.
bool sync_folder_of(const std::string& path) {
    // An observer that does not sync turns this into a step that reports nothing yet still returns
    // success.
    const FileOperationObserver* o = g_observer.load();
    if (o && !o->syncs()) return true;
    const std::string folder = folder_of(path);
    if (!platform::sync_folder(folder)) return false;
    report(FileOperation::Kind::SyncFolder, folder);
    return true;
}

}  // namespace lv::persist
