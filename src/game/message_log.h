#pragma once
// The messages shown since the game started or was loaded, newest last, for the backlog.
// Save files do not carry it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lv::game {

struct MessageLogEntry {
    std::string text;  // Shift-JIS: the name, a line feed and the quoted message; or the message
    std::optional<int> voice;  // the voice number heard with it (as saves keep it), if any
};

class MessageLog {
  public:
    // The backlog shows this many; older entries are dropped.
    static constexpr std::size_t kLimit = 100;

    void add(MessageLogEntry entry) {
        if (entries_.size() >= kLimit) entries_.erase(entries_.begin());
        entries_.push_back(std::move(entry));
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const MessageLogEntry& operator[](std::size_t i) const { return entries_[i]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<MessageLogEntry> entries_;
};

}  // namespace lv::game
