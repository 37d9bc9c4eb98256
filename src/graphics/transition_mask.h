#pragma once
// The order in which a masked transition changes the screen: one byte per canvas pixel
// (row by row), read from a mask file (.mst): "MST", 9 unread bytes, the mask length
// (u32 at offset 12), 4 unread bytes, then the mask bytes uncompressed.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::graphics {

class TransitionMask {
  public:
    // Largest mask accepted; far more than any canvas needs.
    static constexpr uint32_t kMaxLength = 16u << 20;

    // False when the file cannot be opened (the mask keeps what it held) or is not a
    // mask (wrong signature, or a length beyond kMaxLength: the mask is emptied). A file
    // shorter than its length field says leaves the unread tail as it was.
    bool load(const std::string& path);
    void clear();

    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    // Bytes reserved; grows as capacity * 2 + 16 and never shrinks except by clear().
    size_t capacity() const { return capacity_; }
    // Sets the bytes directly (masks made by the program or by tests).
    void assign(std::vector<uint8_t> bytes);

  private:
    std::vector<uint8_t> bytes_;
    size_t capacity_ = 0;
};

}  // namespace lv::graphics
