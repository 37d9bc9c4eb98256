#pragma once
// One open file, read and written through the operating system's file descriptor.
// Every game file (archives, mask, scenario, save files, system data) goes through it.
//
// Semantics kept from the game's file layer:
// - open_read returns the file's size (low 32 bits) or kInvalidSize when it cannot be
//   opened; a directory counts as "cannot be opened".
// - open_write opens or creates without truncating: writing starts at offset 0 and an
//   older, longer file keeps its tail. Callers that need exact contents use
//   replace_file_contents (file_contents.h).
// - read and write return the number of bytes moved, 0 when no file is open.
// A path that does not exist as written is looked up again without regard to ASCII case
// (path_case.h), since the game's files come from a case-insensitive file system.
// Exclusive opening (no sharing) is not emulated: POSIX has no share modes, and several
// headless runs may read one game folder at the same time.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lv::persist {

enum MoveMethod : uint32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };

class FileHandle {
  public:
    static constexpr uint32_t kInvalidSize = 0xFFFFFFFFu;
    static constexpr uint32_t kInvalidPosition = 0xFFFFFFFFu;

    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;

    // Closes any open file, then opens `path` for reading. Returns and stores the low 32
    // bits of the file's length; kInvalidSize when it cannot be opened.
    uint32_t open_read(const std::string& path);

    // Closes any open file, then opens `path` for writing, creating it if missing, without
    // truncation. `size` is left as it was. Returns whether the file is open (the game's
    // writers ignore this).
    bool open_write(const std::string& path);

    // At the current position; 0 when no file is open or on failure. A short read leaves
    // the rest of `buffer` untouched.
    uint32_t read(void* buffer, uint32_t count);
    uint32_t write(const void* buffer, uint32_t count);

    // Moves the position. Without `high` the distance is a signed 32-bit value; with it,
    // the distance is the 64-bit value high:low and `high` receives the high 32 bits of the
    // new position. Returns the low 32 bits of the new position, kInvalidPosition on
    // failure (no file, or a position before the start).
    uint32_t seek(int32_t distance, int32_t* high = nullptr, MoveMethod method = FILE_BEGIN);

    // Forces the written data and the size to the storage device, so that they survive a
    // power cut (before a rename puts the file in place of another). False when the device
    // reports an error.
    bool flush();

    // Sets size to 0 and closes the file if one is open. True when a file was closed.
    bool close();
    // close() when a file is open; returns whether one was.
    bool close_if_open();

    bool is_open() const { return fd_ >= 0; }
    // The operating system's descriptor, -1 when closed: for a flush made in the
    // background (pending_replacements.h).
    int descriptor() const { return fd_; }
    uint32_t size() const { return size_; }

  private:
    uint32_t size_ = 0;
    int fd_ = -1;
    std::string path_;  // as opened, for an observer of file operations (file_operations.h)
};

}  // namespace lv::persist
