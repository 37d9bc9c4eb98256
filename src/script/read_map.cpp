/*
 * Records the furthest offset read under each label. record first tries the label remembered from
 * the previous call, then the hash index. It appends an entry when the label is unseen. assign
 * rebuilds the index from a loaded list and drops the remembered label.
 */
#include "script/read_map.h"

#include <utility>

namespace lv::script {

bool ReadMap::record(int32_t label, uint32_t offset) {
    if (cached_index_ == UINT32_MAX || cached_label_ != label) {
        const auto it = index_.find(label);
        if (it == index_.end()) {
            cached_index_ = static_cast<uint32_t>(entries_.size());
            cached_label_ = label;
            index_.emplace(label, cached_index_);
            // A label's first visit counts as unread, and its furthest offset starts at this
            // offset.
            entries_.push_back({label, offset});
            return false;
        }
        cached_label_ = label;
        cached_index_ = it->second;
    }
    ReadEntry& entry = entries_[cached_index_];
    // With furthest at 40, offset 12 returns true. Offset 44 moves furthest to 44 and returns
    // false.
    if (entry.furthest >= offset) return true;
    entry.furthest = offset;
    return false;
}

std::optional<uint32_t> ReadMap::furthest(int32_t label) const {
    const auto it = index_.find(label);
    if (it == index_.end()) return std::nullopt;
    return entries_[it->second].furthest;
}

void ReadMap::assign(std::vector<ReadEntry> entries) {
    entries_ = std::move(entries);
    index_.clear();
    // emplace never overwrites, so a duplicated label maps to its first entry.
    for (uint32_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].label, i);
    // Positions in the new list may differ, so the cached index is dropped.
    cached_index_ = UINT32_MAX;
}

}  // namespace lv::script
