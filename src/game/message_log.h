#pragma once
// The messages shown since the game started or was loaded, newest last, for the backlog.
// Save files do not carry it. Entries are shared and never change once added, so a copy of
// the log (each rollback stop keeps one) costs a pointer per entry.
#include <cstddef>
#include <iterator>
#include <memory>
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
    using Shared = std::shared_ptr<const MessageLogEntry>;
    // The backlog shows this many; older entries are dropped.
    static constexpr std::size_t kLimit = 100;

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = MessageLogEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const MessageLogEntry*;
        using reference = const MessageLogEntry&;
        Iterator() = default;
        explicit Iterator(std::vector<Shared>::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++at_;
            return old;
        }
        bool operator==(const Iterator&) const = default;

      private:
        std::vector<Shared>::const_iterator at_;
    };

    void add(MessageLogEntry entry) {
        if (entries_.size() >= kLimit) entries_.erase(entries_.begin());
        entries_.push_back(std::make_shared<const MessageLogEntry>(std::move(entry)));
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const MessageLogEntry& operator[](std::size_t i) const { return *entries_[i]; }
    // The entry itself: the same pointer in every copy of the log that holds it.
    const Shared& shared(std::size_t i) const { return entries_[i]; }
    Iterator begin() const { return Iterator(entries_.begin()); }
    Iterator end() const { return Iterator(entries_.end()); }

  private:
    std::vector<Shared> entries_;
};

}  // namespace lv::game
