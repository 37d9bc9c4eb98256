#pragma once
// The record of script already read: per label number the furthest offset reached, in
// the order labels were first visited (the order the system data file keeps). An index
// beside the list finds a label without walking it, and the label of the previous
// lookup is remembered, since consecutive instructions almost always share a label.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lv::script {

struct ReadEntry {
    int32_t label = 0;
    uint32_t furthest = 0;  // every offset up to and including this one has been read

    friend bool operator==(const ReadEntry&, const ReadEntry&) = default;
};

class ReadMap {
  public:
    // Marks (label, offset) read. Returns whether it had been read before; when not, the
    // label's furthest offset moves up to `offset` (a new label is appended).
    bool record(int32_t label, uint32_t offset);

    std::optional<uint32_t> furthest(int32_t label) const;
    const std::vector<ReadEntry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

    // Replaces the record, e.g. from the system data file. Should a damaged file name a
    // label twice, the first entry is the one that counts, as a search from the front
    // would find it; the list itself is kept as given so that it is written back as read.
    void assign(std::vector<ReadEntry> entries);

  private:
    std::vector<ReadEntry> entries_;
    std::unordered_map<int32_t, uint32_t> index_;  // label -> position in entries_
    int32_t cached_label_ = 0;
    uint32_t cached_index_ = UINT32_MAX;  // UINT32_MAX: nothing cached
};

}  // namespace lv::script
