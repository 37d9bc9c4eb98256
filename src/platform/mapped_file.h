#pragma once
// A whole file mapped read-only into memory: its pages are read only when touched, and
// only those count in the resident set.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lv::platform {

class MappedFile {
  public:
    MappedFile() = default;
    // Maps `path`; is_open() false when it cannot be opened, is empty or cannot be mapped.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool is_open() const { return data_ != nullptr; }
    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Gives the pages read so far back to the system; a later read faults them in again.
    void drop_pages();

  private:
    void unmap();
    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace lv::platform
