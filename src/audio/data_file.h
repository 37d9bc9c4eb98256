#pragma once
// A read-only binary file with 64-bit positions: the sound archives and MIDI files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lv::audio {

class DataFile {
  public:
    DataFile() = default;
    ~DataFile() { close(); }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Closes any open file first; false when `path` cannot be opened as a regular file.
    // A path that does not exist as written is looked up again ignoring ASCII case.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return file_ != nullptr; }
    uint64_t size() const { return size_; }

    bool seek(uint64_t offset);
    // Bytes actually read (0 at the end or without a file).
    std::size_t read(void* buffer, std::size_t count);
    // All `count` bytes or false.
    bool read_exact(void* buffer, std::size_t count) { return read(buffer, count) == count; }

  private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace lv::audio
