#pragma once
// The scenario's memory: 2000 normal flags (per play, saved with a game), 2000
// persistent flags (kept in the system data file) and 2000 map flags (one byte per label
// number, set when the story passes through that label). Normal flag 0 receives the
// results of choices and system calls.
//
// Indexes outside 0..1999 read as 0 and writes to them are ignored: label numbers beyond
// the map flags are legal, and the interpreter checks script-given flag indexes itself.
#include <array>
#include <cstdint>

namespace lv::script {

enum class FlagKind : uint8_t { Normal, Persistent, Map };

class FlagStore {
  public:
    static constexpr int count = 2000;

    static constexpr bool valid_index(int64_t index) { return index >= 0 && index < count; }

    int32_t normal(int32_t index) const { return valid_index(index) ? normal_[index] : 0; }
    int32_t persistent(int32_t index) const { return valid_index(index) ? persistent_[index] : 0; }
    uint8_t map(int32_t index) const { return valid_index(index) ? map_[index] : 0; }

    void set_normal(int32_t index, int32_t value) {
        if (valid_index(index)) normal_[index] = value;
    }
    void set_persistent(int32_t index, int32_t value) {
        if (valid_index(index)) persistent_[index] = value;
    }
    void set_map(int32_t index, uint8_t value) {
        if (valid_index(index)) map_[index] = value;
    }

    // Uniform access for the debug window and the state dump; map values are bytes.
    int32_t get(FlagKind kind, int32_t index) const;
    void set(FlagKind kind, int32_t index, int32_t value);

    // A new play: normal and map flags back to 0; persistent flags stay.
    void reset_game();

    std::array<int32_t, count>& normal_flags() { return normal_; }
    std::array<int32_t, count>& persistent_flags() { return persistent_; }
    std::array<uint8_t, count>& map_flags() { return map_; }
    const std::array<int32_t, count>& normal_flags() const { return normal_; }
    const std::array<int32_t, count>& persistent_flags() const { return persistent_; }
    const std::array<uint8_t, count>& map_flags() const { return map_; }

  private:
    std::array<int32_t, count> normal_{};
    std::array<int32_t, count> persistent_{};
    std::array<uint8_t, count> map_{};
};

}  // namespace lv::script
